/*
 * Paints the sample book's artwork from fixed shapes and numbers, without reading any picture
 * files. BookPictures::make collects the page illustrations, whose painters run first and then
 * hand the finished image to addGrain, which takes its noise from hash. The splash, icon and times
 * table functions each return a finished QImage without grain, while writeWorksheet writes a
 * one-page PDF to disk and reports success as a bool. The functions share no state, so they can be
 * called in any order. Those that draw text need a running QGuiApplication, because Qt's font
 * handling depends on it.
 */
#include "bookpictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>

#include <cstdint>

namespace {

// A fixed pseudo-random sequence: the pictures come out the same in every generated book.
std::uint32_t hash(std::uint32_t x)
{
    // The multiplications wrap modulo 2^32, which is well defined only because the type is
    // unsigned. Each step is reversible, so different inputs give different results; 0 maps to 0.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Shifts each pixel's brightness by a value from -strength to +strength, changing the image in
// place. It needs a 32-bit pixel format because rows are read as QRgb, and it makes every pixel
// opaque because qRgb sets alpha to 255.
void addGrain(QImage &image, int strength)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // With strength 6 the remainder is 0 to 12, so n runs from -6 to 6. The row factor
            // 7919 exceeds the widths used here, so no two pixels share an input.
            const int n =
                int(hash(std::uint32_t(y) * 7919U + std::uint32_t(x)) % (2 * strength + 1))
                - strength;
            // The same n goes to red, green and blue, so the grain changes lightness rather than
            // tint; qBound stops a channel from wrapping past 0 or 255.
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                           qBound(0, qBlue(c) + n, 255));
        }
    }
}

// Places everything as a fraction of width and height, so the same scene fits the 900 by 600
// picture and the portrait full page. Layers are painted back to front: sky, sun, hills, houses,
// road.
QImage drawCity(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width;
    const qreal h = height;
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x6C, 0xB4, 0xEE));
    sky.setColorAt(0.7, QColor(0xD8, 0xEE, 0xFB));
    p.fillRect(image.rect(), sky);

    QRadialGradient sun(QPointF(w * 0.82, h * 0.2), h * 0.14);
    sun.setColorAt(0, QColor(0xFF, 0xF3, 0xB0));
    sun.setColorAt(1, QColor(0xFF, 0xC8, 0x3D));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.82, h * 0.2), h * 0.11, h * 0.11);

    // Hills behind the town.
    for (int layer = 0; layer < 2; ++layer) {
        QPainterPath hill;
        hill.moveTo(0, h);
        // The second layer starts lower, at 0.70 of the height instead of 0.62, and covers the
        // foot of the first, so it looks nearer.
        const qreal base = h * (0.62 + 0.08 * layer);
        hill.lineTo(0, base);
        for (int i = 0; i <= 8; ++i) {
            const qreal x = w * i / 8;
            // A quadratic curve rises only half as far as its control point, so offsets of 0.10,
            // 0.15 and 0.20 give hilltops 0.05, 0.075 and 0.10 of the height above base.
            hill.quadTo(x - w / 16, base - h * (0.1 + 0.05 * ((i + layer) % 3)), x, base);
        }
        hill.lineTo(w, h);
        p.setBrush(layer == 0 ? QColor(0x7F, 0xB0, 0x6A) : QColor(0x5E, 0x99, 0x4F));
        p.drawPath(hill);
    }

    // Houses and blocks of flats.
    for (int i = 0; i < 9; ++i) {
        // Different offsets into hash keep width, height and colour from varying in step. Widths
        // are 0.07, 0.09 or 0.11 of the picture against a spacing of 0.108, so the widest houses
        // slightly overlap the next.
        const qreal bw = w * (0.07 + 0.02 * (hash(i) % 3));
        const qreal bh = h * (0.16 + 0.05 * (hash(i + 11) % 5));
        const qreal x = w * 0.03 + i * w * 0.108;
        const qreal top = h * 0.86 - bh;
        p.setBrush(QColor::fromHsv(int(hash(i + 3) % 40) + 10, 70 + int(hash(i) % 60), 200));
        p.drawRect(QRectF(x, top, bw, bh));
        p.setBrush(QColor(0xFF, 0xF4, 0xC2));
        // Window rows start above 0.82 of the height and are 0.03 tall, so they end above the road
        // at 0.86. The inner loop gives three columns, at 0.15, 0.45 and 0.75 of the house width.
        for (qreal wy = top + bh * 0.1; wy < h * 0.82; wy += h * 0.06) {
            for (qreal wx = x + bw * 0.15; wx < x + bw * 0.8; wx += bw * 0.3) {
                p.drawRect(QRectF(wx, wy, bw * 0.16, h * 0.03));
            }
        }
        if (i % 3 == 0) {
            QPolygonF roof;
            roof << QPointF(x - bw * 0.1, top) << QPointF(x + bw * 1.1, top)
                 << QPointF(x + bw / 2, top - bh * 0.35);
            p.setBrush(QColor(0xB8, 0x42, 0x2E));
            p.drawPolygon(roof);
        }
    }
    p.setBrush(QColor(0x55, 0x55, 0x5C));
    p.drawRect(QRectF(0, h * 0.86, w, h * 0.14));
    p.setBrush(Qt::white);
    for (int i = 0; i < 10; ++i) {
        p.drawRect(QRectF(i * w / 10 + w / 40, h * 0.925, w / 20, h * 0.012));
    }
    // Painting has to be finished before addGrain writes to the pixels directly, and the grain
    // then covers every shape.
    p.end();
    addGrain(image, 6);
    return image;
}

QImage drawFruit(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width;
    const qreal h = height;
    QLinearGradient wall(0, 0, 0, h * 0.55);
    wall.setColorAt(0, QColor(0xF4, 0xEC, 0xDD));
    wall.setColorAt(1, QColor(0xE2, 0xD6, 0xC0));
    p.fillRect(QRectF(0, 0, w, h * 0.55), wall);
    QLinearGradient table(0, h * 0.55, 0, h);
    table.setColorAt(0, QColor(0xA8, 0x6E, 0x3C));
    table.setColorAt(1, QColor(0x7A, 0x4A, 0x22));
    p.fillRect(QRectF(0, h * 0.55, w, h * 0.45), table);

    // Eight pieces of fruit: three apples, five oranges.
    for (int i = 0; i < 8; ++i) {
        const bool apple = i % 3 == 0 && i < 7;
        // Centres are 103.5 pixels apart at width 900, while each fruit is 144 pixels across at
        // height 600, so neighbours overlap and the later one lies in front.
        const QPointF c(w * (0.1 + 0.115 * i), h * (0.62 + 0.08 * (i % 2)));
        const qreal r = h * 0.12;
        // The gradient centre sits up and to the left of the fruit's centre, which puts the
        // highlight there and the dark colour on the lower right rim.
        QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
        g.setColorAt(0, apple ? QColor(0xFF, 0x8A, 0x80) : QColor(0xFF, 0xD2, 0x7A));
        g.setColorAt(1, apple ? QColor(0xA8, 0x10, 0x18) : QColor(0xD8, 0x72, 0x08));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        // The shadow goes down before the fruit, which hides its upper part and leaves a strip
        // below.
        p.drawEllipse(QRectF(c.x() - r, c.y() + r * 0.7, 2 * r, r * 0.5));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        if (apple) {
            p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), r * 0.12, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c - QPointF(0, r * 0.8), c - QPointF(-r * 0.15, r * 1.25));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x3C, 0x9A, 0x3C));
            p.drawEllipse(QRectF(c.x(), c.y() - r * 1.3, r * 0.5, r * 0.25));
        }
    }
    p.end();
    addGrain(image, 5);
    return image;
}

} // namespace

BookPictures BookPictures::make(bool withFullPage)
{
    BookPictures pictures;
    pictures.city = drawCity(900, 600);
    pictures.fruit = drawFruit(900, 600);
    if (withFullPage) {
        // A4 at 300 dots per inch, grain strong enough that it does not shrink to nothing.
        pictures.fullPage = drawCity(2480, 3508);
        addGrain(pictures.fullPage, 10);
    }
    return pictures;
}

QImage drawSplash()
{
    QImage image(800, 500, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 800, 500);
    g.setColorAt(0, QColor(0x12, 0x4E, 0x8C));
    g.setColorAt(1, QColor(0x2F, 0x9F, 0xCF));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xC8, 0x3D));
    p.drawEllipse(QPointF(680, 110), 60, 60);
    p.setBrush(QColor(0xF2, 0x6B, 0x3A));
    QPolygonF triangle;
    triangle << QPointF(80, 420) << QPointF(200, 420) << QPointF(140, 320);
    p.drawPolygon(triangle);
    p.setBrush(QColor(0x5E, 0xC2, 0x7A));
    p.drawRect(QRectF(600, 340, 110, 110));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    title.setPixelSize(78);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 150, 800, 100), Qt::AlignCenter, QStringLiteral("MATEMATİK 5"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(28);
    p.setFont(sub);
    p.drawText(QRectF(0, 250, 800, 50), Qt::AlignCenter, QStringLiteral("Etkileşimli Ders Kitabı"));
    // setFont stores a copy, so the new size takes effect only after setFont is called again.
    sub.setPixelSize(20);
    p.setFont(sub);
    p.drawText(QRectF(0, 300, 800, 40), Qt::AlignCenter, QStringLiteral("Kitap açılıyor…"));
    p.end();
    return image;
}

QImage drawIcon()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. Clearing them first keeps the area outside the
    // rounded square transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x12, 0x4E, 0x8C));
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
    // An open book with a plus sign on it.
    p.setBrush(Qt::white);
    QPainterPath book;
    book.moveTo(40, 80);
    book.quadTo(84, 60, 124, 86);
    book.lineTo(124, 200);
    book.quadTo(84, 176, 40, 196);
    book.closeSubpath();
    // The right page mirrors the left about x = 128, leaving an 8 pixel gap for the spine.
    book.moveTo(216, 80);
    book.quadTo(172, 60, 132, 86);
    book.lineTo(132, 200);
    book.quadTo(172, 176, 216, 196);
    book.closeSubpath();
    p.drawPath(book);
    p.setBrush(QColor(0xF2, 0x6B, 0x3A));
    p.drawRect(QRectF(164, 116, 12, 44));
    p.drawRect(QRectF(148, 132, 44, 12));
    p.setBrush(QColor(0xFF, 0xC8, 0x3D));
    p.drawRect(QRectF(60, 118, 44, 10));
    p.drawRect(QRectF(60, 142, 44, 10));
    p.end();
    return image;
}

QImage drawTimesTable()
{
    const int cell = 40;
    QImage image(cell * 11, cell * 11, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(15);
    p.setFont(f);
    for (int row = 0; row <= 10; ++row) {
        for (int col = 0; col <= 10; ++col) {
            const QRect r(col * cell, row * cell, cell, cell);
            const bool head = row == 0 || col == 0;
            p.fillRect(r, head ? QColor(0x1F, 0x6F, 0xB2)
                               : ((row + col) % 2 ? QColor(0xF4, 0xF8, 0xFC) : Qt::white));
            p.setPen(QColor(0xAA, 0xBB, 0xCC));
            // drawRect puts its right and bottom edges at x + width and y + height, where the next
            // cell's fill would paint over them; the adjustment keeps them inside the cell.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(head ? Qt::white : QColor(0x22, 0x22, 0x22));
            // The corner is tested first, since it also matches the row 0 case. Row 7, column 8
            // falls through to the product and shows 56.
            const QString text = row == 0 && col == 0 ? QStringLiteral("×")
                                 : row == 0           ? QString::number(col)
                                 : col == 0           ? QString::number(row)
                                                      : QString::number(row * col);
            p.drawText(r, Qt::AlignCenter, text);
        }
    }
    p.end();
    return image;
}

bool writeWorksheet(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dots per inch one painter unit is one PDF point. A4 is about 595 points wide, so the
    // 495 wide text boxes leave 50 on each side.
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Çalışma Yaprağı"));
    QPainter p;
    // Page size, margins and resolution are set before this call so that they apply to the first
    // page. It fails when the file cannot be opened for writing.
    if (!p.begin(&writer)) {
        return false;
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(50, 50, 495, 40), Qt::AlignLeft,
               QStringLiteral("Çalışma Yaprağı: Basamak Değeri"));
    f.setPointSize(12);
    f.setBold(false);
    p.setFont(f);
    const QStringList numbers = {QStringLiteral("3 705 264"), QStringLiteral("18 040 912"),
                                 QStringLiteral("620 300 007"), QStringLiteral("9 999 999")};
    for (int i = 0; i < numbers.size(); ++i) {
        p.drawText(QRectF(50, 120 + i * 60, 495, 30), Qt::AlignLeft,
                   QStringLiteral("%1) %2 sayısındaki her rakamın basamak değerini yazınız.")
                       .arg(i + 1)
                       .arg(numbers.at(i)));
        p.setPen(QPen(Qt::gray, 0.6, Qt::DotLine));
        p.drawLine(QPointF(50, 160 + i * 60), QPointF(545, 160 + i * 60));
        // The next question's text uses the current pen, so the grey dotted one must not carry
        // over.
        p.setPen(Qt::black);
    }
    // Ending the painter is what completes the PDF file.
    return p.end();
}
