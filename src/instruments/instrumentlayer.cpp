/*
 * Lays the open instruments over the attached views and turns presses, moves and finger pairs into
 * dragging them or drawing along them. The items vector owns the instruments from back to front:
 * painting runs forwards, hit testing backwards. A press picks a drag state, which move() acts on
 * and release() clears. Instruments and guides live in viewport pixels, while strokes are
 * converted to scene coordinates. A stroke enters the page's undo stack at its press, so the
 * pointers to it are borrowed and dropped as soon as it leaves the page.
 */
#include "instruments/instrumentlayer.h"

#include "annotation/addcommand.h"
#include "annotation/annotationcommand.h"
#include "annotation/itemtypes.h"
#include "annotation/scene.h"
#include "annotation/strokeitem.h"
#include "annotation/toolmode.h"
#include "base/screenscale.h"
#include "display/view.h"
#include "instruments/compass.h"
#include "instruments/protractor.h"
#include "instruments/ruler.h"
#include "instruments/setsquare.h"

#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QUndoStack>

#include <cmath>
#include <limits>

namespace {

// An arc or circle gets a point every degree: on a circle of 10 cm the straight pieces between
// them stray less than 0,004 mm from it.
constexpr double ArcStep = M_PI / 180.0;
constexpr double FullTurn = 2 * M_PI;

// In radians, growing clockwise on screen because y points down; a zero vector gives 0.
double angleOf(const QPointF &v)
{
    return std::atan2(v.y(), v.x());
}

// The change of an angle, taken the short way round.
double turnBetween(double from, double to)
{
    // From 170 to -170 degrees the raw difference is -340, which becomes +20. The result lies
    // above -pi and up to pi, so an exact half turn counts as positive.
    double d = std::fmod(to - from, FullTurn);
    if (d > M_PI) {
        d -= FullTurn;
    } else if (d <= -M_PI) {
        d += FullTurn;
    }
    return d;
}

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

QPointF toScene(const View *view, const QPointF &viewportPos)
{
    return view->viewportTransform().inverted().map(viewportPos);
}

// Shared by labelRect() and paint(), so the box is measured with the font it is drawn in.
QFont labelFont()
{
    return ScreenScale::font(QStringLiteral("Liberation Sans"), 16, QFont::Bold);
}

} // namespace

InstrumentLayer::InstrumentLayer(QObject *parent) : QObject(parent)
{
}

InstrumentLayer::~InstrumentLayer()
{
    // The connected lambda reads members of this object. QObject would cut the connection too, but
    // only after those members had been destroyed.
    disconnect(undoWatch);
}

double InstrumentLayer::snapDistance()
{
    return Instrument::px(SnapDesignPixels);
}

void InstrumentLayer::attach(View *view)
{
    // A view attached twice would be repainted twice, so repeats are ignored, as is null.
    if (!view || views.contains(view)) {
        return;
    }
    views.append(view);
    view->setInstrumentLayer(this);
}

// An instrument already out is closed instead, so toggling keeps at most one of each kind.
void InstrumentLayer::toggle(Instrument::Kind kind, View *view)
{
    if (Instrument *open = instrument(kind)) {
        close(open);
        return;
    }
    std::unique_ptr<Instrument> made;
    // Each kind has a place of its own around the middle of the view, so that several out at
    // once do not hide each other.
    QPointF offset;
    switch (kind) {
    case Instrument::Ruler:
        made = std::make_unique<Ruler>();
        offset = QPointF(0, -Instrument::px(220));
        break;
    case Instrument::SetSquare45:
    case Instrument::SetSquare60:
        made = std::make_unique<SetSquare>(kind);
        offset = kind == Instrument::SetSquare45 ? QPointF(-Instrument::px(640), Instrument::px(140))
                                                 : QPointF(Instrument::px(600), Instrument::px(230));
        break;
    case Instrument::Protractor:
        made = std::make_unique<Protractor>();
        offset = QPointF(0, Instrument::px(180));
        break;
    case Instrument::Compass:
        made = std::make_unique<Compass>();
        offset = QPointF(Instrument::px(640), -Instrument::px(60));
        break;
    }
    if (!made) {
        return;
    }
    const QPointF middle = view ? QPointF(view->viewport()->rect().center()) : QPointF();
    made->setScale(InstrumentScale::ofView(view));
    if (made->kind() == Instrument::Compass) {
        auto *compass = static_cast<Compass *>(made.get());
        const double perCm = compass->pixelsPerCmAlongX();
        // At 38 pixels per centimetre this opens to 114 pixels. At 200 and a factor of 1 the 600
        // pixels are cut to 400, which is 2 cm. Without a scale the constructor's opening stays.
        if (perCm > 0) {
            // Opened to 3 cm where that fits comfortably.
            compass->setOpening(qMin(3 * perCm, Instrument::px(400)));
        }
    }
    // The item's origin need not be its middle (the compass has its needle there), so the bounds'
    // centre is what gets placed. It is measured after the scale and opening are set, since the
    // opening changes the bounds.
    const QPointF centre = made->sceneBoundingRect().center() - made->pos();
    made->setPos(middle + offset - centre);
    Instrument *shown = made.get();
    items.push_back(std::move(made));
    repaint(shown->viewportRect());
}

Instrument *InstrumentLayer::instrument(Instrument::Kind kind) const
{
    for (const auto &item : items) {
        if (item->kind() == kind) {
            return item.get();
        }
    }
    return nullptr;
}

// Listed from back to front. The layer keeps ownership, so a pointer ends with the instrument's
// closing.
QList<Instrument *> InstrumentLayer::instruments() const
{
    QList<Instrument *> all;
    for (const auto &item : items) {
        all.append(item.get());
    }
    return all;
}

// The instruments have one scale between them, that of the view last passed in, so painting and
// pointer handling refresh it before using it.
void InstrumentLayer::refreshScales(const View *view)
{
    if (items.empty()) {
        return;
    }
    const InstrumentScale scale = InstrumentScale::ofView(view);
    for (const auto &item : items) {
        item->setScale(scale);
    }
}

void InstrumentLayer::repaint(const QRect &area)
{
    // The instruments have the same viewport position in each attached view, so one rectangle
    // serves them all. A view that has since been deleted reads as null here.
    for (const QPointer<View> &view : qAsConst(views)) {
        if (view && view->isVisible()) {
            view->viewport()->update(area);
        }
    }
}

// The callable must leave the instrument alive, since its bounds are read again afterwards.
template<typename Change>
void InstrumentLayer::change(Instrument *instrument, Change &&what)
{
    // Taken before the change, because the old bounds cannot be recovered later and the old
    // picture would stay on screen.
    const QRect before = instrument->viewportRect();
    what();
    // Only what the instrument covered and covers now is painted again.
    repaint(before);
    repaint(instrument->viewportRect());
}

void InstrumentLayer::setLabel(const QString &text, const QPointF &at)
{
    if (text == labelText && at == labelAt) {
        return;
    }
    // labelRect() works from the stored text and place, so the old area has to be repainted before
    // they are replaced and the new one after.
    if (!labelText.isEmpty()) {
        repaint(labelRect());
    }
    labelText = text;
    labelAt = at;
    if (!labelText.isEmpty()) {
        repaint(labelRect());
    }
}

// Includes two extra pixels on each side for antialiased edges; paint() takes them off again to
// get the box itself.
QRect InstrumentLayer::labelRect() const
{
    const QFontMetricsF metrics(labelFont());
    const double margin = Instrument::px(8);
    const QSizeF size(metrics.horizontalAdvance(labelText) + 2 * margin,
                      metrics.height() + margin);
    return QRectF(labelAt - QPointF(size.width() / 2, size.height() / 2), size)
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

void InstrumentLayer::close(Instrument *instrument)
{
    // Erasing below destroys the instrument, so a drag must not keep pointing at it. The drag
    // state stays, and the branches of move() that drag an instrument check the pointer.
    if (dragged == instrument) {
        dragged = nullptr;
    }
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->get() == instrument) {
            // Read before the erase, after which the instrument no longer exists.
            const QRect area = instrument->viewportRect();
            items.erase(it);
            repaint(area);
            return;
        }
    }
}

// Moves the instrument to the end of the vector, where it is painted last and hit first. This
// invalidates iterators into items, so a caller looping over them has to leave its loop.
void InstrumentLayer::raise(Instrument *instrument)
{
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->get() == instrument) {
            // Ownership is moved out first; erasing the slot while it still held the instrument
            // would destroy it.
            std::unique_ptr<Instrument> kept = std::move(*it);
            items.erase(it);
            items.push_back(std::move(kept));
            repaint(instrument->viewportRect());
            return;
        }
    }
}

void InstrumentLayer::paint(QPainter *painter, View *view, const QRect &exposed)
{
    if (items.empty() && labelText.isEmpty()) {
        return;
    }
    refreshScales(view);
    painter->save();
    // The instruments lie in the viewport's pixels, whatever the view's transform.
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    QStyleOptionGraphicsItem option;
    for (const auto &item : items) {
        if (!item->viewportRect().intersects(exposed)) {
            continue;
        }
        // Passed in the item's own coordinates, the form paintMarks() expects for leaving out
        // marks that need no repaint.
        option.exposedRect = item->mapRectFromScene(QRectF(exposed));
        painter->save();
        // Replaces the painter's transform, as the scene transform already leads to viewport
        // pixels; the restore below brings back the plain one for the next item.
        painter->setTransform(item->sceneTransform());
        item->paint(painter, &option, nullptr);
        painter->restore();
    }
    if (!labelText.isEmpty() && labelRect().intersects(exposed)) {
        const QRectF box = QRectF(labelRect()).adjusted(2, 2, -2, -2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x26, 0x32, 0x38, 225));
        painter->drawRoundedRect(box, Instrument::px(6), Instrument::px(6));
        painter->setPen(Qt::white);
        painter->setFont(labelFont());
        painter->drawText(box, Qt::AlignCenter, labelText);
    }
    painter->restore();
}

bool InstrumentLayer::covers(const QPointF &pos) const
{
    for (const auto &item : items) {
        if (item->partAt(pos) != Instrument::Nothing) {
            return true;
        }
    }
    return false;
}

// Looks in three passes: the handles of all instruments, then guides for the pen and highlighter,
// then bodies. A handle therefore wins over the body of an instrument lying above it, and a pen
// near an edge draws instead of moving the ruler. True means the press was taken.
bool InstrumentLayer::press(View *view, const QPointF &pos)
{
    if (drag != Drag::None) {
        // The release of the last press never came (the pointer was taken away).
        release(view);
    }
    if (items.empty() || !view) {
        return false;
    }
    refreshScales(view);
    lastPos = pos;

    // The handles first, topmost instrument first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Instrument *item = it->get();
        const Instrument::Part part = item->partAt(pos);
        if (part == Instrument::Nothing || part == Instrument::Body) {
            continue;
        }
        dragged = item;
        switch (part) {
        case Instrument::Close:
            close(item);
            // close() has cleared dragged. Consumed makes the rest of this press do nothing until
            // the release.
            drag = Drag::Consumed;
            return true;
        case Instrument::Rotate:
            drag = Drag::Rotate;
            // The rotation and the pointer's angle at the press are kept, so move() works from
            // them instead of adding up small turns.
            startRotation = item->rotation();
            startAngle = angleOf(pos - item->pos());
            return true;
        case Instrument::Arm:
            drag = Drag::Arm;
            return true;
        case Instrument::Opening:
            drag = Drag::Opening;
            return true;
        case Instrument::Handle:
            if (!startCircle(view, item, pos)) {
                // A circle that cannot be started still uses up the press, so it does not go
                // through to the page under the handle.
                drag = Drag::Consumed;
            }
            return true;
        default:
            break;
        }
    }

    // The pen and the highlighter follow an edge or an arc that they start near.
    if (view->toolMode == Tool::Draw || view->toolMode == Tool::Highlight) {
        // Starting at the snap distance rejects what lies farther away, including the infinite
        // distance of an arc missed beside its span.
        double best = snapDistance();
        Guide nearest;
        Instrument *owner = nullptr;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const QList<Guide> guides = (*it)->guides();
            for (const Guide &candidate : guides) {
                const double distance = candidate.distanceTo(pos);
                // The nearer edge wins; between equals, the instrument on top.
                if (distance <= best && (!owner || distance < best)) {
                    best = distance;
                    nearest = candidate;
                    owner = it->get();
                }
            }
        }
        // When no stroke can be started, the press goes on to the bodies below.
        if (owner && startStroke(view, nearest, owner, pos)) {
            return true;
        }
    }

    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Instrument *item = it->get();
        if (item->partAt(pos) == Instrument::Body) {
            dragged = item;
            drag = Drag::Move;
            // raise() invalidates the iterator, which is why the loop is left at once.
            raise(item);
            return true;
        }
    }
    return false;
}

void InstrumentLayer::move(View *view, const QPointF &pos)
{
    refreshScales(view);
    switch (drag) {
    case Drag::Move:
        if (dragged) {
            const QPointF delta = pos - lastPos;
            change(dragged, [&] { dragged->setPos(dragged->pos() + delta); });
        }
        break;
    case Drag::Rotate:
        if (dragged) {
            const double turned = turnBetween(startAngle, angleOf(pos - dragged->pos()));
            // From 350 degrees a turn of 20 gives 370 and so 10; from 10 a turn of -30 gives -20
            // and then 340. As whole turns drop out, taking the short way from the press angle
            // does no harm.
            double angle = std::fmod(startRotation + degrees(turned), 360.0);
            if (angle < 0) {
                angle += 360.0;
            }
            change(dragged, [&] { dragged->setRotation(angle); });
            setLabel(InstrumentText::degrees(angle), pos + QPointF(0, -Instrument::px(60)));
        }
        break;
    case Drag::Arm:
        if (dragged && dragged->kind() == Instrument::Protractor) {
            change(dragged, [&] { static_cast<Protractor *>(dragged)->pointArmAt(pos); });
        }
        break;
    case Drag::Opening:
        if (dragged && dragged->kind() == Instrument::Compass) {
            change(dragged, [&] { static_cast<Compass *>(dragged)->openTo(pos); });
        }
        break;
    case Drag::Edge:
    case Drag::Arc:
        continueStroke(view, pos);
        break;
    case Drag::None:
    case Drag::Consumed:
    case Drag::TwoFingers:
        break;
    }
    // Updated in every state, since Move works from the difference to the previous position.
    lastPos = pos;
}

void InstrumentLayer::release(View *)
{
    // The stroke is finished while its state is still there; finishing leaves the drag Consumed,
    // which the next line resets.
    if (drag == Drag::Edge || drag == Drag::Arc) {
        finishStroke();
    }
    drag = Drag::None;
    dragged = nullptr;
    setLabel(QString(), QPointF());
}

bool InstrumentLayer::startStroke(View *view, const Guide &along, Instrument *owner,
                                  const QPointF &pos)
{
    Scene *scene = view->currentScene();
    // Refuses while the view shows another scene than its current one, before any state of the
    // layer has changed.
    if (!scene || scene != view->scene()) {
        return false;
    }
    guide = along;
    dragged = owner;
    const QPen pen = view->toolMode == Tool::Highlight ? scene->highlighterPen : scene->pen;
    if (guide.kind == Guide::Edge) {
        // The line begins on the edge, not under the pointer. This point stays in viewport pixels
        // for measuring, while the line itself gets scene coordinates.
        strokeStart = guide.project(pos);
        const QPointF start = toScene(view, strokeStart);
        line = new QGraphicsLineItem(QLineF(start, start));
        line->setPen(pen);
        drag = Drag::Edge;
        pushStroke(scene, line);
        return true;
    }
    const QTransform transform = view->viewportTransform();
    arcCentre = toScene(view, guide.centre);
    // The lengths of the transform's rows are the zoom along each scene axis. At zooms of 2 and 1,
    // a guide radius of 100 becomes 50 by 100 in the scene and still looks round on screen.
    arcRadiusX = guide.radius / std::hypot(transform.m11(), transform.m12());
    arcRadiusY = guide.radius / std::hypot(transform.m21(), transform.m22());
    // The stroke starts at the pointer's angle. The guide's span decides only where a stroke may
    // start; continueStroke() lets it run on up to a whole turn.
    arcStart = angleOf(pos - guide.centre);
    pointerAngle = arcStart;
    sweep = 0;
    drawnSweep = 0;
    stroke = new StrokeItem(QPainterPath(arcPoint(arcStart)));
    stroke->setPen(pen);
    drag = Drag::Arc;
    pushStroke(scene, stroke);
    return true;
}

// Draws with the pen whatever tool is chosen. On false no stroke has been started, and press()
// swallows the gesture.
bool InstrumentLayer::startCircle(View *view, Instrument *item, const QPointF &pos)
{
    Scene *scene = view->currentScene();
    if (!scene || scene != view->scene() || item->kind() != Instrument::Compass) {
        return false;
    }
    auto *compass = static_cast<Compass *>(item);
    InstrumentScale sceneScale = InstrumentScale::ofScene(scene);
    if (!sceneScale.isValid()) {
        // A board sheet: its pixels are the glass's.
        const InstrumentScale glass = InstrumentScale::ofView(view);
        const QTransform transform = view->viewportTransform();
        // Dividing by the zoom turns screen pixels per centimetre into scene units: 40 on the
        // glass at a zoom of 2 is 20 in the scene, so an opening of 3 cm gets a radius of 60.
        sceneScale.x = glass.x / std::hypot(transform.m11(), transform.m12());
        sceneScale.y = glass.y / std::hypot(transform.m21(), transform.m22());
    }
    const double radiusCm = compass->openingCm();
    if (radiusCm <= 0 || !sceneScale.isValid()) {
        return false;
    }
    // The circle is laid out in centimetres of the page, so that every point lies at the opening
    // from the needle however the page's pixels are shaped.
    arcCentre = toScene(view, compass->needle());
    arcRadiusX = radiusCm * sceneScale.x;
    arcRadiusY = radiusCm * sceneScale.y;
    // The circle starts at the pencil, while the turning is measured at the handle. The two angles
    // differ, so each is kept and only the change of the pointer's angle is carried over to the
    // arc.
    arcStart = compass->rotation() * M_PI / 180.0;
    pointerAngle = angleOf(pos - compass->needle());
    startRotation = compass->rotation();
    sweep = 0;
    drawnSweep = 0;
    guide = Guide();
    guide.kind = Guide::Arc;
    dragged = compass;
    stroke = new StrokeItem(QPainterPath(arcPoint(arcStart)));
    stroke->setPen(scene->pen);
    drag = Drag::Arc;
    pushStroke(scene, stroke);
    return true;
}

void InstrumentLayer::pushStroke(Scene *scene, QGraphicsItem *item)
{
    item->setZValue(ItemZValue);
    // Strokes are set up in full before this call, as the push puts the item into the page at
    // once.
    strokeScene = scene;
    // The stroke is one undo step, recorded at its press as the page's own tools do; the push puts
    // the item into the page.
    scene->undoStack->push(new AddCommand(item, scene));
    // Remembered so that withdrawStroke() can tell whether this command is still the latest one.
    pushedIndex = scene->undoStack->index();
    disconnect(undoWatch);
    // An undo while the stroke is drawn takes the item out of the page; a later push may free it.
    undoWatch = connect(scene->undoStack, &QUndoStack::indexChanged, this, [this] {
        QGraphicsItem *item = line ? static_cast<QGraphicsItem *>(line) : stroke;
        if (!strokeScene || !item || item->scene() != strokeScene) {
            forgetStroke();
        }
    });
}

// A point of an ellipse in the scene, as the two radii may differ. With radii of 50 and 100, an
// angle of 90 degrees lies 100 below the centre.
QPointF InstrumentLayer::arcPoint(double angle) const
{
    return arcCentre + QPointF(arcRadiusX * std::cos(angle), arcRadiusY * std::sin(angle));
}

void InstrumentLayer::continueStroke(View *view, const QPointF &pos)
{
    if (!strokeScene || (!line && !stroke)) {
        // Besides clearing the pointers this makes the drag Consumed, so later moves no longer
        // come here.
        forgetStroke();
        return;
    }
    if (line) {
        // The end is held to the edge's line but may lie beyond the edge's ends.
        const QPointF end = guide.project(pos);
        line->setLine(QLineF(line->line().p1(), toScene(view, end)));
        const double cm = InstrumentScale::ofView(view).centimetres(end - strokeStart);
        // Beside the middle of the line, on the side away from the instrument.
        const QPointF along = guide.b - guide.a;
        const double length = std::hypot(along.x(), along.y());
        QPointF normal = length > 0 ? QPointF(-along.y(), along.x()) / length : QPointF(0, -1);
        const QPointF middle = (strokeStart + end) / 2;
        // A positive product means the normal points towards the instrument's middle, so it is
        // turned round.
        if (dragged
            && QPointF::dotProduct(dragged->sceneBoundingRect().center() - middle, normal) > 0) {
            normal = -normal;
        }
        setLabel(InstrumentText::centimetres(cm), middle + normal * Instrument::px(36));
        return;
    }
    const QPointF centre = dragged && dragged->kind() == Instrument::Compass
                               ? static_cast<Compass *>(dragged)->needle()
                               : guide.centre;
    const double angle = angleOf(pos - centre);
    // Adding short steps lets the sweep pass half a turn: at 340 degrees, a move from 170 to -170
    // adds 20 and reaches 360, where it stops. A jump of more than half a turn between two moves
    // is read as going the other way.
    sweep = qBound(-FullTurn, sweep + turnBetween(pointerAngle, angle), FullTurn);
    // Stored even when the sweep is at its limit, so turning back shortens it at once, without
    // first unwinding the surplus.
    pointerAngle = angle;
    addArcPoints();
    if (dragged && dragged->kind() == Instrument::Compass) {
        // The compass turns with its handle, its pencil on the circle's end.
        const double rotation = startRotation + degrees(sweep);
        change(dragged, [&] { dragged->setRotation(rotation); });
    }
    setLabel(InstrumentText::degrees(std::abs(degrees(sweep))), pos + QPointF(0, -Instrument::px(60)));
}

// Adds a point for each whole degree passed, however fast the pointer moves. With 10 degrees drawn
// and a sweep of 13.4 it adds 11, 12 and 13; the rest waits for the next move or for
// finishStroke(). Turning back appends points in the other direction and removes none.
void InstrumentLayer::addArcPoints()
{
    if (!stroke) {
        return;
    }
    const double direction = sweep >= drawnSweep ? 1.0 : -1.0;
    while (std::abs(sweep - drawnSweep) >= ArcStep) {
        drawnSweep += direction * ArcStep;
        stroke->appendSegment(arcPoint(arcStart + drawnSweep));
    }
}

void InstrumentLayer::finishStroke()
{
    // The item may have been undone out of the page meanwhile; then there is nothing to finish. A
    // straight line needs no finishing, as its end was set on the last move.
    if (stroke && strokeScene && stroke->scene() == strokeScene) {
        // The arc ends exactly where the pointer left it, a whole turn exactly where it began.
        if (std::abs(sweep - drawnSweep) > 1e-9) {
            drawnSweep = sweep;
            stroke->appendSegment(arcPoint(arcStart + sweep));
        }
        stroke->finish();
    }
    // Lets go of the pointers; the item stays in the page.
    forgetStroke();
}

// Takes back a stroke already recorded, provided its command is still the latest on the stack and
// holds this one item. Otherwise the stroke stays, since undoing would hit another command or
// other items.
void InstrumentLayer::withdrawStroke()
{
    // Copied first, because forgetStroke() clears these members. It also cuts the undo watch, so
    // the removal and the undo below do not call back into this object.
    Scene *scene = strokeScene;
    QGraphicsItem *item = line ? static_cast<QGraphicsItem *>(line) : stroke;
    if (stroke) {
        stroke->finish();
    }
    const int index = pushedIndex;
    forgetStroke();
    drag = Drag::None;
    setLabel(QString(), QPointF());
    if (!scene || !item || item->scene() != scene || index != scene->undoStack->index()
        || index <= 0) {
        return;
    }
    // The stack's index counts the commands done, so the latest one is at index - 1. The const is
    // cast away because the stack hands out read-only pointers and the command has to be marked.
    auto *command = const_cast<QUndoCommand *>(scene->undoStack->command(index - 1));
    if (static_cast<const AnnotationCommand *>(command)->heldItems()
        != QList<QGraphicsItem *>{item}) {
        return;
    }
    // The stack drops an obsolete command as it undoes it, leaving neither an undo nor a redo step;
    // the item, out of the page and held by no command any more, is freed by the ledger.
    scene->removeItem(item);
    // Marked before the undo: the stack does not run the undo of a command that is already
    // obsolete, which is why the item was removed by hand.
    command->setObsolete(true);
    scene->undoStack->undo();
}

// Clears the layer's borrowed pointers without deleting the item. A drag that was drawing becomes
// Consumed, so the rest of the gesture neither draws nor moves the instrument.
void InstrumentLayer::forgetStroke()
{
    disconnect(undoWatch);
    undoWatch = QMetaObject::Connection();
    line = nullptr;
    stroke = nullptr;
    strokeScene = nullptr;
    pushedIndex = -1;
    if (drag == Drag::Edge || drag == Drag::Arc) {
        drag = Drag::Consumed;
    }
}

// Takes the topmost instrument that has both points on it, whatever its parts there. The positions
// and angles stored here are the base for updateTwoFingers().
bool InstrumentLayer::beginTwoFingers(View *view, const QPointF &a, const QPointF &b)
{
    refreshScales(view);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Instrument *item = it->get();
        if (item->partAt(a) != Instrument::Nothing && item->partAt(b) != Instrument::Nothing) {
            dragged = item;
            drag = Drag::TwoFingers;
            fingersMiddle = (a + b) / 2;
            fingersAngle = angleOf(b - a);
            fingersItemPos = item->pos();
            fingersItemRotation = item->rotation();
            raise(item);
            return true;
        }
    }
    return false;
}

// Called when a second finger joins a press. If both hold the same instrument, the drag goes on as
// a two-finger one from its present place. In the other cases a stroke is withdrawn, the state
// cleared and false returned, so the layer holds nothing.
bool InstrumentLayer::secondFinger(View *view, const QPointF &first, const QPointF &second)
{
    const bool holding = drag == Drag::Move || drag == Drag::Rotate || drag == Drag::Arm
                         || drag == Drag::Opening;
    if (holding && dragged && dragged->partAt(second) != Instrument::Nothing) {
        Instrument *held = dragged;
        drag = Drag::TwoFingers;
        fingersMiddle = (first + second) / 2;
        fingersAngle = angleOf(second - first);
        fingersItemPos = held->pos();
        fingersItemRotation = held->rotation();
        setLabel(QString(), QPointF());
        Q_UNUSED(view);
        return true;
    }
    if (drag == Drag::Edge || drag == Drag::Arc) {
        // The first finger was the start of a gesture, not a stroke.
        withdrawStroke();
    }
    drag = Drag::None;
    dragged = nullptr;
    setLabel(QString(), QPointF());
    return false;
}

// Moves and turns by the change since the gesture began, always from the stored start, so rounding
// does not add up. The distance between the fingers is not used; the instrument keeps its size.
void InstrumentLayer::updateTwoFingers(const QPointF &a, const QPointF &b)
{
    if (drag != Drag::TwoFingers || !dragged) {
        return;
    }
    const double turned = turnBetween(fingersAngle, angleOf(b - a));
    const QPointF middle = (a + b) / 2;
    // The point of the instrument that lay between the fingers stays between them.
    const QPointF arm = fingersItemPos - fingersMiddle;
    const double c = std::cos(turned);
    const double s = std::sin(turned);
    // Rotates the way from the fingers' middle to the item's position. With the middle at (100,
    // 100) and the item at (200, 100), a quarter turn makes the arm (100, 0) into (0, 100) and
    // puts the item at (100, 200).
    const QPointF turnedArm(arm.x() * c - arm.y() * s, arm.x() * s + arm.y() * c);
    change(dragged, [&] {
        dragged->setPos(middle + turnedArm);
        dragged->setRotation(fingersItemRotation + degrees(turned));
    });
}

void InstrumentLayer::endTwoFingers()
{
    // Leaves other drag states alone, so a call without a two-finger gesture has no effect.
    if (drag == Drag::TwoFingers) {
        drag = Drag::None;
        dragged = nullptr;
    }
}
