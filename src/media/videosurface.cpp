#include "media/videosurface.h"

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
    QVideoFrame mapped(source);
    if (!mapped.map(QAbstractVideoBuffer::ReadOnly)) {
        return true;
    }
    const QImage::Format format = QVideoFrame::imageFormatFromPixelFormat(mapped.pixelFormat());
    if (format != QImage::Format_Invalid && mapped.width() > 0 && mapped.height() > 0) {
        // The buffer goes back to the framework after unmap(): the picture keeps a copy.
        frame = QImage(mapped.bits(), mapped.width(), mapped.height(), mapped.bytesPerLine(),
                       format)
                    .copy();
        ++presented;
    }
    mapped.unmap();
    emit frameChanged();
    return true;
}
