#pragma once

#include "annotation/scene.h"
#include "display/renderrequest.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVector>

QT_BEGIN_NAMESPACE
class QGraphicsPixmapItem;
QT_END_NAMESPACE

class EditorCurtainItem;

// One slide: a question's region of its book page, rendered enlarged by the slide scale, with the
// book's curtains that lie inside the region. The teacher draws on it in its own pixels. pageIndex
// holds the question's index; zoomFactor stays 1. Owned by the presentation view.
class PresentationScene : public Scene
{
    Q_OBJECT

public:
    PresentationScene(int questionIndex, View *view);

    void setLink(int kind, const QUrl &url);
    void addCurtain(const QRectF &rect);
    // Lays out the slide and its curtains at the slide scale for the primary screen and asks the
    // render workers for only that rectangle of the page; the picture follows without holding the
    // GUI thread. A picture already held for exactly that stays. Without the page nothing changes.
    void renderSlide();
    // Gives the picture back when another slide is shown, and stops its render if it still runs;
    // the next visit renders it again.
    void releasePicture();

    // The slide scale for the region on this screen: the largest of 5.0, 4.9, … 0.1 at which both
    // sides of the region stay below 92 % of the screen's. Whole tenths, never below 0.1; a screen
    // without pixels gives 1.0.
    static double slideScale(const QSizeF &region, const QSize &screen);
    // The scale of the slide's picture on the program's screen, in its pixels per measuring unit:
    // the slide scale found for the screen's size in design pixels (1920 × 1080 on every 16:9
    // screen), times the screen's scale, so the slide has the same proportions on every screen and
    // its picture is made at the screen's own pixels. At 1920 × 1080 it is the slide scale itself.
    double slideScale() const;
    // The rectangle of the enlarged page that shows the region, in its pixels.
    static QRect cutRect(const QRectF &region, double scale);

    int sourceDpiX = 0;
    int sourceDpiY = 0;
    int pageNumber = 0;
    double sourceZoomFactor = 1.0;
    QString answerText;
    QRectF region;
    QGraphicsPixmapItem *pageItem;
    QList<QRectF> curtainRects;
    QList<EditorCurtainItem *> curtainItems;
    QVector<QUrl> links;
    // The slide's group in the slide drawings (a repeated question index gets "Page%1-n").
    QString groupName;

    // A cut side beyond this many pixels is not rendered: a region of a damaged file that is taller
    // than nine screens is kept at scale 0.1 and could still ask for a picture of gigabytes.
    static constexpr int MaxCutSide = 16384;

private:
    void takePicture(const RenderRequest &done, const QImage &image);

    // The picture this slide waits for or shows.
    RenderRequest picture;
};
