/*
 * Decodes a picture on a worker when the pane is first shown, then paints it from a pixmap on the
 * GUI thread. Buttons, keys, mouse and touch all end in setZoom() or panBy(), which change the
 * shared zoom and pan, clamp the pan and ask for a repaint. pictureRect() turns pixmap, pane size,
 * zoom and pan into the rectangle that both painting and clamping use, so the two agree. Until the
 * pixmap exists that rectangle is null and the pan stays at zero.
 */
#include "media/picturepane.h"

#include "base/outsidefile.h"
#include "base/screenscale.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTouchEvent>
#include <QtConcurrent>

#include <cmath>

namespace {

// A ratio, so one step in and one out cancel, except at the limits: from 1.0 the tenth step in
// would give 9.3 and is held at 8, and the next step out gives 6.4.
constexpr double ZoomStep = 1.25;
constexpr int PanStep = 80;

} // namespace

PicturePane::PicturePane(const QString &path, QWidget *parent) : MediaPane(parent), path(path)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&decoding, &QFutureWatcher<Decoded>::finished, this, &PicturePane::takeDecoded);
}

PicturePane::~PicturePane()
{
    // The decode holds no pointer to the pane; it finishes on its own and its result is dropped.
    decoding.disconnect(this);
}

QWidget *PicturePane::controls()
{
    if (buttons) {
        return buttons;
    }
    // The bar is a child of the pane's parent, as it is laid out below the pane and not inside it.
    // Later calls return the same bar.
    buttons = new QWidget(parentWidget());
    auto *layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    QToolButton *out = textButton(QStringLiteral("−"), buttons);
    QToolButton *fit = textButton(tr("Sığdır"), buttons);
    QToolButton *in = textButton(QStringLiteral("+"), buttons);
    out->setObjectName(QStringLiteral("zoomOut"));
    fit->setObjectName(QStringLiteral("fit"));
    in->setObjectName(QStringLiteral("zoomIn"));
    for (QToolButton *button : {out, fit, in}) {
        layout->addWidget(button);
    }
    layout->addStretch(1);
    connect(out, &QToolButton::clicked, this, [this] { setZoom(zoomFactor / ZoomStep); });
    connect(in, &QToolButton::clicked, this, [this] { setZoom(zoomFactor * ZoomStep); });
    connect(fit, &QToolButton::clicked, this, [this] {
        panOffset = QPointF();
        setZoom(1.0);
    });
    return buttons;
}

void PicturePane::showEvent(QShowEvent *event)
{
    MediaPane::showEvent(event);
    // Show events can come again; the flag keeps it to one decode for the pane's life.
    if (started) {
        return;
    }
    started = true;
    // The pane has its laid-out size now: the picture is decoded to fit it, in device pixels.
    const QSize target = size() * devicePixelRatioF();
    const QString file = path;
    decoding.setFuture(QtConcurrent::run([file, target] {
        Decoded decoded;
        decoded.image = OutsideFile::readImage(file, MaximumBytes, QSize(MaximumSide, MaximumSide),
                                               &decoded.reason, target);
        // A small picture is enlarged to the screen here, once, so that the class can see it and
        // the fitted picture is still drawn one to one.
        const QSize fitted = decoded.image.size().scaled(target, Qt::KeepAspectRatio);
        // A picture of 400 by 300 for a target of 1920 by 1000 fits at 1333 by 1000, so it is
        // enlarged. One that already fills the target's width or height is left as decoded.
        if (!decoded.image.isNull() && target.isValid() && fitted.width() > decoded.image.width()) {
            decoded.image =
                decoded.image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return decoded;
    }));
}

void PicturePane::takeDecoded()
{
    const Decoded decoded = decoding.result();
    if (decoded.image.isNull()) {
        emit failed(tr("Resim açılamadı: %1").arg(decoded.reason),
                    QStringLiteral("Could not show the picture %1").arg(QFileInfo(path).fileName()));
        return;
    }
    pixmap = QPixmap::fromImage(decoded.image);
    // pictureRect() divides by this ratio, so a pixmap 2000 pixels wide at ratio 2 counts as 1000
    // wide in widget coordinates.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    update();
    emit shown();
}

bool PicturePane::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Plus:
        setZoom(zoomFactor * ZoomStep);
        return true;
    case Qt::Key_Minus:
        setZoom(zoomFactor / ZoomStep);
        return true;
    case Qt::Key_Home:
        panOffset = QPointF();
        setZoom(1.0);
        return true;
    case Qt::Key_Left:
        // Left moves the picture to the right, which brings its left side into view; the other
        // arrows work the same way.
        panBy(QPointF(ScreenScale::px(PanStep), 0));
        return true;
    case Qt::Key_Right:
        panBy(QPointF(-ScreenScale::px(PanStep), 0));
        return true;
    case Qt::Key_Up:
        panBy(QPointF(0, ScreenScale::px(PanStep)));
        return true;
    case Qt::Key_Down:
        panBy(QPointF(0, -ScreenScale::px(PanStep)));
        return true;
    default:
        return false;
    }
}

void PicturePane::setZoom(double zoom)
{
    const double bounded = qBound(1.0, zoom, MaximumZoom);
    if (bounded == zoomFactor) {
        return;
    }
    // The point at the centre stays at the centre.
    panOffset *= bounded / zoomFactor;
    // Set after the pan is scaled, which needs the old factor, and before clampPan(), which reads
    // the new one through pictureRect(). A pan of 100 at zoom 2 becomes 125 at zoom 2.5.
    zoomFactor = bounded;
    clampPan();
    update();
}

void PicturePane::panBy(const QPointF &delta)
{
    panOffset += delta;
    clampPan();
    update();
}

QRectF PicturePane::pictureRect() const
{
    if (pixmap.isNull()) {
        return QRectF();
    }
    // Fitted to the pane, whichever way the pane's size has changed since the decode.
    QSizeF fitted = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    // A fitted size of 1000 by 500 in a pane of 800 by 600 becomes 800 by 400; zoom 2 then makes
    // it 1600 by 800.
    fitted.scale(size(), Qt::KeepAspectRatio);
    const QSizeF shown = fitted * zoomFactor;
    const QPointF centre = QRectF(rect()).center() + panOffset;
    return QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

void PicturePane::clampPan()
{
    // The picture may move until its edge reaches the pane's centre, never out of sight.
    const QRectF picture = pictureRect();
    if (picture.isNull()) {
        panOffset = QPointF();
        return;
    }
    // A picture 1600 wide in a pane 800 wide may pan from -400 to 400, where its edge meets the
    // pane's edge. A side no longer than the pane's gets the limit 0 and stays centred.
    const double limitX = std::max(0.0, (picture.width() - width()) / 2);
    const double limitY = std::max(0.0, (picture.height() - height()) / 2);
    panOffset.setX(qBound(-limitX, panOffset.x(), limitX));
    panOffset.setY(qBound(-limitY, panOffset.y(), limitY));
}

void PicturePane::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(16, 16, 16));
    if (pixmap.isNull()) {
        return;
    }
    const QRectF target = pictureRect();
    // At the fitted size the pixmap is drawn one to one; scaling is needed only when zoomed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoomFactor != 1.0);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

void PicturePane::mousePressEvent(QMouseEvent *event)
{
    lastDragPoint = event->localPos();
    event->accept();
}

void PicturePane::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    panBy(event->localPos() - lastDragPoint);
    // Moved on even when the clamp swallowed the step, so a drag that turns back at the edge moves
    // the picture at once.
    lastDragPoint = event->localPos();
}

bool PicturePane::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        const QList<QTouchEvent::TouchPoint> points = touch->touchPoints();
        if (points.size() >= 2) {
            const QLineF between(points.at(0).pos(), points.at(1).pos());
            // A pinch starts afresh when none is running or either finger has just landed, so a
            // new finger does not make the zoom jump.
            const bool newPinch = pinchStartDistance <= 0
                                  || points.at(0).state() == Qt::TouchPointPressed
                                  || points.at(1).state() == Qt::TouchPointPressed;
            if (newPinch) {
                pinchStartDistance = between.length();
                pinchStartZoom = zoomFactor;
            } else if (pinchStartDistance > 1) {
                // Measured from the start of the pinch, not from the last event: fingers 200 apart
                // at zoom 2 that spread to 300 give zoom 3.
                setZoom(pinchStartZoom * between.length() / pinchStartDistance);
            }
        } else if (points.size() == 1) {
            const QTouchEvent::TouchPoint &point = points.first();
            // Ends the pinch when one finger is left; a second finger put down again then takes a
            // new start distance.
            pinchStartDistance = 0;
            if (point.state() == Qt::TouchPointMoved) {
                panBy(point.pos() - point.lastPos());
            }
        }
        if (event->type() == QEvent::TouchEnd) {
            pinchStartDistance = 0;
        }
        // Accepting the begin event keeps the updates coming here. Qt makes mouse events from
        // touches left unaccepted, and those would pan a second time.
        event->accept();
        return true;
    }
    default:
        return MediaPane::event(event);
    }
}
