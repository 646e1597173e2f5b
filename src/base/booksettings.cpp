#include "base/booksettings.h"

#include <QLoggingCategory>

static Q_LOGGING_CATEGORY(lc, "boardbook.book", QtWarningMsg)

    BookSettings::BookSettings(const QString &path)
    : IniReader(path, IniReader::Utf8WhenValid)
{
}

QByteArray BookSettings::documentPassword()
{
    const QByteArray password =
        value(QLatin1String(InfoKey::Group) + QLatin1Char('/')
              + QLatin1String(InfoKey::DocumentPassword))
            .toString()
            .toLatin1();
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
