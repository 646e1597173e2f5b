#include "display/scribbleview.h"

#include "annotation/scene.h"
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
        for (int i = 0; i < sceneCount; ++i) {
            auto *sheet = new Scene(i, this);
            sheet->setSceneRect(0, 0, SheetSide, SheetSide);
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
