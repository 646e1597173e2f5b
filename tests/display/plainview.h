#pragma once

// A view whose pages are plain scenes, as large as asked, so that the base class can be driven
// alone: small pages stand wholly in sight, large ones need panning as a zoomed-in page does.

#include "annotation/scene.h"
#include "display/view.h"

#include <QRectF>
#include <QSizeF>

class PlainView : public View
{
public:
    explicit PlainView(int pages = 0, const QSizeF &pageSize = QSizeF(3000, 3000)) : View(nullptr)
    {
        for (int i = 0; i < pages; ++i) {
            auto *scene = new Scene(i, this);
            scene->setSceneRect(QRectF(QPointF(0, 0), pageSize));
            scenes.append(scene);
        }
        if (pages > 0) {
            sceneCount = pages;
        }
    }

    void goToPage(int index) override
    {
        if (index < 0 || index >= sceneCount) {
            return;
        }
        currentIndex = index;
        scenes.at(index)->setToolMode(toolMode);
        setScene(scenes.at(index));
    }
    void nextPage() override { goToPage(currentIndex + 1); }
    void previousPage() override { goToPage(currentIndex - 1); }
};
