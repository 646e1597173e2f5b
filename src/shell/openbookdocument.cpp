#include "shell/openbookdocument.h"

#include "base/booksettings.h"
#include "base/outsidefile.h"
#include "display/pdfdocument.h"
#include "display/pdfhealth.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lc, "boardbook.shell", QtWarningMsg)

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
    settings.endGroup();

    // Only the book's own folder is read: a name that leads out of data/ is refused.
    QString outside;
    const QString path =
        pdfName.isEmpty() ? QStringLiteral("./data/") : OutsideFile::insideData(pdfName, &outside);
    if (path.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Pdf file read error: ")
                                  + QStringLiteral("the name leads outside ./data/");
        return withLogHint(outside);
    }
    // Only tests that the file is a regular file that can be read, without blocking on a FIFO
    // and without reading it; the library opens it itself.
    const QString refused = OutsideFile::openRefusal(path);
    if (!refused.isEmpty()) {
        // The file system's own words where an open cannot block (no file, a folder).
        QString error = QStringLiteral("not a regular file");
        if (!QFileInfo::exists(path) || QFileInfo(path).isDir()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            error = file.errorString();
        }
        qDebug().noquote() << QStringLiteral("Pdf file read error: ") + error;
        if (!settings.exists()) {
            return withLogHint(tr("data/data.ini dosyası yok."));
        }
        if (pdfName.isEmpty()) {
            return withLogHint(tr("data.ini dosyasında pdfName ayarı yok."));
        }
        if (!QFileInfo::exists(path)) {
            return withLogHint(tr("“%1” dosyası data klasöründe yok.").arg(pdfName));
        }
        return withLogHint(refused);
    }
    // A file cut short or padded would make the library read all of it to rebuild it, and show
    // blank pages after all.
    const QString end = PdfHealth::endDamage(path);
    if (!end.isEmpty()) {
        qDebug() << "Document load error";
        qCWarning(lc).noquote() << "The book's file" << QFileInfo(path).fileName()
                                << "is cut short or damaged: no cross-reference at its end";
        return withLogHint(end);
    }
    const QByteArray password = settings.documentPassword();
    PdfDocument &document = PdfDocument::instance();
    document.load(path, password);
    if (document.isLoaded()) {
        // The library loads a damaged file all the same; its errors tell that pages come out blank.
        const QString damage = PdfHealth::pageDamage(document, path);
        if (!damage.isEmpty()) {
            qCWarning(lc).noquote() << "The book's file" << QFileInfo(path).fileName()
                                    << "is damaged: its first page renders with errors";
            return withLogHint(damage);
        }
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
