#include "display/pdfpage.h"

#include <poppler-qt5.h>

PdfPage::PdfPage(std::unique_ptr<Poppler::Page> page) : page(std::move(page))
{
}

PdfPage::~PdfPage() = default;

QSizeF PdfPage::pageSize() const
{
    return page ? page->pageSizeF() : QSizeF();
}

QImage PdfPage::renderToImage(double xres, double yres, int rotation, const QRect &rect) const
{
    if (!page) {
        return QImage();
    }
    Poppler::Page::Rotation libraryRotation = Poppler::Page::Rotate0;
    switch (rotation) {
    case 1:
        libraryRotation = Poppler::Page::Rotate90;
        break;
    case 2:
        libraryRotation = Poppler::Page::Rotate180;
        break;
    case 3:
        libraryRotation = Poppler::Page::Rotate270;
        break;
    default:
        break;
    }
    if (rect.isNull()) {
        return page->renderToImage(xres, yres, -1, -1, -1, -1, libraryRotation);
    }
    return page->renderToImage(xres, yres, rect.x(), rect.y(), rect.width(), rect.height(),
                               libraryRotation);
}
