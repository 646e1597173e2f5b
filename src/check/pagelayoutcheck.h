#pragma once

#include "content/questionslides.h"

#include <QRectF>
#include <QSizeF>
#include <QVector>

class BookCheck;
struct CheckedGroup;
struct CheckedQuestion;

// Checks what the teacher sees of a page's content as the viewer lays it out: buttons that a
// permanent cover or a curtain lies over, buttons off the page, question regions lying over one
// another, and questions numbered against the order of their pages. Buttons keep their pixel size
// on every zoom, so the page is looked at as the viewer shows it on a classroom board, near enough:
// at zoom 1 on a 96 dpi screen (the size of the default --draw picture).
class PageLayoutCheck
{
public:
    static constexpr double ScreenDpi = 96;

    explicit PageLayoutCheck(BookCheck *check);

    // The page group's findings; the group's page size in points, empty when unknown.
    void checkGroup(const CheckedGroup &group, const QSizeF &pagePoints);
    // The slides in the viewer's order against the pages of their groups.
    void checkOrder(const QVector<QuestionSlides::Entry> &slides);

    // The rectangles of a question's zoom button and chain, on the page as looked at here.
    static QVector<QRectF> buttonRects(const CheckedGroup &group, const CheckedQuestion &question);
    // A region of the group on the page as looked at here.
    static QRectF onPage(const CheckedGroup &group, const QRectF &region);

private:
    void checkCovers(const CheckedGroup &group);
    void checkButtonsOnPage(const CheckedGroup &group, const QSizeF &pagePoints);
    void checkOverlaps(const CheckedGroup &group);

    BookCheck *check;
};
