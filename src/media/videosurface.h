#pragma once

#include <QAbstractVideoSurface>
#include <QImage>

// Receives the player's frames as RGB pictures for the player pane to paint. It asks only for RGB
// formats, so the conversion from the film's own format runs in the media framework's streaming
// thread, not on the GUI thread; here a frame is only copied out of its buffer.
class VideoSurface : public QAbstractVideoSurface
{
    Q_OBJECT

public:
    explicit VideoSurface(QObject *parent);

    QList<QVideoFrame::PixelFormat>
    supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const override;
    bool present(const QVideoFrame &frame) override;

    const QImage &currentFrame() const { return frame; }
    int framesPresented() const { return presented; }

signals:
    void frameChanged();

private:
    QImage frame;
    int presented = 0;
};
