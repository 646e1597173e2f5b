#include "base/booksettings.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTextCodec>

static Q_LOGGING_CATEGORY(lc, "boardbook.book", QtWarningMsg)

    namespace
{

    bool isUtf8WithNonAscii(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray bytes = file.readAll();
        bool ascii = true;
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        }
        if (ascii) {
            return false;
        }
        QTextCodec::ConverterState state;
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        return state.invalidChars == 0 && state.remainingChars == 0;
    }

} // namespace

BookSettings::BookSettings(const QString &path) : QSettings(path, QSettings::IniFormat)
{
    if (isUtf8WithNonAscii(path)) {
        setIniCodec("UTF-8");
    }
}

QByteArray BookSettings::documentPassword()
{
    const QByteArray password =
        value(QStringLiteral("Info/documentPassword")).toString().toLatin1();
    if (password.isEmpty()) {
        qCWarning(lc) << "The book has no document password setting";
        return QByteArray();
    }
    if (!isValidPassword(password)) {
        qCWarning(lc) << "The book's document password setting is not 64 uppercase hexadecimal"
                         " digits; opening without a password";
        return QByteArray();
    }
    return password;
}

bool BookSettings::isValidPassword(const QByteArray &password)
{
    if (password.size() != 64) {
        return false;
    }
    for (const char c : password) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}
