/*
 * Draws a maths sample book into a PDF at 72 units per inch and records, for each page, the
 * rectangles of curtains, permanent covers and question boxes, plus a table of contents.
 * writeBookPages owns the painter and loops over the pages: the first gets drawCover, each later
 * one a fresh PageComposer that a lesson's body function fills from top to bottom. The composer
 * keeps a vertical cursor, so header must run first, then title, the body, notes and footer; only
 * afterwards does the overflow check tell whether the page fitted. Regions use the same point
 * coordinates as the drawing.
 */
#include "bookpages.h"

#include "bookpictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QtMath>

#include <functional>

namespace {

// A4 in points; the painter works in points because the writer runs at 72 dots per inch.
constexpr qreal PageWidth = 595.28;
// These are the unrotated A4 sizes, and every position below is measured from the top left corner
// of the paper. That holds only while the writer has zero margins.
constexpr qreal PageHeight = 841.89;
constexpr qreal ContentLeft = 48;
constexpr qreal ContentRight = 547;
constexpr qreal ContentWidth = ContentRight - ContentLeft;
// The lowest value the cursor may reach before a page counts as too full. The footer starts at
// 800, so 10 points stay free between the two.
constexpr qreal ContentBottom = 790;
// Boxes whose buttons stand beside them keep clear of the page edge, so that the button column
// (24 pixels away, 24 pixels wide) still lies on the page at a small fit zoom.
constexpr qreal RightBoxEdge = 532;
// With the right edge at 532 an exercise row is 476 points wide, which is narrower than the 499
// points of ordinary content.
constexpr qreal LeftBoxEdge = 56;
// Room above a box whose buttons stand above it.
constexpr qreal ButtonRowGap = 30;

// Namespace-level strings are initialised in the order they stand here. Sans is also the default
// argument of font(), so it has to be ready before anything calls that function.
const QString Sans = QStringLiteral("DejaVu Sans");
const QString Mono = QStringLiteral("DejaVu Sans Mono");

// At 72 units per inch one font point equals one drawing unit, which is why font sizes and the
// fixed offsets in the layout code can be compared directly.
QFont font(qreal points, bool bold = false, const QString &family = Sans)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

const QColor Ink(0x22, 0x22, 0x22);

// The lessons fill this struct with positional braces, in the order text, printed answer, settings
// answer, area, links, lines. Swapping two fields of the same type would still compile and quietly
// exchange their contents, for instance the two answers or the two integers.
struct Exercise
{
    QString text;
    // Printed in the box and hidden by a curtain until the teacher opens it; none when empty.
    QString printedAnswer;
    // The answer of the book settings; no answer key when empty.
    QString answer;
    // Selects where the buttons of the box go. The values 0 and 1 need no room above the box;
    // every other value makes exercises() reserve a button row. In the lessons the left box of a
    // pair has 0, the right one 1, and a box alone in its row has 2.
    int area = 2;
    // Each pair holds the kind of the link first, such as "file" or "youtube", and its target
    // second.
    QList<QPair<QString, QString>> links;
    // Zero is allowed and leaves out the ruled lines, as the multiple choice questions do.
    int answerLines = 1;
};

// Each value has its own branch in PageComposer::drawFigure, except that the two grids of a
// hundred squares share one. A new value needs a branch there, otherwise nothing is drawn in the
// space reserved for it.
enum class Figure {
    PlaceValue,
    Operations,
    Pies,
    NumberLine,
    HundredGrid,
    PercentGrid,
    Shapes,
    Ruler,
    AreaGrid,
    BarChart
};

// Lays out one page from top to bottom and records its interactive regions.
class PageComposer
{
public:
    // Painter and regions are kept as references and must outlive the composer. The page index
    // counts from 0 with the cover as 0; footer() derives the printed number and the side of the
    // page from it.
    PageComposer(QPainter &painter, PageRegions &regions, int pageIndex, const QColor &accent)
        : p(painter), regions(regions), pageIndex(pageIndex), accent(accent)
    {
    }

    // Stands at a fixed place and sets the cursor instead of advancing it. It has to come first,
    // because the cursor starts at 0 and anything drawn earlier would be overprinted.
    void header(const QString &unit)
    {
        const QRectF band(ContentLeft, 30, ContentWidth, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(band, 6, 6);
        p.setPen(Qt::white);
        p.setFont(font(11, true));
        p.drawText(band.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, unit);
        p.setFont(font(9));
        p.drawText(band.adjusted(12, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("5. Sınıf Matematik"));
        // The band ends at 60, so the title starts 16 points below it.
        y = 76;
    }

    // Takes one line of fixed height and does not wrap, so a long title needs checking against the
    // content width. After the header the cursor goes from 76 to 120, which leaves 11 points under
    // the coloured rule.
    void title(const QString &text)
    {
        p.setPen(accent.darker(130));
        p.setFont(font(19, true));
        const QRectF r(ContentLeft, y, ContentWidth, 30);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
        p.setPen(QPen(accent, 2));
        p.drawLine(QPointF(ContentLeft, y + 33), QPointF(ContentLeft + 120, y + 33));
        y += 44;
    }

    // Measures the wrapped text in a rectangle that is 1000 points high, then draws it in one of
    // the measured height plus 2 points of slack. It returns the height and leaves the cursor
    // alone, so that callers can place text beside something else and decide themselves how far to
    // advance.
    qreal paragraphAt(const QString &text, qreal x, qreal top, qreal width)
    {
        // boundingRect measures with the painter's current font, so the font must be set before
        // measuring, not just before drawing.
        p.setFont(font(11));
        p.setPen(Ink);
        const QRectF bounds =
            p.boundingRect(QRectF(x, top, width, 1000), Qt::TextWordWrap | Qt::AlignJustify, text);
        p.drawText(QRectF(x, top, width, bounds.height() + 2), Qt::TextWordWrap | Qt::AlignJustify,
                   text);
        return bounds.height();
    }

    void paragraph(const QString &text)
    {
        y += paragraphAt(text, ContentLeft, y, ContentWidth) + 14;
    }

    // A paragraph on the left, a figure on the right; the row is as tall as the taller of both.
    void textBeside(const QString &text, Figure figure, qreal figureHeight)
    {
        // The text takes 48 to 298 and the figure 312 to 547, which leaves a gutter of 14 points
        // and a figure width of 235. Both start at the same cursor position, so the cursor may
        // move only after both are drawn.
        const qreal textHeight = paragraphAt(text, ContentLeft, y, 250);
        drawFigure(figure, QRectF(312, y, ContentRight - 312, figureHeight));
        y += qMax(textHeight, figureHeight) + 20;
    }

    // The caller chooses the height. Figures scale to it only in part, and some contain fixed
    // offsets, so a smaller value can push their parts into the caption.
    void figureRow(Figure figure, qreal height)
    {
        drawFigure(figure, QRectF(ContentLeft, y, ContentWidth, height));
        y += height + 20;
    }

    // A framed raster picture with a caption under it; beside it a figure or an info box.
    void pictureBeside(const QImage &picture, const QString &caption,
                       const std::function<void(const QRectF &)> &beside, qreal height = 150)
    {
        // The picture column is 230 points wide and the neighbour starts 245 points from the left,
        // so the callback receives a rectangle 254 points wide and as high as the frame.
        const QRectF frame(ContentLeft, y, 230, height);
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(frame);
        const QRectF inner = frame.adjusted(4, 4, -4, -4);
        // The picture is stretched to the inner rectangle whatever its own proportions are: 222 by
        // 142 points at the default height, 222 by 112 at a height of 120.
        p.drawImage(inner, picture);
        p.setFont(font(8.5));
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawText(QRectF(frame.left(), frame.bottom() + 3, frame.width(), 14),
                   Qt::AlignHCenter | Qt::AlignTop, caption);
        // The callback must draw inside the rectangle it gets and must not move the cursor.
        // Methods such as infoBox, paragraphAt and drawFigure fit here; paragraph or infoRow would
        // shift the row and place their content at the left margin.
        beside(QRectF(ContentLeft + 245, y, ContentWidth - 245, height));
        // The caption uses 17 of these 30 points, its gap included, so 13 remain before the next
        // element.
        y += height + 30;
    }

    // A "did you know" box. A curtained box hides its text until the teacher opens it.
    void infoBox(const QRectF &box, const QString &heading, const QString &text, bool curtained)
    {
        p.setPen(QPen(QColor(0xE0, 0xA8, 0x00), 1.2));
        p.setBrush(QColor(0xFF, 0xF6, 0xD5));
        p.drawRoundedRect(box, 8, 8);
        p.setPen(QColor(0x8A, 0x5A, 0x00));
        p.setFont(font(11, true));
        p.drawText(box.adjusted(12, 8, -12, 0), Qt::AlignLeft | Qt::AlignTop, heading);
        p.setFont(font(10));
        p.setPen(Ink);
        p.drawText(box.adjusted(12, 30, -12, -8), Qt::TextWordWrap | Qt::AlignLeft, text);
        if (curtained) {
            // The curtain starts 26 points below the top, between the heading and the text that
            // begins at 30. The heading stays readable, and the curtain reaches 6 points past the
            // text area on the left and right.
            regions.curtains.append(box.adjusted(6, 26, -6, -6));
        }
    }

    // The default height leaves 32 points for the text, because 30 go to the heading and 8 to the
    // bottom margin. A height of 56 leaves 18, enough for a single line.
    void infoRow(const QString &heading, const QString &text, bool curtained, qreal height = 70)
    {
        infoBox(QRectF(ContentLeft, y, ContentWidth, height), heading, text, curtained);
        y += height + 20;
    }

    // One or two exercise boxes side by side; each becomes a question region.
    void exercises(const QList<Exercise> &row)
    {
        bool buttonsAbove = false;
        for (const Exercise &e : row) {
            // One exercise with its buttons above moves the whole row down, so that the boxes of a
            // pair keep a common top edge.
            buttonsAbove = buttonsAbove || (e.area != 0 && e.area != 1);
        }
        if (buttonsAbove) {
            // Part of the gap is taken off because the element before has already left some space.
            // After a paragraph, which leaves 14, the free height becomes 14 + 18 = 32 points;
            // after a figure row it is 20 + 18 = 38.
            y += ButtonRowGap - 12;
        }
        QList<QRectF> boxes;
        if (row.size() == 1) {
            boxes.append(QRectF(LeftBoxEdge, y, RightBoxEdge - LeftBoxEdge, 0));
        } else {
            // The width is (476 - 14) / 2 = 231 for each box, so the second one runs from 301 to
            // 532. Heights stay 0 at first because measuring needs only the width.
            const qreal half = (RightBoxEdge - LeftBoxEdge - 14) / 2;
            boxes.append(QRectF(LeftBoxEdge, y, half, 0));
            boxes.append(QRectF(LeftBoxEdge + half + 14, y, half, 0));
        }
        qreal height = 0;
        for (int i = 0; i < row.size(); ++i) {
            height = qMax(height, exerciseHeight(row.at(i), boxes.at(i).width()));
        }
        for (int i = 0; i < row.size(); ++i) {
            QRectF box = boxes.at(i);
            box.setHeight(height);
            drawExercise(row.at(i), box);
        }
        y += height + 20;
    }

    // A printed worked solution that the book covers for good.
    void coveredSolution(const QString &text)
    {
        p.setFont(font(9.5, true));
        p.setPen(QColor(0x1B, 0x7A, 0x3A));
        const QRectF r(ContentLeft, y, ContentWidth, 18);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
        regions.covers.append(r.adjusted(-4, -3, 4, 3));
        y += 26;
    }

    // Uses fixed positions below the content area and ignores the cursor, so it looks the same on
    // full and nearly empty pages.
    void footer()
    {
        p.setPen(QPen(QColor(0xBB, 0xBB, 0xBB), 0.8));
        p.drawLine(QPointF(ContentLeft, 800), QPointF(ContentRight, 800));
        // An even index is an odd printed number, which belongs on the right-hand page of an open
        // book. Index 2 prints 3 at the right edge, index 1 prints 2 at the left.
        const bool right = pageIndex % 2 == 0;
        const QRectF circle(right ? ContentRight - 24 : ContentLeft, 806, 24, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(circle);
        p.setPen(Qt::white);
        p.setFont(font(9, true));
        p.drawText(circle, Qt::AlignCenter, QString::number(pageIndex + 1));
        p.setPen(QColor(0x77, 0x77, 0x77));
        p.setFont(font(8));
        p.drawText(QRectF(ContentLeft + 30, 806, ContentWidth - 60, 24),
                   (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   QStringLiteral("Matematik 5 • Örnek Ders Kitabı"));
    }

    // Ruled lines for the pupil's own notes in the space that the lesson leaves free.
    void notes()
    {
        // Four points above ContentBottom, so filling the page with notes never makes it count as
        // overflowing.
        const qreal bottom = 786;
        if (bottom - y < 80) {
            return;
        }
        const QRectF box(ContentLeft, y, ContentWidth, bottom - y);
        p.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 8, 8);
        p.setPen(accent.darker(120));
        p.setFont(font(10, true));
        p.drawText(box.adjusted(12, 8, -12, 0), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Notlarım"));
        p.setPen(QPen(QColor(0xD8, 0xD8, 0xD8), 0.7));
        // The first line leaves room for the heading. In the smallest box, from 706 to 786, lines
        // fall at 750 and 774; the next would be at 798, past the limit of 776.
        for (qreal ly = box.top() + 44; ly < box.bottom() - 10; ly += 24) {
            p.drawLine(QPointF(box.left() + 12, ly), QPointF(box.right() - 12, ly));
        }
        y = bottom;
    }

    qreal top() const { return y; }
    // The cursor includes the gap after the last element, so the test is slightly stricter than
    // the drawing. A box that ends at 775 puts the cursor at 795 and the page is reported as too
    // full.
    bool overflows() const { return y > ContentBottom; }

    // Public because a lesson body also calls it directly, to put a figure beside a picture.
    void drawFigure(Figure figure, const QRectF &r);

private:
    // Must mirror the offsets in drawExercise: a change to the spacing, the font or the text width
    // in one needs the same change in the other. For a text 26 points high with two lines and a
    // printed answer the sum is 30 + 26 + 8 + 44 + 22 + 8 = 138.
    qreal exerciseHeight(const Exercise &e, qreal width)
    {
        p.setFont(font(11));
        // Only width and height matter here, so the rectangle starts at 0, 0. The width less 24 is
        // the same as that of the text rectangle when drawing; otherwise lines would wrap
        // differently and the height would be wrong.
        const QRectF text = p.boundingRect(QRectF(0, 0, width - 24, 1000),
                                           Qt::TextWordWrap | Qt::AlignLeft, e.text);
        qreal h = 30 + text.height() + 8 + e.answerLines * 22;
        if (!e.printedAnswer.isEmpty()) {
            h += 22;
        }
        return h + 8;
    }

    // Expects a box that already has its final height. The tab, text and ruled lines are placed
    // from the top, the printed answer from the bottom, so extra height in the shorter box of a
    // pair opens up between them.
    void drawExercise(const Exercise &e, const QRectF &box)
    {
        // The counter belongs to the composer and each page has its own, so numbering starts at 1
        // again on every page and runs through all rows of it.
        ++exerciseNumber;
        p.setPen(QPen(accent, 1.2));
        // Hue of the page accent with a saturation of only 18 out of 255, which gives a pale tint
        // that keeps the text legible.
        p.setBrush(QColor::fromHsv(accent.hue(), 18, 255));
        p.drawRoundedRect(box, 8, 8);

        const QRectF tab(box.left() + 10, box.top() + 8, 92, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(tab, 4, 4);
        p.setPen(Qt::white);
        p.setFont(font(8, true));
        p.drawText(tab, Qt::AlignCenter, QStringLiteral("ALIŞTIRMA %1").arg(exerciseNumber));

        p.setPen(Ink);
        p.setFont(font(11));
        const QRectF textRect(box.left() + 12, box.top() + 30, box.width() - 24, 1000);
        const QRectF used = p.boundingRect(textRect, Qt::TextWordWrap | Qt::AlignLeft, e.text);
        p.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft, e.text);

        // The first line follows the measured end of the text, not a fixed position. With text
        // from 30 to 56 below the box top, the lines stand at 80 and 102, and in a box of 138 the
        // answer then begins at 112.
        qreal lineY = used.bottom() + 24;
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.7, Qt::DotLine));
        for (int i = 0; i < e.answerLines; ++i) {
            p.drawLine(QPointF(box.left() + 12, lineY), QPointF(box.right() - 12, lineY));
            lineY += 22;
        }

        if (!e.printedAnswer.isEmpty()) {
            p.setFont(font(9.5, true));
            p.setPen(QColor(0x1B, 0x7A, 0x3A));
            const QRectF answerRect(box.left() + 12, box.bottom() - 26, box.width() - 24, 18);
            p.drawText(answerRect, Qt::AlignRight | Qt::AlignVCenter, e.printedAnswer);
            // Needs the bold answer font that was set just above, because the curtain must match
            // the width of the text as printed.
            const qreal textWidth = QFontMetricsF(p.font()).horizontalAdvance(e.printedAnswer);
            // The answer is right-aligned, so the curtain is built back from the right edge, 8
            // points beyond the text on the left and 4 on the right. An answer 60 points wide gets
            // a curtain of 72 by 24, which leaves the rest of the box visible.
            regions.curtains.append(QRectF(answerRect.right() - textWidth - 8, answerRect.top() - 3,
                                           textWidth + 12, answerRect.height() + 6));
        }

        QuestionRegion question;
        question.rect = box;
        question.area = e.area;
        // Depends on the settings answer alone. The printed answer is independent of it: an
        // exercise can have an answer key with nothing printed in its box.
        question.hasAnswer = !e.answer.isEmpty();
        question.answer = e.answer;
        question.links = e.links;
        regions.questions.append(question);
    }

    // Shared with the whole book. Apart from drawFigure, the methods here change pen, brush and
    // font without restoring them, so each sets what it needs before drawing and may not rely on
    // what the previous one left.
    QPainter &p;
    PageRegions &regions;
    int pageIndex;
    QColor accent;
    // The top of the next element in points, counted downwards. Each method that adds a row draws
    // at this position and then moves it by the row height plus its own gap.
    qreal y = 0;
    int exerciseNumber = 0;
};

// Occupies the lowest 14 points of the figure's rectangle, so figures keep their drawing above
// that strip. It changes the painter's font and pen, which is why figures call it last.
void caption(QPainter &p, const QRectF &r, const QString &text)
{
    p.setFont(font(8.5));
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.drawText(QRectF(r.left(), r.bottom() - 14, r.width(), 14), Qt::AlignCenter, text);
}

// Draws inside the given rectangle and never reads or moves the cursor. The numbers shown are
// fixed in each branch and the lesson texts and answers refer to them, so changing one means
// changing the other.
void PageComposer::drawFigure(Figure figure, const QRectF &r)
{
    // Saves the painter so that antialiasing and the many pens, brushes and fonts set below do not
    // leak into the rest of the page. Every branch leaves by break, so the restore at the end is
    // always reached.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (figure) {
    case Figure::PlaceValue: {
        const QStringList groups = {QStringLiteral("Milyonlar"), QStringLiteral("Binler"),
                                    QStringLiteral("Birler")};
        const QStringList places = {QStringLiteral("Yüzler"), QStringLiteral("Onlar"),
                                    QStringLiteral("Birler")};
        // The leading space fills the unused place of the hundred millions, because the table
        // always has nine columns. Without it each digit would move one column to the left.
        const QString digits = QStringLiteral(" 45263718");
        const qreal cw = r.width() / 9;
        // Three equal rows for groups, places and digits, after 18 points are set aside for the
        // caption. At a height of 120 each row is 34 points high.
        const qreal rowH = (r.height() - 18) / 3;
        for (int g = 0; g < 3; ++g) {
            const QRectF gr(r.left() + g * 3 * cw, r.top(), 3 * cw, rowH);
            p.setPen(QPen(accent.darker(120), 0.8));
            p.setBrush(QColor::fromHsv((accent.hue() + g * 40) % 360, 90, 240));
            p.drawRect(gr);
            p.setPen(Ink);
            p.setFont(font(8.5, true));
            p.drawText(gr, Qt::AlignCenter, groups.at(g));
            for (int c = 0; c < 3; ++c) {
                const QRectF pr(r.left() + (g * 3 + c) * cw, r.top() + rowH, cw, rowH);
                const QRectF dr(pr.left(), pr.bottom(), cw, rowH);
                p.setPen(QPen(accent.darker(120), 0.8));
                p.setBrush(Qt::white);
                p.drawRect(pr);
                p.drawRect(dr);
                p.setPen(Ink);
                p.setFont(font(6.5));
                p.drawText(pr, Qt::AlignCenter | Qt::TextWordWrap, places.at(c));
                p.setFont(font(15, true, Mono));
                p.setPen(accent.darker(150));
                // Group and column together give the position in the string: group 1, column 0 is
                // index 3, the digit 2, which stands for 200 000 in 45 263 718.
                p.drawText(dr, Qt::AlignCenter, digits.mid(g * 3 + c, 1));
            }
        }
        caption(p, r, QStringLiteral("45 263 718 sayısının bölükleri"));
        break;
    }
    case Figure::Operations: {
        p.setFont(font(15, false, Mono));
        p.setPen(Ink);
        const qreal half = r.width() / 2;
        const QStringList add = {QStringLiteral("  3 456"), QStringLiteral("+ 1 278"),
                                 QStringLiteral("  4 734")};
        const QStringList sub = {QStringLiteral("  9 305"), QStringLiteral("− 2 748"),
                                 QStringLiteral("  6 557")};
        for (int k = 0; k < 2; ++k) {
            const QStringList &lines = k == 0 ? add : sub;
            const qreal x = r.left() + k * half + 30;
            for (int i = 0; i < 3; ++i) {
                // Rows are 26 points apart and the result is pushed 6 further down to make room
                // for the line at 62: the second row ends at 58 and the result starts at 66. The
                // result ends at 90, so the rectangle must be at least 104 high to keep the
                // caption clear.
                const qreal ly = r.top() + 8 + i * 26 + (i == 2 ? 6 : 0);
                if (i == 2) {
                    p.setPen(accent.darker(140));
                }
                p.drawText(QRectF(x, ly, half - 40, 24), Qt::AlignLeft | Qt::AlignVCenter,
                           lines.at(i));
            }
            p.setPen(QPen(Ink, 1.2));
            p.drawLine(QPointF(x, r.top() + 62), QPointF(x + 90, r.top() + 62));
            // The result row and the line have changed the pen; the second calculation must start
            // again in the normal ink.
            p.setPen(Ink);
        }
        caption(p, r, QStringLiteral("Alt alta toplama ve çıkarma"));
        break;
    }
    case Figure::Pies: {
        const QList<QPair<int, int>> fractions = {{1, 2}, {3, 4}, {2, 3}};
        const qreal cell = r.width() / fractions.size();
        // The smaller of cell width and usable height limits the circle, with 40 points kept for
        // the fraction under it. In a row of 499 by 130 points the radius is 90 / 2 - 6 = 39.
        const qreal radius = qMin(cell, r.height() - 40) / 2 - 6;
        for (int i = 0; i < fractions.size(); ++i) {
            const QPointF centre(r.left() + cell * (i + 0.5), r.top() + radius + 6);
            const int filled = fractions.at(i).first;
            const int parts = fractions.at(i).second;
            for (int k = 0; k < parts; ++k) {
                p.setPen(QPen(Qt::white, 1.5));
                p.setBrush(k < filled ? QColor::fromHsv((accent.hue() + 30 * i) % 360, 170, 230)
                                      : QColor(0xE6, 0xE6, 0xE6));
                const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
                // Qt counts pie angles in sixteenths of a degree, so a full circle is 5760.
                // Starting at 90 degrees with a negative span places the slices clockwise from the
                // top. The division is in integers: 2, 3 and 4 parts come out exact, while 7 would
                // cut each slice from 822.86 to 822 and leave a gap.
                p.drawPie(box, 90 * 16 - k * 5760 / parts, -5760 / parts);
            }
            p.setPen(Ink);
            p.setFont(font(12, true));
            p.drawText(QRectF(centre.x() - 30, centre.y() + radius + 4, 60, 20), Qt::AlignCenter,
                       QStringLiteral("%1/%2").arg(filled).arg(parts));
        }
        break;
    }
    case Figure::NumberLine: {
        // The line lies at 55 percent of the height because the jumps need more room above than
        // the labels below. At a height of 110 it is at 60.5, and the jump labels, 58 points
        // higher, just stay inside the rectangle.
        const qreal ly = r.top() + r.height() * 0.55;
        // The inset of 20 points leaves room for half a label, 18 points, at both ends and for the
        // arrow, which runs 10 points past the last mark.
        const qreal x0 = r.left() + 20;
        const qreal x1 = r.right() - 20;
        p.setPen(QPen(Ink, 1.6));
        p.drawLine(QPointF(x0 - 10, ly), QPointF(x1 + 10, ly));
        p.drawLine(QPointF(x1 + 10, ly), QPointF(x1 + 2, ly - 4));
        p.drawLine(QPointF(x1 + 10, ly), QPointF(x1 + 2, ly + 4));
        p.setFont(font(8.5));
        for (int k = 0; k <= 8; ++k) {
            const qreal x = x0 + (x1 - x0) * k / 8;
            p.setPen(QPen(Ink, k % 8 == 0 ? 1.6 : 1));
            p.drawLine(QPointF(x, ly - 6), QPointF(x, ly + 6));
            p.setPen(Ink);
            const QString label = k == 0   ? QStringLiteral("0")
                                  : k == 8 ? QStringLiteral("1")
                                           : QStringLiteral("%1/8").arg(k);
            p.drawText(QRectF(x - 18, ly + 8, 36, 14), Qt::AlignCenter, label);
        }
        // Two jumps: 3/8 and then 2/8 more.
        const qreal step = (x1 - x0) / 8;
        // Each pair is the start and end mark in eighths, not a start and a length. The second
        // jump begins at 3, where the first ends, and reaches 5, so both together show the sum in
        // the caption.
        const QList<QPair<int, int>> jumps = {{0, 3}, {3, 5}};
        for (int j = 0; j < jumps.size(); ++j) {
            QPainterPath arc;
            const qreal a = x0 + step * jumps.at(j).first;
            const qreal b = x0 + step * jumps.at(j).second;
            arc.moveTo(a, ly - 8);
            // The control points lie 40 points above the ends, and a curve of this kind rises to
            // three quarters of that. Its top is therefore 38 points above the line, 6 points
            // under the label.
            arc.cubicTo(a, ly - 48, b, ly - 48, b, ly - 8);
            p.setPen(QPen(j == 0 ? accent : QColor(0xD0, 0x40, 0x30), 2));
            // drawPath also fills with the current brush, so a brush left from an earlier element
            // would fill the area under the arc.
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
            p.setFont(font(9, true));
            p.drawText(QRectF((a + b) / 2 - 20, ly - 58, 40, 14), Qt::AlignCenter,
                       j == 0 ? QStringLiteral("+3/8") : QStringLiteral("+2/8"));
        }
        caption(p, r, QStringLiteral("3/8 + 2/8 = 5/8"));
        break;
    }
    case Figure::HundredGrid:
    case Figure::PercentGrid: {
        const int filled = figure == Figure::HundredGrid ? 35 : 40;
        // The grid must be square, so the smaller dimension decides and the rest is split evenly
        // left and right. With 235 by 170 points the side is 152 and each cell 15.2.
        const qreal side = qMin(r.width(), r.height() - 18);
        const qreal cell = side / 10;
        const QPointF origin(r.left() + (r.width() - side) / 2, r.top());
        for (int k = 0; k < 100; ++k) {
            // Squares are counted down each column and then to the right, so full tens appear as
            // full columns. For 35, three columns are filled and square 34 ends the shading in
            // column 3, row 4, both counted from 0.
            const int col = k / 10;
            const int row = k % 10;
            p.setPen(QPen(QColor(0x88, 0x88, 0x88), 0.6));
            p.setBrush(k < filled
                           ? QColor::fromHsv(figure == Figure::HundredGrid ? 200 : 20, 150, 230)
                           : Qt::white);
            p.drawRect(QRectF(origin.x() + col * cell, origin.y() + row * cell, cell, cell));
        }
        caption(p, r,
                figure == Figure::HundredGrid ? QStringLiteral("35/100 = 0,35")
                                              : QStringLiteral("%40 = 40/100"));
        break;
    }
    case Figure::Shapes: {
        const qreal cell = r.width() / 3;
        const qreal h = r.height() - 30;
        p.setFont(font(8.5));
        // Equilateral triangle.
        QPolygonF triangle;
        // 0.866 is the height of an equilateral triangle with side 1. The side is limited by the
        // cell width and by the height, here min(136.3, 138.6) for a row of 499 by 150 points, so
        // the triangle keeps its shape in any rectangle.
        const qreal side = qMin(cell - 30, h / 0.866);
        const QPointF base(r.left() + cell / 2, r.top() + 10 + side * 0.866);
        triangle << QPointF(base.x() - side / 2, base.y()) << QPointF(base.x() + side / 2, base.y())
                 << QPointF(base.x(), base.y() - side * 0.866);
        p.setPen(QPen(accent.darker(130), 1.6));
        p.setBrush(QColor::fromHsv(accent.hue(), 60, 250));
        p.drawPolygon(triangle);
        p.setPen(Ink);
        p.drawText(QRectF(base.x() - 30, base.y() + 2, 60, 14), Qt::AlignCenter,
                   QStringLiteral("5 cm"));
        // Square.
        const qreal sq = qMin(cell - 40, h - 10);
        // The drawn sizes follow the rectangle, not the lengths in the labels, so the shapes are
        // not to scale with one another.
        const QRectF square(r.left() + cell + (cell - sq) / 2, r.top() + 10, sq, sq);
        p.setPen(QPen(QColor(0xC0, 0x50, 0x20), 1.6));
        p.setBrush(QColor(0xFD, 0xE3, 0xD3));
        p.drawRect(square);
        p.setPen(Ink);
        p.drawText(QRectF(square.left(), square.bottom() + 2, sq, 14), Qt::AlignCenter,
                   QStringLiteral("4 cm"));
        // Rectangle.
        const QRectF rect(r.left() + 2 * cell + 10, r.top() + 10 + sq * 0.25, cell - 20, sq * 0.6);
        p.setPen(QPen(QColor(0x20, 0x90, 0x50), 1.6));
        p.setBrush(QColor(0xD8, 0xF2, 0xE0));
        p.drawRect(rect);
        p.setPen(Ink);
        p.drawText(QRectF(rect.left(), rect.bottom() + 2, rect.width(), 14), Qt::AlignCenter,
                   QStringLiteral("6 cm"));
        p.drawText(QRectF(rect.right() + 2, rect.top(), 30, rect.height()), Qt::AlignVCenter,
                   QStringLiteral("3 cm"));
        caption(p, r, QStringLiteral("Eşkenar üçgen, kare ve dikdörtgen"));
        break;
    }
    case Figure::Ruler: {
        const QRectF ruler(r.left() + 10, r.top() + 36, r.width() - 20, 40);
        p.setPen(QPen(QColor(0xA0, 0x80, 0x30), 1));
        p.setBrush(QColor(0xFA, 0xE7, 0xA8));
        p.drawRoundedRect(ruler, 3, 3);
        // One centimetre of the drawing is a twelfth of the ruler without its end margins. In a
        // row of 499 points that is 459 / 12 = 38.25 points, so the ruler is larger than life.
        const qreal cm = (ruler.width() - 20) / 12;
        p.setFont(font(7.5));
        // Both ends are included, which makes 121 marks. The mark length is chosen from the
        // largest step first: 30 gets the long mark and a number, 35 the middle one, 36 the short
        // one.
        for (int mm = 0; mm <= 120; ++mm) {
            const qreal x = ruler.left() + 10 + cm * mm / 10;
            const qreal len = mm % 10 == 0 ? 14 : mm % 5 == 0 ? 9 : 5;
            p.setPen(QPen(Ink, 0.6));
            p.drawLine(QPointF(x, ruler.top()), QPointF(x, ruler.top() + len));
            if (mm % 10 == 0) {
                p.drawText(QRectF(x - 10, ruler.top() + 15, 20, 12), Qt::AlignCenter,
                           QString::number(mm / 10));
            }
        }
        // A pencil lying along the ruler, 7,5 cm long.
        const qreal start = ruler.left() + 10;
        // Uses the same zero point and scale as the marks, so the pencil ends exactly halfway
        // between 7 and 8. The body stops 14 points earlier because the tip fills that last part.
        const qreal end = start + cm * 7.5;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x70, 0xD0));
        p.drawRect(QRectF(start, r.top() + 10, end - start - 14, 14));
        p.setBrush(QColor(0xF0, 0xC8, 0x90));
        QPolygonF tip;
        tip << QPointF(end - 14, r.top() + 10) << QPointF(end, r.top() + 17)
            << QPointF(end - 14, r.top() + 24);
        p.drawPolygon(tip);
        caption(p, r, QStringLiteral("Kalemin boyu 7,5 cm'dir."));
        break;
    }
    case Figure::AreaGrid: {
        // One size for both directions keeps the cells square. With 235 by 150 points the height
        // decides: 130 / 6 = 21.67 against 23.5 from the width.
        const qreal cell = qMin(r.width() / 10, (r.height() - 20) / 6);
        const QPointF origin(r.left() + (r.width() - 10 * cell) / 2, r.top());
        p.setPen(QPen(QColor(0xBB, 0xBB, 0xBB), 0.5));
        for (int i = 0; i <= 10; ++i) {
            p.drawLine(QPointF(origin.x() + i * cell, origin.y()),
                       QPointF(origin.x() + i * cell, origin.y() + 6 * cell));
        }
        for (int j = 0; j <= 6; ++j) {
            p.drawLine(QPointF(origin.x(), origin.y() + j * cell),
                       QPointF(origin.x() + 10 * cell, origin.y() + j * cell));
        }
        p.setPen(QPen(accent.darker(130), 1.8));
        // Drawn after the grid but slightly transparent, so the unit squares stay visible through
        // the rectangle and can be counted.
        p.setBrush(QColor::fromHsv(accent.hue(), 80, 245, 200));
        // Six cells wide and four high, placed from column 2 and row 1, which centres it in the
        // grid of 10 by 6. Its size must agree with the caption and with the exercise about a
        // rectangle of 4 by 6.
        p.drawRect(QRectF(origin.x() + 2 * cell, origin.y() + cell, 6 * cell, 4 * cell));
        caption(p, r, QStringLiteral("Her kare 1 cm²: 6 × 4 = 24 cm²"));
        break;
    }
    case Figure::BarChart: {
        // Several exercises use these values: the largest is 12, they add up to 43, and the last
        // two differ by 5. The final test page also relies on the 43 and the 12.
        const QList<QPair<QString, int>> bars = {{QStringLiteral("Elma"), 12},
                                                 {QStringLiteral("Armut"), 7},
                                                 {QStringLiteral("Muz"), 9},
                                                 {QStringLiteral("Çilek"), 10},
                                                 {QStringLiteral("Kiraz"), 5}};
        const QRectF plot(r.left() + 40, r.top() + 6, r.width() - 60, r.height() - 40);
        p.setPen(QPen(Ink, 1.2));
        p.drawLine(plot.bottomLeft(), plot.topLeft());
        p.drawLine(plot.bottomLeft(), plot.bottomRight());
        p.setFont(font(8));
        for (int v = 0; v <= 12; v += 2) {
            // Axis and bars share the fixed top value 12. On a plot 140 points high a value of 5
            // gives a bar of 58.3 points; a value above 12 would rise out of the plot, so the
            // scale and the loop limit must grow with the data.
            const qreal yy = plot.bottom() - plot.height() * v / 12;
            p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 0.5));
            p.drawLine(QPointF(plot.left(), yy), QPointF(plot.right(), yy));
            p.setPen(Ink);
            p.drawText(QRectF(plot.left() - 26, yy - 6, 22, 12), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(v));
        }
        const qreal slot = plot.width() / bars.size();
        for (int i = 0; i < bars.size(); ++i) {
            const qreal bh = plot.height() * bars.at(i).second / 12;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromHsv((i * 67 + accent.hue()) % 360, 150, 220));
            // The bar takes the middle 60 percent of its slot, leaving 20 percent free on each
            // side, while the name below may use the full slot width.
            p.drawRect(
                QRectF(plot.left() + slot * i + slot * 0.2, plot.bottom() - bh, slot * 0.6, bh));
            p.setPen(Ink);
            p.drawText(QRectF(plot.left() + slot * i, plot.bottom() + 2, slot, 14), Qt::AlignCenter,
                       bars.at(i).first);
        }
        caption(p, r, QStringLiteral("5-A sınıfının en sevdiği meyveler (öğrenci sayısı)"));
        break;
    }
    }
    p.restore();
}

// Gives the nested braces in the lessons a definite type and makes the link lists stand out.
// Exercises without links use plain empty braces instead.
QList<QPair<QString, QString>> links(std::initializer_list<QPair<QString, QString>> list)
{
    return QList<QPair<QString, QString>>(list);
}

// Link targets that several lessons share, kept in one place so that each is spelled the same
// everywhere. The code here only copies the text into the regions; it neither opens a target nor
// checks that it exists.
const QString FileDocument = QStringLiteral("medya/calisma-yapragi.pdf");
const QString FileText = QStringLiteral("okuma-metni.txt");
const QString FileImage = QStringLiteral("medya/çarpım-tablosu.png");
const QString FileAudio = QStringLiteral("medya/ses-kaydi.mp3");
const QString FileVideo = QStringLiteral("medya/deney-videosu.mp4");
const QString OnlineVideo = QStringLiteral("https://www.youtube.com/watch?v=M7lc1UVf-VE");
const QString WebPage = QStringLiteral("https://tr.wikipedia.org/wiki/Kesir");

// Drawing is stored as a function, so a lesson can be printed again on a later page with another
// composer. A body must therefore keep no state of its own between calls.
struct Lesson
{
    QString unit;
    QString title;
    QColor accent;
    std::function<void(PageComposer &, const BookPictures &)> body;
};

// The order of the list is the page order: entry 0 goes to the page after the cover. Lessons of
// one unit must stand next to each other, because the table of contents starts a new unit whenever
// the unit text changes from one entry to the next.
QList<Lesson> lessons()
{
    const QColor blue(0x1F, 0x6F, 0xB2);
    const QColor orange(0xD9, 0x6A, 0x16);
    const QColor green(0x2E, 0x8B, 0x57);
    const QColor purple(0x7B, 0x4F, 0xB0);
    const QString unit1 = QStringLiteral("1. ÜNİTE: DOĞAL SAYILAR");
    const QString unit2 = QStringLiteral("2. ÜNİTE: KESİRLER");
    const QString unit3 = QStringLiteral("3. ÜNİTE: GEOMETRİK ŞEKİLLER VE ÖLÇME");
    const QString unit4 = QStringLiteral("4. ÜNİTE: VERİ İŞLEME");

    QList<Lesson> all;
    all.append(
        {unit1, QStringLiteral("Milyonlu Sayılar"), blue,
         [](PageComposer &c, const BookPictures &pictures) {
             c.paragraph(
                 QStringLiteral("Günlük hayatta büyük sayılarla sık sık karşılaşırız. Bir ülkenin "
                                "nüfusu, bir şehirdeki araç sayısı ya da bir kütüphanedeki kitap "
                                "sayısı milyonlarla ifade edilebilir. Bu bölümde milyonlu sayıları "
                                "okumayı, yazmayı ve basamak değerlerini bulmayı öğreneceğiz."));
             c.textBeside(QStringLiteral(
                              "Bir doğal sayıyı okurken rakamlar sağdan sola doğru üçerli gruplara "
                              "ayrılır. Her grup bir bölük oluşturur: birler bölüğü, binler bölüğü "
                              "ve milyonlar bölüğü. Sayı, en soldaki bölükten başlanarak her "
                              "bölüğün adıyla birlikte okunur. Örneğin 45 263 718 sayısı \"kırk "
                              "beş milyon iki yüz altmış üç bin yedi yüz on sekiz\" diye okunur."),
                          Figure::PlaceValue, 120);
             // The callback captures the composer by reference, which is fine because
             // pictureBeside calls it at once and does not keep it.
             c.pictureBeside(pictures.city,
                             QStringLiteral("Şehrimizde yaklaşık 2 500 000 kişi yaşıyor."),
                             [&c](const QRectF &r) {
                                 c.infoBox(r, QStringLiteral("Biliyor musunuz?"),
                                           QStringLiteral("Bir milyon, bin tane binin toplamıdır: "
                                                          "1 000 × 1 000 = 1 000 000. Bir milyon "
                                                          "saniye yaklaşık 11,5 gün eder!"),
                                           true);
                             });
             // The first question asks about the digit 6 of the number in the place value table.
             // In the second, the question separates its lines with a newline for the painter,
             // while the settings answer uses a br tag because it is passed on as text and never
             // painted here.
             c.exercises(
                 {{QStringLiteral("45 263 718 sayısındaki 6 rakamının basamak değeri kaçtır?"),
                   QStringLiteral("Cevap: 60 000"), QStringLiteral("60 000"), 0,
                   links({{QStringLiteral("file"), FileDocument}}), 2},
                  {QStringLiteral("Aşağıdaki sayıları okunuşlarıyla yazınız.\na) 3 405 120\nb) 12 "
                                  "000 700"),
                   QString(),
                   QStringLiteral("a) Üç milyon dört yüz beş bin yüz yirmi<br>b) On iki milyon "
                                  "yedi yüz"),
                   1,
                   links({{QStringLiteral("image"), FileImage},
                          {QStringLiteral("audio"), FileAudio}}),
                   2}});
         }});
    all.append(
        {unit1, QStringLiteral("Doğal Sayılarla İşlemler"), blue,
         [](PageComposer &c, const BookPictures &) {
             c.textBeside(
                 QStringLiteral("Toplama ve çıkarma işlemlerini yaparken basamakları alt alta "
                                "gelecek şekilde yazarız. İşleme birler basamağından başlarız. Bir "
                                "basamaktaki toplam 9'u geçerse bir üst basamağa elde aktarırız; "
                                "çıkarmada ise gerektiğinde bir üst basamaktan onluk bozarız."),
                 Figure::Operations, 110);
             // A single box with area 2, so the row is moved down to leave space for the buttons
             // above it.
             c.exercises({{QStringLiteral("Bir okulun kütüphanesinde 12 450 kitap vardır. Okula 3 "
                                          "275 kitap bağışlanmış, 1 120 eski kitap ise "
                                          "ayrılmıştır. Kütüphanede kaç kitap kalmıştır?"),
                           QStringLiteral("Cevap: 14 605 kitap"), QStringLiteral("14 605 kitap"), 2,
                           links({{QStringLiteral("youtube"), OnlineVideo},
                                  {QStringLiteral("url"),
                                   QStringLiteral("https://tr.wikipedia.org/wiki/Toplama")}}),
                           2}});
             c.exercises({{QStringLiteral("486 × 25 işleminin sonucunu bulunuz."),
                           QString(),
                           QStringLiteral("12 150"),
                           0,
                           {},
                           2},
                          {QStringLiteral("7 200 ÷ 48 işleminin sonucu kaçtır?"), QString(),
                           QStringLiteral("150"), 1,
                           links({{QStringLiteral("file"), FileText},
                                  {QStringLiteral("video"), FileVideo}}),
                           2}});
             c.infoRow(QStringLiteral("Hatırlayalım"),
                       QStringLiteral("Çarpma işleminde çarpanların yerleri değiştiğinde sonuç "
                                      "değişmez: 25 × 486 = 486 × 25. Bölme işleminde ise bölünen, "
                                      "bölen ile bölümün çarpımına kalanın eklenmesiyle bulunur."),
                       false);
             // Solves the library exercise further up the page, so it has to change together with
             // the numbers and both answers there.
             c.coveredSolution(
                 QStringLiteral("Çözüm: 12 450 + 3 275 = 15 725; 15 725 − 1 120 = 14 605"));
         }});
    all.append(
        {unit2, QStringLiteral("Kesirler"), orange,
         [](PageComposer &c, const BookPictures &pictures) {
             c.paragraph(QStringLiteral(
                 "Bir bütünün eş parçalarından her birine birim kesir denir. Bir pastayı dört eş "
                 "parçaya böldüğümüzde her parça pastanın dörtte biridir ve 1/4 biçiminde yazılır. "
                 "Kesir çizgisinin üstündeki sayıya pay, altındaki sayıya payda denir."));
             c.figureRow(Figure::Pies, 130);
             c.pictureBeside(
                 pictures.fruit, QStringLiteral("Masadaki meyvelerin 3/8'i elmadır."),
                 [&c](const QRectF &r) {
                     // The returned height is ignored: the row advances by the picture's height of
                     // 150, so this text has to stay within that.
                     c.paragraphAt(
                         QStringLiteral("Payı paydasından küçük olan kesirlere basit kesir denir. "
                                        "Payı paydasına eşit ya da paydasından büyük olan kesirler "
                                        "bileşik kesirdir. Bileşik kesirler tam sayılı kesir "
                                        "olarak da yazılabilir: 7/4 = 1 tam 3/4."),
                         r.left(), r.top(), r.width());
                 });
             c.exercises({{QStringLiteral("Bir pizza 8 eş dilime ayrılmıştır. Ali 3 dilim yedi. "
                                          "Ali pizzanın kaçta kaçını yemiştir?"),
                           QStringLiteral("Cevap: 3/8"), QStringLiteral("3/8"), 0,
                           links({{QStringLiteral("url"), WebPage}}), 1},
                          {QStringLiteral("9/4 kesrini tam sayılı kesir olarak yazınız."),
                           QStringLiteral("Cevap: 2 tam 1/4"),
                           QStringLiteral("2 tam 1/4"),
                           1,
                           {},
                           1}});
         }});
    all.append({unit2, QStringLiteral("Kesirlerle İşlemler"), orange,
                [](PageComposer &c, const BookPictures &) {
                    c.paragraph(QStringLiteral(
                        "Paydaları eşit kesirler toplanırken ya da çıkarılırken paylar toplanır ya "
                        "da çıkarılır, payda aynen yazılır. Sayı doğrusu üzerinde kesirlerle "
                        "toplama işlemini adım adım gösterebiliriz."));
                    c.figureRow(Figure::NumberLine, 110);
                    c.exercises({{QStringLiteral("Ayşe kitabının 3/10'unu pazartesi, 4/10'unu salı "
                                                 "okudu. Kitabın kaçta kaçını okumuştur?"),
                                  QStringLiteral("Cevap: 7/10"), QStringLiteral("7/10"), 2,
                                  links({{QStringLiteral("image"), FileImage}}), 2}});
                    // Neither box prints its answer, so the row adds no curtains, while both
                    // questions still have an answer key.
                    c.exercises({{QStringLiteral("2/7 + 3/7 işleminin sonucu kaçtır?"),
                                  QString(),
                                  QStringLiteral("5/7"),
                                  0,
                                  {},
                                  1},
                                 {QStringLiteral("5/6 − 1/6 işleminin sonucu kaçtır?"), QString(),
                                  QStringLiteral("4/6"), 1,
                                  links({{QStringLiteral("audio"), FileAudio}}), 1}});
                    c.infoRow(QStringLiteral("Dikkat!"),
                              QStringLiteral("Paydaları farklı kesirleri toplamadan önce "
                                             "paydalarını eşitlemeliyiz."),
                              false, 56);
                }});
    all.append(
        {unit2, QStringLiteral("Ondalık Gösterim"), orange,
         [](PageComposer &c, const BookPictures &) {
             // The text quotes the 35 shaded squares, a number that is fixed inside the figure
             // itself.
             c.textBeside(
                 QStringLiteral(
                     "Paydası 10, 100 ya da 1000 olan kesirler ondalık gösterimle yazılabilir. "
                     "Ondalık gösterimde tam kısım ile ondalık kısım arasına virgül konur. Yandaki "
                     "yüzlük tabloda 100 eş karenin 35'i boyanmıştır; boyalı kısım 35/100 ya da "
                     "0,35 ile gösterilir ve \"sıfır tam yüzde otuz beş\" diye okunur."),
                 Figure::HundredGrid, 170);
             c.exercises({{QStringLiteral("Yüzde otuz beşi ondalık gösterimle yazınız."),
                           QStringLiteral("Cevap: 0,35"),
                           QStringLiteral("0,35"),
                           0,
                           {},
                           1},
                          {QStringLiteral("2,5 + 1,25 işleminin sonucu kaçtır?"),
                           QStringLiteral("Cevap: 3,75"), QStringLiteral("3,75"), 1,
                           links({{QStringLiteral("video"), FileVideo}}), 1}});
             c.exercises({{QStringLiteral("Bir şişede 1,5 litre su vardır. Selin bu suyun 0,75 "
                                          "litresini içti. Şişede kaç litre su kalmıştır?"),
                           QString(), QStringLiteral("0,75 litre"), 2,
                           links({{QStringLiteral("youtube"), OnlineVideo}}), 2}});
         }});
    all.append(
        {unit2, QStringLiteral("Yüzdeler"), orange,
         [](PageComposer &c, const BookPictures &pictures) {
             c.textBeside(QStringLiteral("Paydası 100 olan kesirler yüzde sembolü (%) ile de "
                                         "gösterilebilir. 40/100 kesri %40 biçiminde yazılır ve "
                                         "\"yüzde kırk\" diye okunur. Bir bütünün yüzdesini bulmak "
                                         "için bütünü 100 eş parçaya böldüğümüzü düşünürüz."),
                          Figure::PercentGrid, 160);
             // The lower height of 120 saves 30 points on this page and still leaves the info box
             // 82 points for its text.
             c.pictureBeside(
                 pictures.city, QStringLiteral("Okul bahçesinin %40'ı yeşil alandır."),
                 [&c](const QRectF &r) {
                     c.infoBox(r, QStringLiteral("Günlük hayatta yüzdeler"),
                               QStringLiteral(
                                   "Mağazalardaki indirimler, hava durumundaki yağış olasılığı ve "
                                   "telefonumuzun şarj göstergesi yüzdelerle ifade edilir."),
                               true);
                 },
                 120);
             c.exercises({{QStringLiteral("Bir sınıftaki 25 öğrencinin %40'ı gözlüklüdür. Bu "
                                          "sınıfta kaç öğrenci gözlüklüdür?"),
                           QStringLiteral("Cevap: 10 öğrenci"), QStringLiteral("10 öğrenci"), 2,
                           links({{QStringLiteral("file"), FileDocument}}), 2}});
         }});
    all.append(
        {unit3, QStringLiteral("Üçgenler ve Dörtgenler"), green,
         [](PageComposer &c, const BookPictures &) {
             c.paragraph(QStringLiteral(
                 "Üç kenarı ve üç köşesi olan kapalı şekillere üçgen, dört kenarı ve dört köşesi "
                 "olan kapalı şekillere dörtgen denir. Üç kenarının uzunluğu eşit olan üçgene "
                 "eşkenar üçgen, dört kenarı eşit ve açıları dik olan dörtgene kare denir."));
             c.figureRow(Figure::Shapes, 150);
             // The questions take up the side lengths shown in the figure above: 5 cm for the
             // triangle and 4 cm for the square, hence 4 × 4 = 16 cm.
             c.exercises({{QStringLiteral("Kenar uzunlukları 5 cm, 5 cm ve 5 cm olan üçgene ne ad "
                                          "verilir?"),
                           QStringLiteral("Cevap: Eşkenar üçgen"), QStringLiteral("Eşkenar üçgen"),
                           0, links({{QStringLiteral("image"), FileImage}}), 1},
                          {QStringLiteral("Bir kenarı 4 cm olan karenin çevresi kaç cm'dir?"),
                           QStringLiteral("Cevap: 16 cm"),
                           QStringLiteral("16 cm"),
                           1,
                           {},
                           1}});
             c.exercises({{QStringLiteral("Kısa kenarı 3 cm, uzun kenarı 6 cm olan dikdörtgenin "
                                          "çevresini bulunuz."),
                           QString(),
                           QStringLiteral("18 cm"),
                           2,
                           {},
                           2}});
         }});
    all.append({unit3, QStringLiteral("Uzunluk Ölçme"), green,
                [](PageComposer &c, const BookPictures &pictures) {
                    c.paragraph(QStringLiteral(
                        "Uzunlukları ölçmek için metre ve onun as katlarını kullanırız. 1 metre "
                        "100 santimetreye, 1 santimetre de 10 milimetreye eşittir. Cetvelle ölçüm "
                        "yaparken ölçülecek cismin bir ucunu cetvelin sıfır çizgisine getiririz."));
                    c.figureRow(Figure::Ruler, 100);
                    // Here a figure stands beside the picture instead of text. The height of 120
                    // is above the 104 points that the written calculations need to keep clear of
                    // their caption.
                    c.pictureBeside(
                        pictures.fruit, QStringLiteral("Masanın boyu 120 cm'dir."),
                        [&c](const QRectF &r) { c.drawFigure(Figure::Operations, r); }, 120);
                    c.exercises({{QStringLiteral("3 m 45 cm kaç santimetredir?"),
                                  QStringLiteral("Cevap: 345 cm"), QStringLiteral("345 cm"), 0,
                                  links({{QStringLiteral("url"), WebPage}}), 1},
                                 {QStringLiteral("82 mm kaç santimetre kaç milimetredir?"),
                                  QStringLiteral("Cevap: 8 cm 2 mm"),
                                  QStringLiteral("8 cm 2 mm"),
                                  1,
                                  {},
                                  1}});
                }});
    all.append(
        {unit3, QStringLiteral("Alan Ölçme"), green, [](PageComposer &c, const BookPictures &) {
             c.textBeside(QStringLiteral("Bir yüzeyin büyüklüğüne alan denir. Kareli zemin üzerine "
                                         "çizilen bir dikdörtgenin alanını, içindeki birim "
                                         "kareleri sayarak buluruz. Dikdörtgenin alanı, kısa kenar "
                                         "uzunluğu ile uzun kenar uzunluğunun çarpımına eşittir."),
                          Figure::AreaGrid, 150);
             c.exercises({{QStringLiteral("Kısa kenarı 4 cm, uzun kenarı 6 cm olan dikdörtgenin "
                                          "alanı kaç santimetrekaredir?"),
                           QStringLiteral("Cevap: 24 cm²"), QStringLiteral("24 cm²"), 2,
                           links({{QStringLiteral("video"), FileVideo}}), 2}});
             c.exercises(
                 {{QStringLiteral("Alanı 36 cm² olan karenin bir kenarı kaç cm'dir?"),
                   QString(),
                   QStringLiteral("6 cm"),
                   0,
                   {},
                   1},
                  {QStringLiteral("Bir odanın tabanı 5 m'ye 4 m'dir. Tabanın alanı kaç m²'dir?"),
                   QString(), QStringLiteral("20 m²"), 1,
                   links({{QStringLiteral("file"), FileText}}), 1}});
         }});
    all.append(
        {unit4, QStringLiteral("Veri Toplama ve Değerlendirme"), purple,
         [](PageComposer &c, const BookPictures &) {
             c.paragraph(QStringLiteral(
                 "Bir konu hakkında bilgi edinmek için sorular sorarak veri toplarız. Topladığımız "
                 "verileri sıklık tablosu ya da sütun grafiği ile düzenleyerek daha kolay "
                 "yorumlarız. 5-A sınıfındaki öğrencilere en sevdikleri meyve sorulmuş ve cevaplar "
                 "aşağıdaki grafikte gösterilmiştir."));
             c.figureRow(Figure::BarChart, 180);
             // Both answers come straight from the bar chart: the tallest bar, and the total 12 +
             // 7 + 9 + 10 + 5 = 43.
             c.exercises(
                 {{QStringLiteral("Grafiğe göre en çok sevilen meyve hangisidir?"),
                   QStringLiteral("Cevap: Elma"),
                   QStringLiteral("Elma"),
                   0,
                   {},
                   1},
                  {QStringLiteral("Sınıfta kaç öğrenci vardır?"), QStringLiteral("Cevap: 43"),
                   QStringLiteral("43"), 1, links({{QStringLiteral("audio"), FileAudio}}), 1}});
             c.exercises({{QStringLiteral("Çileği seven öğrenci sayısı kirazı seven öğrenci "
                                          "sayısından kaç fazladır?"),
                           QStringLiteral("Cevap: 5"), QStringLiteral("5"), 2,
                           links({{QStringLiteral("url"),
                                   QStringLiteral("https://tr.wikipedia.org/wiki/Sütun_grafiği")}}),
                           1}});
         }});
    all.append(
        {unit4, QStringLiteral("Ünite Değerlendirme"), purple,
         [](PageComposer &c, const BookPictures &) {
             c.paragraph(QStringLiteral(
                 "Aşağıdaki soruları cevaplayınız. Her sorunun yalnızca bir doğru cevabı vardır."));
             // Multiple choice needs no writing space, so the number of answer lines is 0, and the
             // key holds just the letter. The question numbers are typed into the texts; they
             // agree with the numbers in the tabs only as long as the order of the boxes on this
             // page stays the same.
             c.exercises({{QStringLiteral("1. 7 050 300 sayısında 5 rakamının basamak değeri "
                                          "kaçtır?\nA) 500   B) 50 000   C) 5 000   D) 500 000"),
                           QString(),
                           QStringLiteral("B"),
                           0,
                           {},
                           0},
                          {QStringLiteral("2. Hangisi 3/4 kesrine eşittir?\nA) 6/10   B) 9/16   C) "
                                          "6/8   D) 3/8"),
                           QString(),
                           QStringLiteral("C"),
                           1,
                           {},
                           0}});
             c.exercises({{QStringLiteral("3. Bir kenarı 9 cm olan karenin alanı kaç cm²'dir?\nA) "
                                          "81   B) 36   C) 18   D) 72"),
                           QString(),
                           QStringLiteral("A"),
                           0,
                           {},
                           0},
                          {QStringLiteral("4. 0,6 + 0,25 işleminin sonucu hangisidir?\nA) 0,31   "
                                          "B) 0,65   C) 8,5   D) 0,85"),
                           QString(), QStringLiteral("D"), 1,
                           links({{QStringLiteral("youtube"), OnlineVideo}}), 0}});
             c.exercises({{QStringLiteral("5. 5-A sınıfındaki 43 öğrencinin 12'si elmayı "
                                          "seçmiştir. Elmayı seçmeyen öğrenci sayısı kaçtır?"),
                           QStringLiteral("Cevap: 31"),
                           QStringLiteral("31"),
                           2,
                           {},
                           2}});
         }});
    return all;
}

// Paints from back to front: background, scattered signs, shapes, titles, picture, price. All
// positions are fixed, so no composer is involved, and the only region it records is the cover
// over the price.
void drawCover(QPainter &p, PageRegions &regions, const BookPictures &pictures)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The cover is printed to the edge of the paper.
    QLinearGradient sky(0, 0, 0, PageHeight);
    sky.setColorAt(0, QColor(0x12, 0x4E, 0x8C));
    sky.setColorAt(1, QColor(0x2F, 0x8F, 0xCF));
    // Goes 2 points past the paper on every side, so that rounding cannot leave a white edge.
    p.fillRect(QRectF(-2, -2, PageWidth + 4, PageHeight + 4), sky);

    // Scattered digits and shapes.
    p.setFont(font(40, true));
    const QStringList signs = {QStringLiteral("7"),   QStringLiteral("+"),  QStringLiteral("%"),
                               QStringLiteral("3/4"), QStringLiteral("×"),  QStringLiteral("9"),
                               QStringLiteral("÷"),   QStringLiteral("0,5")};
    // Runs parallel to the list of signs: entry i is the left end of the baseline of sign i. A new
    // sign needs a position here too, since the loop below runs over the signs.
    const QList<QPointF> places = {{44, 110},  {250, 120}, {500, 300}, {36, 420},
                                   {510, 520}, {40, 680},  {300, 700}, {190, 160}};
    for (int i = 0; i < signs.size(); ++i) {
        // The opacity steps through 40, 60 and 80 out of 255, so the signs stay faint behind the
        // titles.
        p.setPen(QColor(255, 255, 255, 40 + (i % 3) * 20));
        p.drawText(places.at(i), signs.at(i));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xC8, 0x3D));
    p.drawEllipse(QPointF(470, 150), 46, 46);
    p.setBrush(QColor(0xF2, 0x6B, 0x3A));
    QPolygonF triangle;
    triangle << QPointF(60, 180) << QPointF(140, 180) << QPointF(100, 110);
    p.drawPolygon(triangle);

    p.setPen(Qt::white);
    p.setFont(font(52, true));
    p.drawText(QRectF(0, 200, PageWidth, 70), Qt::AlignCenter, QStringLiteral("MATEMATİK"));
    p.setFont(font(28, true));
    p.drawText(QRectF(0, 270, PageWidth, 44), Qt::AlignCenter, QStringLiteral("5. SINIF"));
    p.setFont(font(13));
    p.drawText(QRectF(0, 316, PageWidth, 24), Qt::AlignCenter,
               QStringLiteral("Ortaokul Ders Kitabı • Örnek Baskı"));

    const QRectF frame(PageWidth / 2 - 190, 370, 380, 260);
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 12, 12);
    p.drawImage(frame.adjusted(8, 8, -8, -8), pictures.city);

    // Price and barcode, covered for good in the book folder.
    const QRectF price(PageWidth - 210, PageHeight - 110, 160, 66);
    p.setPen(QPen(Qt::black, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(price);
    p.setPen(Qt::black);
    p.setFont(font(8));
    p.drawText(price.adjusted(6, 4, -6, 0), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Satış fiyatı: 45,00 TL"));
    for (int i = 0; i < 46; ++i) {
        // Gives the widths 0.6, 1.6 and 2.6 in turn. Bars start every 3.1 points, so even the
        // widest leaves a gap of 0.5. The pattern only looks like a barcode and encodes nothing;
        // the last bar ends about 148 points into the 160 point box.
        const qreal w = (i * 7 % 3) + 0.6;
        p.fillRect(QRectF(price.left() + 8 + i * 3.1, price.top() + 20, w, 36), Qt::black);
    }
    regions.covers.append(price.adjusted(-3, -3, 3, 3));

    p.setPen(Qt::white);
    p.setFont(font(10));
    p.drawText(QRectF(48, PageHeight - 70, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Bu kitap örnek olarak hazırlanmıştır."));
    // Puts back the painter's earlier state, including antialiasing, before the first lesson page
    // is drawn.
    p.restore();
}

} // namespace

// Returns false and fills error when the file cannot be opened, a page cannot be added, a lesson
// is too long or the end fails. Both pointers must be valid, and pageCount must be at least 1 and
// includes the cover. After a failure the layout may be partly filled and nothing here removes
// what was already written, so use the results only when it returns true.
bool writeBookPages(const QString &path, int pageCount, bool rasterHeavy, BookLayout *layout,
                    QString *error)
{
    // Declared before the painter so that it is destroyed after it; on an early return the painter
    // still needs its device while it closes.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With margins of zero the painter's origin is the corner of the paper, as the fixed positions
    // and the recorded regions assume. Page setup has to be finished before the painter begins, or
    // the first page would not have it.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("makesamplebook"));
    writer.setTitle(QStringLiteral("Matematik 5. Sınıf"));

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("cannot write the PDF %1").arg(path);
        return false;
    }
    // Made once and shared by all pages, since repeated lessons use the same pictures again.
    const BookPictures pictures = BookPictures::make(rasterHeavy);
    const QList<Lesson> all = lessons();
    // Cleared only after the painter has started, so a file that cannot be opened leaves the
    // caller's layout as it was.
    layout->pages.clear();
    layout->toc.clear();
    // The contents of the printed lessons. A book shorter than the lessons keeps every entry, the
    // later ones pointing at its last page, so that even a small book has two pages of tiles.
    layout->toc.append({0, QStringLiteral("Kapak")});
    QString lastUnit;
    for (int i = 0; i < all.size(); ++i) {
        // Page numbers in the contents are indexes from 0. In a book of 5 pages the first four
        // lessons get 1 to 4, and all later ones stay at 4.
        const int page = qMin(i + 1, pageCount - 1);
        if (all.at(i).unit != lastUnit) {
            // The unit heading points to the page of its first lesson and precedes that lesson's
            // own entry, so both carry the same page.
            layout->toc.append({page, all.at(i).unit});
            lastUnit = all.at(i).unit;
        }
        layout->toc.append({page, all.at(i).title});
    }

    for (int page = 0; page < pageCount; ++page) {
        // Starting the painter already opens the first page; asking for a new one at index 0 would
        // leave an empty sheet before the cover.
        if (page > 0 && !writer.newPage()) {
            *error = QStringLiteral("cannot add page %1 to the PDF").arg(page + 1);
            return false;
        }
        PageRegions regions;
        if (page == 0) {
            drawCover(painter, regions, pictures);
        } else {
            // The first pages hold the lessons in order; later pages repeat them as extra practice.
            const int base = all.size();
            const bool repeat = page > base;
            // Repeats skip the first two lessons and cycle through the rest. With 11 lessons, page
            // 12 gives 0 % 9 + 2 = 2, the third lesson; page 20 gives the last one and page 21
            // starts over at the third. The list must hold more than two lessons, because the
            // divisor is its length less 2.
            const Lesson &lesson = all.at(repeat ? (page - base - 1) % (base - 2) + 2 : page - 1);
            const QString title =
                repeat ? QStringLiteral("Ek Alıştırmalar: %1").arg(lesson.title) : lesson.title;
            // The picture has to be painted before the composer draws anything, as it covers the
            // whole paper. Only the first lesson page gets it, so its cost in the file occurs
            // once.
            if (page == 1 && rasterHeavy) {
                // A scanned page: one picture over the whole paper, the lesson printed over it.
                painter.drawImage(QRectF(0, 0, PageWidth, PageHeight), pictures.fullPage);
            }
            // A new composer for every page resets the cursor and the exercise numbers and ties
            // the recorded regions to this page.
            PageComposer composer(painter, regions, page, lesson.accent);
            composer.header(lesson.unit);
            composer.title(title);
            lesson.body(composer, pictures);
            composer.notes();
            composer.footer();
            // Checked after everything is drawn, because heights depend on how the text wraps and
            // are known only then. A lesson that is too long thus stops the whole book instead of
            // running silently into the footer.
            if (composer.overflows()) {
                *error = QStringLiteral("page %1 does not fit on the paper").arg(page + 1);
                return false;
            }
            // Only the first page of each cycle of repeats gets an entry, with 11 lessons the
            // pages 12, 21, 30 and so on. The other repeated pages stay out of the contents, which
            // keeps the list short in a long book.
            if (repeat && (page - base - 1) % (base - 2) == 0) {
                layout->toc.append({page, title});
            }
        }
        // Appended for every page, even one without regions, so that the position in this list is
        // always the page index used in the contents.
        layout->pages.append(regions);
    }
    // Ending explicitly, rather than leaving it to the destructor, is what allows a failure at
    // this last step to be reported.
    if (!painter.end()) {
        *error = QStringLiteral("cannot finish the PDF %1").arg(path);
        return false;
    }
    return true;
}
