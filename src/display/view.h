#pragma once

#include "annotation/annotationfile.h"
#include "annotation/toolmode.h"

#include <QEvent>
#include <QGraphicsView>
#include <QList>
#include <QPointer>

#include <memory>

QT_BEGIN_NAMESPACE
class QTabletEvent;
QT_END_NAMESPACE

class InstrumentLayer;
class Scene;
class TouchGesture;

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
    // The zoom of the page on screen and its limits, for a pinch of two fingers. A view that does not
    // zoom keeps all three at 1, so a pinch only pans it.
    virtual double currentZoom() const;
    virtual double minimumZoom() const;
    virtual double maximumZoom() const;
    // Shows the page on screen at the zoom a pinch ended on, within the limits above; setZoom by
    // default.
    virtual void applyPinchZoom(double zoom);
    // What the page indicator shows for a page: its number counted from 1.
    virtual QString pageLabel(int index) const;

    // True while the whole page is in sight, so that there is nothing to pan: a quick swipe of one
    // finger then turns the page.
    bool isPageInSight() const;
    // True while a stylus is near the screen (between the tablet's proximity events): touches are then
    // the teacher's palm and are ignored.
    static bool isStylusNear();
    // Hands a press, move or release made by a finger or the stylus to the mouse handling, as the
    // mouse's own event would arrive (pos in viewport pixels). A second press soon after and close to
    // the last one on a teacher's media link arrives as a double click, which opens the link.
    void deliverPointer(QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
                        Qt::MouseButtons buttons);

    // The geometry instruments over the view: painted above the page, and handed the presses that
    // land on them before the page sees them.
    void setInstrumentLayer(InstrumentLayer *layer);
    InstrumentLayer *instrumentLayer() const;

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
    // The same from a file already read, for example on a worker thread.
    void readAnnotations(IniReader &file);
    // Returns false, with the file left as it was, when the drawings could not be written.
    bool writeAnnotations(const QString &path);
    // What reading the annotation file found damaged: its pages are rewritten clean by the next
    // save, and a copy of the file was kept by this start (the teacher is told once).
    QStringList damagedGroups;
    bool keptDamagedCopy = false;
    // The scenes' groups in the view's annotation file: "Page%1" of each page index unless a view
    // names them otherwise.
    virtual QList<AnnotationFile::Group> annotationGroups() const;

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
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    // Touches and the stylus reach the viewport; both are turned into the mouse handling above.
    bool viewportEvent(QEvent *event) override;

private:
    void handleTablet(QTabletEvent *event);

    std::unique_ptr<TouchGesture> touch;
    QPointer<InstrumentLayer> instruments;
    // The stylus's eraser end erases whatever tool is selected; the tool it replaced comes back with
    // the pen tip.
    bool eraserEndActive = false;
    int toolBeforeEraserEnd = Tool::Draw;
    // The last press handed over by deliverPointer, for telling a double tap.
    qint64 lastPointerPressTime = 0;
    QPointF lastPointerPressPos;
};
