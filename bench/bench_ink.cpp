// The cost of one pen move on a long stroke: a mouse move through a view of a whole screen on a page
// with the Draw tool, including the scene's bookkeeping and the repaint of the changed area, at 100,
// 1,000 and 10,000 segments, on screens from a 1366 × 768 projector to a 3840 × 2160 board. The
// toolkit's plain path item, grown with setPath, is measured beside it at full HD.

#include "benchtable.h"

#include "annotation/scene.h"
#include "annotation/toolmode.h"
#include "base/screenscale.h"
#include "display/view.h"
#include "instruments/instrumentlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int Runs = 300;
const QSize FullHd(1920, 1080);

// Handwriting down a page, in design pixels of a full-HD screen scaled to the screen's: 2 pixels per
// move, a wave for the letters, rows 70 pixels apart written left to right and right to left in
// turn, so that nothing but the row above lies near the pen.
QPointF handwriting(int i, double scale)
{
    constexpr qreal rowLength = 1800;
    const qreal travel = i * 2.0;
    const int row = int(travel / rowLength);
    const qreal along = std::fmod(travel, rowLength);
    return QPointF(row % 2 ? 1860 - along : 60 + along, 90 + row * 70 + 18 * std::sin(i * 0.35))
           * scale;
}

class PaintCounter : public QObject
{
public:
    int paints = 0;
    // The pixels the last repaint covered.
    qint64 lastArea = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastArea = 0;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region()) {
                lastArea += qint64(rect.width()) * rect.height();
            }
        }
        return false;
    }
};

// A book page on screen: a view of the whole screen showing a page picture with the Draw tool,
// with the ruler and the compass out over it when asked.
struct Page
{
    explicit Page(const QSize &screen, bool instruments = false)
        : scale(ScreenScale::factorFor(screen))
    {
        view.resize(screen);
        scene = new Scene(0, &view);
        scene->setSceneRect(QRect(QPoint(0, 0), screen));
        QPixmap paper(screen);
        paper.fill(QColor(250, 248, 240));
        scene->addPixmap(paper)->setZValue(0);
        view.scenes.append(scene);
        view.sceneCount = 1;
        view.currentIndex = 0;
        view.setScene(scene);
        view.setTool(Tool::Draw);
        view.viewport()->installEventFilter(&counter);
        view.show();
        settle();
        if (instruments) {
            // Laid out for this screen, in the middle of the view, as the teacher brings them out.
            ScreenScale::setScreenSize(screen);
            layer = std::make_unique<InstrumentLayer>(nullptr);
            layer->attach(&view);
            layer->toggle(Instrument::Ruler, &view);
            layer->toggle(Instrument::Compass, &view);
            settle();
        }
    }

    void send(QEvent::Type type, const QPointF &pos)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos.toPoint()), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    // Runs the scene's update of its dirty items and the viewport's repaint that follows it.
    void repaint()
    {
        const int before = counter.paints;
        for (int i = 0; i < 4 && counter.paints == before; ++i) {
            QCoreApplication::processEvents();
        }
    }

    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    QPointF at(int i) const { return handwriting(i, scale); }

    double scale;
    View view{nullptr};
    Scene *scene = nullptr;
    PaintCounter counter;
    std::unique_ptr<InstrumentLayer> layer;
};

struct Costs
{
    double median = 0;
    double mean = 0;
    double worst = 0;
    double penUp = 0;
};

Costs summarize(std::vector<double> times)
{
    Costs costs;
    costs.median = Bench::median(times);
    double sum = 0;
    for (double t : times) {
        sum += t;
    }
    costs.mean = sum / times.size();
    costs.worst = *std::max_element(times.begin(), times.end());
    return costs;
}

// Puts an instrument's middle on a point of the view.
void centreOn(Instrument *instrument, const QPointF &point)
{
    instrument->setPos(instrument->pos() + point - instrument->sceneBoundingRect().center());
}

// The pen down, a stroke of `segments` moves drawn, then Runs more moves timed one by one, each
// with its repaint; the timed moves sit around the given length. Then the pen goes up. With the
// instruments out, the timed moves run under the ruler's middle and on under the compass, so that
// every repaint of the ink paints an instrument too.
Costs strokeMoveCost(const QSize &screen, int segments, bool instruments = false)
{
    Page page(screen, instruments);
    const int before = qMax(1, segments - Runs / 2);
    if (page.layer) {
        centreOn(page.layer->instrument(Instrument::Ruler), page.at(before + Runs / 2));
        centreOn(page.layer->instrument(Instrument::Compass), page.at(before + Runs * 7 / 8));
        page.settle();
    }
    page.send(QEvent::MouseButtonPress, page.at(0));
    for (int i = 1; i < before; ++i) {
        page.send(QEvent::MouseMove, page.at(i));
        if (i % 500 == 0) {
            page.repaint();
        }
    }
    page.settle();

    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        timer.start();
        page.send(QEvent::MouseMove, page.at(before + i));
        page.repaint();
        times.push_back(double(timer.nsecsElapsed()));
    }
    Costs costs = summarize(times);
    timer.start();
    page.send(QEvent::MouseButtonRelease, page.at(before + Runs - 1));
    page.repaint();
    costs.penUp = double(timer.nsecsElapsed());
    return costs;
}

struct InstrumentMove
{
    double median = 0;
    double share = 0;
    double ofCovered = 0;
};

qint64 areaOf(const QRegion &region)
{
    qint64 area = 0;
    for (const QRect &rect : region) {
        area += qint64(rect.width()) * rect.height();
    }
    return area;
}

// The ruler dragged by its body 2 pixels a move, each move timed with its repaint; the share of
// the view that repaint covered, and its area against what the ruler covered before and after.
InstrumentMove instrumentMoveCost(const QSize &screen)
{
    Page page(screen, true);
    const Instrument *ruler = page.layer->instrument(Instrument::Ruler);
    const QPointF start = ruler->pos();
    page.send(QEvent::MouseButtonPress, start);
    page.settle();
    std::vector<double> times;
    std::vector<double> shares;
    std::vector<double> ofCovered;
    QElapsedTimer timer;
    const double viewArea = double(screen.width()) * screen.height();
    for (int i = 1; i <= Runs; ++i) {
        const QRect before = ruler->viewportRect();
        timer.start();
        page.send(QEvent::MouseMove, start + QPointF(2 * (i % 50), i % 7));
        page.repaint();
        times.push_back(double(timer.nsecsElapsed()));
        shares.push_back(page.counter.lastArea / viewArea);
        const qint64 covered = areaOf(QRegion(before).united(ruler->viewportRect()));
        ofCovered.push_back(covered > 0 ? double(page.counter.lastArea) / covered : 0);
    }
    page.send(QEvent::MouseButtonRelease, start);
    return {Bench::median(times), Bench::median(shares),
            *std::max_element(ofCovered.begin(), ofCovered.end())};
}

// The same on the toolkit's own path item, grown by setting the path again on every move.
Costs plainPathItemCost(int segments)
{
    Page page(FullHd);
    page.view.setTool(Tool::Arrow);
    auto *item = new QGraphicsPathItem;
    item->setPen(page.scene->pen);
    item->setZValue(1);
    page.scene->addItem(item);
    // Few runs: at 10,000 segments each one takes a good part of a second.
    constexpr int plainRuns = 20;
    const int before = qMax(1, segments - plainRuns / 2);
    QPainterPath path;
    path.moveTo(page.at(0));
    for (int i = 1; i < before; ++i) {
        path.lineTo(page.at(i));
    }
    item->setPath(path);
    page.settle();

    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < plainRuns; ++i) {
        timer.start();
        page.send(QEvent::MouseMove, page.at(before + i));
        QPainterPath grown = item->path();
        grown.lineTo(page.at(before + i));
        item->setPath(grown);
        page.repaint();
        times.push_back(double(timer.nsecsElapsed()));
    }
    return summarize(times);
}

} // namespace

namespace Bench {

QList<Figure> inkFigures(const QSize &screen, const QString &note)
{
    QList<Figure> figures;
    const QString at =
        QStringLiteral(", %1 x %2%3").arg(screen.width()).arg(screen.height()).arg(note);
    const int sizes[] = {100, 1000, 10000};
    Costs stroke[3];
    for (int i = 0; i < 3; ++i) {
        stroke[i] = strokeMoveCost(screen, sizes[i]);
    }
    const QString info = QStringLiteral("(for comparison)");
    for (int i = 0; i < 3; ++i) {
        figures.append({QStringLiteral("ink: one pen move at %L1 segments (median of %2)%3")
                            .arg(sizes[i])
                            .arg(Runs)
                            .arg(at),
                        Bench::formatMs(stroke[i].median), QStringLiteral("< 1 ms"),
                        stroke[i].median < 1e6});
    }
    // The handwriting runs under the ruler and the compass.
    for (const int segments : {1000, 10000}) {
        const Costs withInstruments = strokeMoveCost(screen, segments, true);
        figures.append({QStringLiteral("ink: one pen move at %L1 segments under the ruler and the "
                                       "compass (median of %2)%3")
                            .arg(segments)
                            .arg(Runs)
                            .arg(at),
                        Bench::formatMs(withInstruments.median), QStringLiteral("< 1 ms"),
                        withInstruments.median < 1e6});
    }
    const InstrumentMove moved = instrumentMoveCost(screen);
    figures.append(
        {QStringLiteral("instruments: one move of the ruler by a finger (median of %1)%2")
             .arg(Runs)
             .arg(at),
         Bench::formatMs(moved.median), QStringLiteral("< 8 ms"), moved.median < 8e6});
    figures.append({QStringLiteral("instruments: share of the view repainted per ruler move") + at,
                    QString::number(moved.share * 100, 'f', 1) + QStringLiteral(" %"),
                    QStringLiteral("< 20 %"), moved.share < 0.2});
    figures.append(
        {QStringLiteral("instruments: repainted area / area the ruler covered before and "
                        "after a move (largest of %1)")
                 .arg(Runs)
             + at,
         QString::number(moved.ofCovered, 'f', 2), QStringLiteral("<= 1"), moved.ofCovered <= 1.0});
    const double ratio = stroke[2].median / stroke[0].median;
    figures.append({QStringLiteral("ink: one pen move at 10,000 / at 100 segments") + at,
                    QString::number(ratio, 'f', 2), QStringLiteral("<= 2"), ratio <= 2.0});
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("ink: mean / worst move at %L1 segments%2");
        figures.append({name.arg(sizes[i]).arg(at),
                        Bench::formatMs(stroke[i].mean) + QStringLiteral(" / ")
                            + Bench::formatMs(stroke[i].worst),
                        info, true});
    }
    for (int i = 0; i < 3; ++i) {
        figures.append({QStringLiteral("ink: pen up after %L1 segments%2").arg(sizes[i]).arg(at),
                        Bench::formatMs(stroke[i].penUp), info, true});
    }
    return figures;
}

} // namespace Bench

namespace {

QList<Figure> run()
{
    QList<Figure> figures;
    for (const QSize &screen : {FullHd, QSize(1366, 768), QSize(3840, 2160)}) {
        figures += Bench::inkFigures(screen);
    }
    const QString info = QStringLiteral("(for comparison)");
    for (int segments : {1000, 10000}) {
        const Costs plain = plainPathItemCost(segments);
        const QString name =
            QStringLiteral("reference: plain path item, setPath per move at %L1 segments");
        figures.append({name.arg(segments), Bench::formatMs(plain.median), info, true});
    }
    return figures;
}

const BenchRegistration registration("ink", &run);

} // namespace
