#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>

#include <functional>
#include <memory>

namespace Poppler {
class Page;
}

// One page of the book, owning its library page. Callers keep it only while they take a size or an
// image.
class PdfPage
{
public:
    explicit PdfPage(std::unique_ptr<Poppler::Page> page);
    ~PdfPage();

    // Page size in points (1/72 inch).
    QSizeF pageSize() const;
    // True when the document turns the page (its own rotation is not upright).
    bool isTurned() const;
    // Renders at the given resolution; rotation 0..3 for 0°, 90°, 180°, 270°, anything else unrotated.
    // A null rectangle renders the whole page, another one only that part (pixels of the rendering).
    // A failed render gives a null image. shouldAbort, when given, is asked now and then during the
    // render; once it says true the library stops early and the partial image is of no use.
    QImage renderToImage(double xres, double yres, int rotation = 0, const QRect &rect = QRect(),
                         const std::function<bool()> &shouldAbort = {}) const;

private:
    std::unique_ptr<Poppler::Page> page;
};
