#include "shell/openbookdocument.h"

#include "base/booksettings.h"
#include "display/pdfdocument.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

static Q_LOGGING_CATEGORY(lc, "boardbook.shell", QtWarningMsg)

    namespace
{

    QString tr(const char *text)
    {
        return QCoreApplication::translate("openBookDocument", text);
    }

    QString withLogHint(const QString &reason)
    {
        return tr("Kitap açılamadı: %1 Ayrıntılar user/boardbook.log dosyasında.").arg(reason);
    }

} // namespace

QString openBookDocument()
{
    BookSettings settings;
    settings.beginGroup(QLatin1String(InfoKey::Group));
    const QString pdfName = settings.value(QLatin1String(InfoKey::PdfName)).toString();
    const QString path = QStringLiteral("./data/%1").arg(pdfName);
    settings.endGroup();

    // Only tests that the file can be read; the library opens it itself.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << QStringLiteral("Pdf file read error: ") + file.errorString();
        if (!settings.exists()) {
            return withLogHint(tr("data/data.ini dosyası yok."));
        }
        if (pdfName.isEmpty()) {
            return withLogHint(tr("data.ini dosyasında pdfName ayarı yok."));
        }
        return withLogHint(tr("“%1” dosyası data klasöründe yok.").arg(pdfName));
    }
    const QByteArray password = settings.documentPassword();
    PdfDocument &document = PdfDocument::instance();
    document.load(path, password);
    if (document.isLoaded()) {
        return QString();
    }
    qDebug() << "Document load error";
    if (!document.lastLoadWasLocked()) {
        qCWarning(lc).noquote() << "The book's file" << QFileInfo(path).fileName()
                                << "is damaged or not a PDF";
        return withLogHint(tr("“%1” dosyası bozuk ya da bir PDF dosyası değil.").arg(pdfName));
    }
    if (password.isEmpty()) {
        return withLogHint(tr("data.ini dosyasındaki documentPassword ayarı eksik ya da 64 haneli "
                              "biçimde değil."));
    }
    qCWarning(lc).noquote() << "The book's file" << QFileInfo(path).fileName()
                            << "stays locked: the key of the book's settings does not open it";
    return withLogHint(tr("kitabın şifresi bu PDF dosyasını açmıyor."));
}

void showBookFailure(QWidget *bookView, const QString &text)
{
    // A graphics view paints its viewport; the line sits on that, centred, and follows its size.
    auto *area = qobject_cast<QAbstractScrollArea *>(bookView);
    QWidget *surface = area ? area->viewport() : bookView;
    auto *label = new QLabel(text, surface);
    label->setObjectName(QStringLiteral("bookFailureLabel"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        QStringLiteral("QLabel { color: #b00020; font-size: 28px; padding: 24px; }"));
    auto *layout = new QVBoxLayout(surface);
    // Across the view's width, so that the reason reads as one line where it fits.
    layout->setContentsMargins(60, 0, 60, 0);
    layout->addWidget(label);
}
