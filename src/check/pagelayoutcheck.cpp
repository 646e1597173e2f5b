/*
 * Finds layout problems that no single value shows: buttons under covers or curtains, buttons off
 * the page, question regions that overlap, and slides that jump back in the book. checkGroup()
 * runs the first three for one page group; checkOrder() compares slides across groups and needs
 * check->book.groups to be filled in. Button positions are worked out for the page at zoom 1 and
 * ScreenDpi, through PageGroup's scaling and BookContentLoader's placement. Findings go to the
 * BookCheck given to the constructor, which has to outlive this object.
 */
#include "check/pagelayoutcheck.h"

#include "annotation/mediakind.h"
#include "annotation/pagegroup.h"
#include "check/bookcheck.h"
#include "check/checkedbook.h"
#include "content/bookcontentloader.h"

#include <QHash>

namespace {

// Rectangle comparisons allowed per group: a real page holds a few dozen regions, a hostile file
// may hold a hundred thousand, and that must not hang the checker.
constexpr qint64 WorkPerGroup = 20000000;
// A region is compared with at most this many regions before it in its array.
constexpr int OverlapWindow = 1000;

QString rectText(const QRectF &r)
{
    return QStringLiteral("(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString buttonName(const CheckedQuestion &question, int button)
{
    if (button == 0) {
        return QStringLiteral("büyüteç");
    }
    // Indexed by the media kind, so the order has to follow Media's numbering. A kind added there
    // without a name here would leave a null entry, and the button's name would come out empty.
    static const char *const media[Media::Count] = {
        "dosya", "resim", "ses", "video", "çevrim içi video", "web adresi"};
    // Button 0 is the magnifier, so button b stands for chain entry b - 1: button 2 takes
    // chain[1].
    const int kind = question.chain.value(button - 1, CheckedQuestion::AnswerTick);
    if (kind >= 0 && kind < Media::Count) {
        return QString::fromUtf8(media[kind]);
    }
    return QStringLiteral("cevap");
}

double area(const QRectF &r)
{
    // isValid() is false for a zero or negative side, so an empty or inverted rectangle counts as
    // 0, where two negative sides would multiply to a positive area.
    return r.isValid() ? r.width() * r.height() : 0.0;
}

} // namespace

PageLayoutCheck::PageLayoutCheck(BookCheck *check) : check(check)
{
}

QRectF PageLayoutCheck::onPage(const CheckedGroup &group, const QRectF &region)
{
    return PageGroup::scale(1.0, int(ScreenDpi), int(ScreenDpi), group.zoomFactor, group.dpiX,
                            group.dpiY)
        .rect(region);
}

QVector<QRectF> PageLayoutCheck::buttonRects(const CheckedGroup &group,
                                             const CheckedQuestion &question)
{
    const QRectF region = onPage(group, question.region.rect);
    const QSizeF size(BookContentLoader::ButtonSize, BookContentLoader::ButtonSize);
    QVector<QRectF> rects;
    for (int i = 0; i < question.buttons; ++i) {
        rects.append(QRectF(BookContentLoader::buttonPos(question.area, region, i), size));
    }
    return rects;
}

void PageLayoutCheck::checkGroup(const CheckedGroup &group, const QSizeF &pagePoints)
{
    checkCovers(group);
    checkButtonsOnPage(group, pagePoints);
    checkOverlaps(group);
}

void PageLayoutCheck::checkCovers(const CheckedGroup &group)
{
    // Worked out once for the group and indexed like group.questions, so the covers and curtains
    // can share them.
    QVector<QVector<QRectF>> buttons;
    for (const CheckedQuestion &question : group.questions) {
        buttons.append(buttonRects(group, question));
    }
    // Covers and curtains draw on one budget: 10000 regions over 1000 questions with 2 buttons use
    // up all 20000000. Regions after that are passed over without a finding.
    qint64 work = 0;
    // Covers and curtains are added after the buttons, with the same z value: they lie above
    // them. A closed curtain hides a button, and an open one still takes every press on it.
    for (int kind = 0; kind < 2; ++kind) {
        const bool cover = kind == 0;
        for (const CheckedRegion &region : cover ? group.covers : group.curtains) {
            QRectF over = onPage(group, region.rect);
            if (!cover) {
                // The curtain's handle stands just left of the region it covers.
                over.setLeft(over.left() - BookContentLoader::ButtonSize);
            }
            // One finding per curtain or cover, naming the first question it lies over and
            // counting the others, so a file of thousands of them gives thousands of lines at most.
            int first = -1;
            int firstButton = -1;
            int others = 0;
            for (int q = 0; q < group.questions.size() && work < WorkPerGroup; ++q) {
                const QVector<QRectF> &rects = buttons.at(q);
                work += rects.size();
                for (int b = 0; b < rects.size(); ++b) {
                    if (!over.intersects(rects.at(b))) {
                        continue;
                    }
                    if (first < 0) {
                        first = q;
                        firstButton = b;
                    } else {
                        ++others;
                    }
                    // One hit per question is enough, so others counts questions and not buttons:
                    // hits on questions 2, 5 and 7 name question 2 and count 2 more.
                    break;
                }
            }
            if (first < 0) {
                continue;
            }
            const CheckedQuestion &question = group.questions.at(first);
            const QString more = others > 0
                                     ? QStringLiteral(" (ve %1 sorunun düğmeleri daha)").arg(others)
                                     : QString();
            if (cover) {
                // A permanent cover hides the button for good, so this is an error; a curtain can
                // be opened and gives a warning.
                check->add(Finding::Error, QStringLiteral("cover-over-button"), group.name,
                           region.entry, QLatin1String(BookKey::Rect),
                           QStringLiteral("Kalıcı örtü %1, %2 sorusunun (index %3) bir "
                                          "düğmesinin üstünde%4: düğme beyaz örtünün altında "
                                          "görünmez.")
                               .arg(rectText(region.rect), question.region.entry)
                               .arg(question.index)
                               .arg(more));
            } else {
                check->add(Finding::Warning, QStringLiteral("curtain-over-button"), group.name,
                           region.entry, QLatin1String(BookKey::Rect),
                           QStringLiteral("Perde %1, %2 sorusunun (index %3) %4 düğmesinin "
                                          "üstünde%5: perde kapalıyken düğme görünmez, açıkken de "
                                          "dokunuşları perde aldığı için düğmeye basılamaz. "
                                          "Perdeyi ya da sorunun area değerini değiştirin.")
                               .arg(rectText(region.rect), question.region.entry)
                               .arg(question.index)
                               .arg(buttonName(question, firstButton), more));
            }
        }
    }
}

void PageLayoutCheck::checkButtonsOnPage(const CheckedGroup &group, const QSizeF &pagePoints)
{
    if (group.page < 0 || pagePoints.isEmpty()) {
        return;
    }
    // Page sizes come in points, 72 to the inch: a width of 720 points would be 960 pixels at 96
    // dpi.
    const QRectF page(0, 0, pagePoints.width() * ScreenDpi / 72.0,
                      pagePoints.height() * ScreenDpi / 72.0);
    for (const CheckedQuestion &question : group.questions) {
        // Starts as a null rectangle, which leaves no trace when united with another, so the
        // page's corner at 0, 0 is not drawn in.
        QRectF all;
        for (const QRectF &rect : buttonRects(group, question)) {
            all |= rect;
        }
        // Buttons that end exactly on the page's edge are still inside, and the edge tests below
        // agree with that. A button off a corner names two edges, such as "sol, üst".
        if (page.contains(all)) {
            continue;
        }
        QStringList edges;
        if (all.left() < page.left()) {
            edges.append(QStringLiteral("sol"));
        }
        if (all.right() > page.right()) {
            edges.append(QStringLiteral("sağ"));
        }
        if (all.top() < page.top()) {
            edges.append(QStringLiteral("üst"));
        }
        if (all.bottom() > page.bottom()) {
            edges.append(QStringLiteral("alt"));
        }
        check->add(Finding::Warning, QStringLiteral("buttons-outside"), group.name,
                   question.region.entry, QLatin1String(BookKey::Area),
                   QStringLiteral("Sorunun (index %1) düğmeleri sayfanın %2 kenarından taşıyor: "
                                  "ekranda kesik görünür ya da hiç görünmez. Bölgeyi ya da area "
                                  "değerini değiştirin (0 solunda, 1 sağında, 2 üstünde).")
                       .arg(question.index)
                       .arg(edges.join(QLatin1String(", "))));
    }
}

void PageLayoutCheck::checkOverlaps(const CheckedGroup &group)
{
    const QList<CheckedQuestion> &questions = group.questions;
    for (int j = 1; j < questions.size(); ++j) {
        // normalized() turns a rectangle with a negative width or height round so that it has an
        // area. No scaling is needed, since both regions belong to one group and only the ratio of
        // areas counts.
        const QRectF b = questions.at(j).region.rect.normalized();
        // For j = 1500 the search starts at 500, so n questions cost at most 1000 × n comparisons.
        for (int i = qMax(0, j - OverlapWindow); i < j; ++i) {
            const QRectF a = questions.at(i).region.rect.normalized();
            const double smaller = qMin(area(a), area(b));
            // More than half of the smaller region has to be shared, so a small region inside a
            // large one counts. Two 100 × 100 regions shifted sideways by 50 share 5000, exactly
            // half, and pass; shifted by 49 they share 5100 and are reported.
            if (smaller <= 0 || area(a & b) <= smaller / 2) {
                continue;
            }
            check->add(Finding::Warning, QStringLiteral("question-overlap"), group.name,
                       questions.at(j).region.entry, QLatin1String(BookKey::Rect),
                       QStringLiteral("Soru bölgesi %1, %2 sorusunun (index %3) bölgesiyle büyük "
                                      "ölçüde örtüşüyor: iki sorunun düğmeleri ve slaytları aynı "
                                      "yeri gösterir. Bölgeleri ayrı ölçün.")
                           .arg(rectText(questions.at(j).region.rect), questions.at(i).region.entry)
                           .arg(questions.at(i).index));
            // A question gets one finding at most, naming the earliest match in the window.
            break;
        }
    }
}

void PageLayoutCheck::checkOrder(const QVector<QuestionSlides::Entry> &slides)
{
    QHash<QString, int> pages;
    for (const CheckedGroup &group : check->book.groups) {
        pages.insert(group.name, group.page);
    }
    for (int k = 1; k < slides.size(); ++k) {
        const QuestionSlides::Entry &before = slides.at(k - 1);
        const QuestionSlides::Entry &slide = slides.at(k);
        const int pageBefore = pages.value(before.group, -1);
        const int page = pages.value(slide.group, -1);
        // Only direct neighbours are compared: pages 3, 5, 4, 6 give one finding, at 4. A slide
        // whose page is unknown (-1) is compared with neither neighbour, so 5, unknown, 4 gives
        // none.
        if (page < 0 || pageBefore < 0 || page >= pageBefore) {
            continue;
        }
        check->add(Finding::Warning, QStringLiteral("index-order"), slide.group,
                   BookCheck::entryName(QLatin1String(BookKey::QuestionItem), slide.entry),
                   QLatin1String(BookKey::Index),
                   QStringLiteral("index %1 [%2] grubunda, ondan önceki slayt (index %3) ise "
                                  "sonraki bir sayfada, [%4]: öğretmen sonraki slayda geçince "
                                  "kitapta geriye atlar. Soruları sayfa sırasıyla numaralayın.")
                       .arg(slide.index)
                       .arg(slide.group)
                       .arg(before.index)
                       .arg(before.group));
    }
}
