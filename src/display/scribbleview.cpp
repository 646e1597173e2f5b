#include "display/scribbleview.h"

#include "annotation/scene.h"
#include "base/screenscale.h"
#include "display/pdfdocument.h"

ScribbleView::ScribbleView(QWidget *parent) : View(parent)
{
    // A white sheet whatever the desktop's colours.
    setBackgroundBrush(Qt::white);
    loadPages();
}

void ScribbleView::loadPages()
{
    PdfDocument &document = PdfDocument::instance();
    if (document.isLoaded()) {
        sceneCount = document.pageCount();
        // A sheet is drawn at the screen's scale, as a page at its zoom: its zoom is s, so a stroke
        // written on one screen comes back on another at the same place of the sheet, in the same
        // proportion to the screen. On the design screen the zoom is 1, as it always was.
        const double s = ScreenScale::factor();
        for (int i = 0; i < sceneCount; ++i) {
            auto *sheet = new Scene(i, this);
            sheet->zoomFactor = s;
            sheet->setSceneRect(0, 0, SheetSide * s, SheetSide * s);
            scenes.append(sheet);
        }
    }
    // Read also without sheets: the file then finds no scene to fill and stays as it is on disk.
    readAnnotations(QStringLiteral("./user/scribble.ini"));
}

void ScribbleView::goToPage(int index)
{
    Scene *sheet = sceneAt(index);
    if (!sheet) {
        return;
    }
    currentIndex = index;
    setScene(sheet);
    setTool(Tool::Draw);
}
