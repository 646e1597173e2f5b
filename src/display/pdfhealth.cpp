/*
 * Each check returns an empty string for a file that passes, or a translated reason naming it.
 * endDamage() needs only the path, so it can run before the document is loaded. pageDamage() needs
 * the loaded document and draws its first page.
 */
#include "display/pdfhealth.h"

#include "display/pdfdocument.h"
#include "display/pdfpage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <memory>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PdfHealth", text);
}

// The library looks for the file's cross-reference table this far from its end.
constexpr qint64 EndBytes = 1024;

} // namespace

namespace PdfHealth {

QString endDamage(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return tr("“%1” dosyası okunamıyor.").arg(name);
    }
    const qint64 size = file.size();
    // Starts at byte 3976 of a 5000-byte file; a file shorter than EndBytes is read from byte 0.
    if (!file.seek(std::max<qint64>(0, size - EndBytes))) {
        return tr("“%1” dosyası okunamıyor.").arg(name);
    }
    const QByteArray end = file.read(EndBytes);
    if (!end.contains("startxref")) {
        return tr("“%1” dosyası bozuk ya da eksik (sonu kesilmiş ya da bozulmuş); sayfaları "
                  "gösterilemiyor.")
            .arg(name);
    }
    return QString();
}

QString pageDamage(const PdfDocument &document, const QString &path)
{
    const QString damaged =
        tr("“%1” dosyası bozuk; sayfaları gösterilemiyor.").arg(QFileInfo(path).fileName());
    // The count is -1 without a document, so that case is reported here too.
    if (document.pageCount() <= 0) {
        return damaged;
    }
    const std::unique_ptr<PdfPage> page = document.page(0);
    if (!page) {
        return damaged;
    }
    // A small rendering draws everything the page holds, at a fraction of the cost.
    const int before = PdfDocument::libraryErrors();
    // At 12 dpi an A4 page is about 99 by 140 pixels. The error count was read just before, so
    // errors from loading do not count.
    const QImage image = page->renderToImage(12, 12);
    return image.isNull() || PdfDocument::libraryErrors() != before ? damaged : QString();
}

} // namespace PdfHealth
