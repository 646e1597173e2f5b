/*
 * Passes size, orientation and render requests on to the library page it owns, and returns empty
 * values or false when it holds none. A render turns the rotation number and rectangle into the
 * library's own terms. When the caller gives an abort function, its address travels through the
 * library in a QVariant, and askAbort() calls it from there.
 */
#include "display/pdfpage.h"

#include <poppler-qt5.h>

#include <QVariant>

namespace {

bool askAbort(const QVariant &closure)
{
    const auto *shouldAbort = static_cast<const std::function<bool()> *>(closure.value<void *>());
    return shouldAbort && (*shouldAbort)();
}

} // namespace

PdfPage::PdfPage(std::unique_ptr<Poppler::Page> page) : page(std::move(page))
{
}

// Defined here because the header only declares Poppler::Page, and deleting it needs the full
// type.
PdfPage::~PdfPage() = default;

QSizeF PdfPage::pageSize() const
{
    return page ? page->pageSizeF() : QSizeF();
}

bool PdfPage::isTurned() const
{
    return page && page->orientation() != Poppler::Page::Portrait;
}

QImage PdfPage::renderToImage(double xres, double yres, int rotation, const QRect &rect,
                              const std::function<bool()> &shouldAbort) const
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
    // Only a null rectangle means the whole page; the library takes -1 for each value then.
    const bool whole = rect.isNull();
    const int x = whole ? -1 : rect.x();
    const int y = whole ? -1 : rect.y();
    const int w = whole ? -1 : rect.width();
    const int h = whole ? -1 : rect.height();
    if (!shouldAbort) {
        return page->renderToImage(xres, yres, x, y, w, h, libraryRotation);
    }
    // The closure carries a pointer to the caller's function, which outlives this call.
    const QVariant closure =
        QVariant::fromValue(const_cast<void *>(static_cast<const void *>(&shouldAbort)));
    return page->renderToImage(xres, yres, x, y, w, h, libraryRotation, nullptr, nullptr, askAbort,
                               closure);
}
