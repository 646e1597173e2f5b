#pragma once

#include <QAbstractVideoSurface>
#include <QVideoFrame>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

// Receives the player's frames for the player pane to paint. It asks only for RGB formats, so the
// conversion from the film's own format runs in the media framework's streaming thread, not on the
// GUI thread; here a frame is only kept (its buffer is shared, not copied) until the next one.
class VideoSurface : public QAbstractVideoSurface
{
    Q_OBJECT

public:
    explicit VideoSurface(QObject *parent);

    QList<QVideoFrame::PixelFormat>
    supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const override;
    bool present(const QVideoFrame &frame) override;
    void stop() override;

    bool hasFrame() const { return frame.isValid(); }
    QSize frameSize() const { return frame.size(); }
    int framesPresented() const { return presented; }
    // Draws the kept frame into target; false when there is none to draw.
    bool paint(QPainter *painter, const QRectF &target);

signals:
    void frameChanged();

private:
    QVideoFrame frame;
    int presented = 0;
};
