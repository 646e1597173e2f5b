#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What the checker read from a book folder, the way the viewer reads it: the page groups with their
// regions in the measuring units of each group, and the page sizes of the PDF. The page pictures are
// drawn from it, so they show exactly what was checked.
struct CheckedRegion
{
    QString entry; // "questionItem/2", numbered as in the file
    QRectF rect;
    bool problem = false;
};

struct CheckedQuestion
{
    CheckedRegion region;
    int index = 0;
    int area = 0;
    int pageNumber = 0;
    int buttons = 1; // the zoom button and its chain: the answer tick and one button per medium
    // The chain after the zoom button, in its order: AnswerTick or a media kind.
    QList<int> chain;
    QString answer;

    static constexpr int AnswerTick = -1;
};

struct CheckedGroup
{
    QString name;
    int page = -1; // the page the name stands for, -1 when the name is not one the viewer finds
    double zoomFactor = 0.0;
    int dpiX = 0;
    int dpiY = 0;
    QList<CheckedQuestion> questions;
    QList<CheckedRegion> curtains;
    QList<CheckedRegion> covers;
};

struct CheckedBook
{
    int pageCount = -1;      // -1 when the PDF did not open
    QList<QSizeF> pageSizes; // points, as displayed (rotation applied)
    QList<CheckedGroup> groups;
};
