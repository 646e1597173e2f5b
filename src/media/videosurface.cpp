/*
 * Keeps the latest video frame and draws it on demand. present() stores the frame, counts it and
 * emits frameChanged(); paint() later maps it for one drawing, and stop() drops it.
 */
#include "media/videosurface.h"

#include <QImage>
#include <QPainter>

VideoSurface::VideoSurface(QObject *parent) : QAbstractVideoSurface(parent) {}

QList<QVideoFrame::PixelFormat>
VideoSurface::supportedPixelFormats(QAbstractVideoBuffer::HandleType type) const
{
    if (type != QAbstractVideoBuffer::NoHandle) {
        return {};
    }
    return {QVideoFrame::Format_RGB32, QVideoFrame::Format_ARGB32,
            QVideoFrame::Format_ARGB32_Premultiplied};
}

bool VideoSurface::present(const QVideoFrame &source)
{
    // A frame QImage has no format for, or one without pixels, is skipped and the previous one
    // stays; false would tell the framework that presenting failed.
    if (QVideoFrame::imageFormatFromPixelFormat(source.pixelFormat()) == QImage::Format_Invalid
        || source.width() <= 0 || source.height() <= 0) {
        return true;
    }
    frame = source;
    ++presented;
    emit frameChanged();
    return true;
}

void VideoSurface::stop()
{
    // The framework takes its buffers back.
    frame = QVideoFrame();
    QAbstractVideoSurface::stop();
}

bool VideoSurface::paint(QPainter *painter, const QRectF &target)
{
    if (!frame.isValid() || !frame.map(QAbstractVideoBuffer::ReadOnly)) {
        return false;
    }
    // The picture only borrows the mapped buffer while it is drawn.
    const QImage image(frame.bits(), frame.width(), frame.height(), frame.bytesPerLine(),
                       QVideoFrame::imageFormatFromPixelFormat(frame.pixelFormat()));
    // Drawing must end before unmap(), since the image points straight into the mapped memory.
    painter->drawImage(target, image);
    frame.unmap();
    return true;
}
