#pragma once

#include "media/mediapane.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPixmap>
#include <QPointF>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

// A picture fitted to the screen, zoomed and panned by its buttons, a pinch, a drag and the keys.
// The file is read and decoded on a worker, straight at the pane's size in device pixels (a large
// JPEG decodes at a fraction of its size far faster); the GUI thread only makes the pixmap.
class PicturePane : public MediaPane
{
    Q_OBJECT

public:
    static constexpr double MaximumZoom = 8.0;
    // Larger files or pictures are refused before they are decoded.
    static constexpr qint64 MaximumBytes = 200 * 1024 * 1024;
    static constexpr int MaximumSide = 12000;

    PicturePane(const QString &path, QWidget *parent);
    ~PicturePane() override;

    QWidget *controls() override;
    bool handleKey(int key) override;

    // Zoom relative to the fitted picture (1 = fitted) and the pan in pixels from the centre.
    void setZoom(double zoom);
    double zoom() const { return zoomFactor; }
    void panBy(const QPointF &delta);
    QPointF pan() const { return panOffset; }
    bool hasPicture() const { return !pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct Decoded
    {
        QImage image;
        QString reason;
    };

    void takeDecoded();
    QRectF pictureRect() const;
    void clampPan();

    QString path;
    QFutureWatcher<Decoded> decoding;
    bool started = false;
    QPixmap pixmap;
    double zoomFactor = 1.0;
    QPointF panOffset;
    QPointF lastDragPoint;
    double pinchStartZoom = 1.0;
    double pinchStartDistance = 0.0;
    QWidget *buttons = nullptr;
};
