#pragma once

#include "export/exportsheet.h"

#include <QList>
#include <QSet>
#include <QVector>

class PresentationScene;
class Scene;

QT_BEGIN_NAMESPACE
class QGraphicsItem;
QT_END_NAMESPACE

// Takes the sheets of an exported lesson from the scenes, on the GUI thread: what the teacher drew
// on them (strokes, the highlighter, lines and shapes, curtains as they stand, media links as their
// icons) and the book's covers and curtains as they stand, each as plain values with the transform
// into the sheet's points. The viewer hands it its live scenes, the command the scenes it read from
// the saved files, so both export through the same code.
class SheetCollector
{
public:
    // Which book pages become sheets: those with the teacher's drawings, or the chosen ones, or all.
    struct PageChoice
    {
        bool all = false;
        // Page indexes counted from 0; empty for the pages with drawings.
        QSet<int> pages;
    };

    // Book pages in book order. Each scene shows its page at its zoomFactor on a screen of dpiX by
    // dpiY; the page's size and picture come from the document.
    static QVector<ExportSheet> bookPages(const QList<Scene *> &scenes, int dpiX, int dpiY,
                                          const PageChoice &choice);
    // Board sheets with drawings, each cropped to its drawings with a margin.
    static QVector<ExportSheet> boardSheets(const QList<Scene *> &scenes, int dpiX, int dpiY);
    // Slides with drawings, each the question's region of its page.
    static QVector<ExportSheet> slides(const QList<PresentationScene *> &slides);

    // Whether the scene holds anything the teacher made.
    static bool hasDrawings(const Scene *scene);
    // The printed label of a book page, or its number counted from 1 where the book prints none.
    static QString printedLabel(int pageIndex);

    // Space around a board sheet's drawings, in points.
    static constexpr double BoardMargin = 24.0;
    // The largest page side a PDF reader shows, in points.
    static constexpr double MaxPageSide = 14400.0;

private:
    // The scene's teacher items and the book's covers and curtains, with sceneToSheet after each
    // item's own transform.
    static QVector<ExportShape> shapesOf(const Scene *scene, const QTransform &sceneToSheet);
    static bool takeItem(const QGraphicsItem *item, ExportShape *shape);
};
