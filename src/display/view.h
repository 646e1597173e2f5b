#pragma once

#include "annotation/toolmode.h"

#include <QGraphicsView>
#include <QList>

class Scene;

// Common base of the three page views (book, presentation, blank board). A view owns one scene per
// page, shows one at a time, keeps the current tool with its cursor, pans with the hand tool and
// forwards pen, undo, redo and clear-all to the scene on screen. The main window drives whichever view
// is in front only through this interface.
class View : public QGraphicsView
{
    Q_OBJECT

public:
    explicit View(QWidget *parent);
    ~View() override;

    virtual void loadPages();
    virtual void nextPage();
    virtual void previousPage();
    virtual void goToPage(int index);
    virtual void zoomIn();
    virtual void zoomOut();
    virtual void setZoom(double zoom);

    // The scene of a page, or null for an index outside the loaded pages.
    Scene *sceneAt(int index) const;
    Scene *currentScene() const;
    void setTool(int mode);
    bool hasUnsavedChanges() const;
    void undo();
    void redo();
    void clearAll();
    void setPenColor(const QColor &color);
    void setPenWidth(int width);
    void readAnnotations(const QString &path);
    // Returns false, with the file left as it was, when the drawings could not be written.
    bool writeAnnotations(const QString &path);

    int screenDpiX;
    int screenDpiY;
    int currentIndex = -1;
    int sceneCount = -1;
    bool leftButtonDown = false;
    double baseZoom = 1.0;
    int toolMode = Tool::Draw;
    int lastPanX = 0;
    int lastPanY = 0;
    QList<Scene *> scenes;

signals:
    void pageChanged(int index);
    void questionChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
