// boardbook-test: sanitized
// A tap on the book's buttons, on a teacher's media link or on a curtain's handle is for that item
// under every drawing tool: the item acts, and the page gets no dot, no empty shape, no erased stroke
// and no change to save. A press beside such an item, or on a curtain's body, still draws. A tap on
// the answer closes it.

#include "drawingfixture.h"

#include "annotation/curtainitem.h"
#include "annotation/fileitem.h"
#include "annotation/mediakind.h"
#include "annotation/strokeitem.h"
#include "content/answerbox.h"
#include "content/answerbutton.h"
#include "content/editorcurtainitem.h"
#include "content/filebutton.h"
#include "content/toolbox.h"
#include "content/zoombutton.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

using namespace DrawingFixture;

namespace {
// The links are web addresses, which both kinds of link open; the test takes their opening.
const char Scheme[] = "https";
// Every item of a row stands with its top-left corner here; a tap lands at the middle of its icon or handle.
const QPointF Corner(100, 100);
const QPointF Inside(112, 112);
} // namespace

class TestContentTaps : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { opened.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void tapActsAndDrawsNothing_data();
    void tapActsAndDrawsNothing();
    void pressBesideOrOnACurtainBodyDraws_data();
    void pressBesideOrOnACurtainBodyDraws();
    void tapOnTheAnswerClosesIt();

private:
    QGraphicsItem *makeItem(const QString &kind);

    QWidget host;
    AnswerBox *box = nullptr;
    std::unique_ptr<OnePageView> page;
    QList<QUrl> opened;
};

void TestContentTaps::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    box = new AnswerBox(&host);
    QDesktopServices::setUrlHandler(QLatin1String(Scheme), this, "openUrl");
    // The book's own links open only as web addresses (or files of its data folder).
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
}

void TestContentTaps::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QLatin1String(Scheme));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestContentTaps::init()
{
    page = std::make_unique<OnePageView>();
    box->hide();
    opened.clear();
}

void TestContentTaps::cleanup()
{
    page.reset();
}

QGraphicsItem *TestContentTaps::makeItem(const QString &kind)
{
    const QUrl link(QStringLiteral("%1://example.org/lesson").arg(QLatin1String(Scheme)));
    QGraphicsItem *item = nullptr;
    if (kind == QLatin1String("zoom button")) {
        item = new ZoomButton(2, &page->view);
    } else if (kind == QLatin1String("answer tick")) {
        item = new AnswerButton(2, QStringLiteral("Ankara"));
    } else if (kind == QLatin1String("media button")) {
        item = new FileButton(Media::Url, QUrl(QStringLiteral("https://example.org/lesson")));
    } else if (kind == QLatin1String("media link")) {
        item = new FileItem(Media::Url, link);
    } else if (kind == QLatin1String("book curtain")) {
        // Widened to the left by its handle, which then stands at the corner.
        item = new EditorCurtainItem(QRectF(Corner + QPointF(24, 0), QSizeF(200, 100)));
    } else {
        item = new CurtainItem(QRectF(Corner, QSizeF(200, 100)));
    }
    if (item->type() != ItemType::Curtain && item->type() != ItemType::BookCurtain) {
        item->setPos(Corner);
    }
    page->scene->addItem(item);
    return item;
}

void TestContentTaps::tapActsAndDrawsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tool");
    const QStringList kinds = {QStringLiteral("zoom button"),  QStringLiteral("answer tick"),
                               QStringLiteral("media button"), QStringLiteral("media link"),
                               QStringLiteral("book curtain"), QStringLiteral("curtain")};
    const QStringList tools = {QStringLiteral("Eraser"),    QStringLiteral("Highlight"),
                               QStringLiteral("Draw"),      QStringLiteral("Line"),
                               QStringLiteral("Rectangle"), QStringLiteral("Ellipse"),
                               QStringLiteral("Triangle"),  QStringLiteral("Curtain")};
    for (const QString &kind : kinds) {
        for (int i = 0; i < tools.size(); ++i) {
            QTest::addRow("%s, %s", qPrintable(kind), qPrintable(tools.at(i)))
                << kind << int(Tool::Eraser) + i;
        }
    }
}

void TestContentTaps::tapActsAndDrawsNothing()
{
    QFETCH(QString, kind);
    QFETCH(int, tool);
    // A stroke of an earlier lesson lies under the item: the eraser must not take it.
    auto *earlier = new StrokeItem(QPainterPath(QPointF(90, 112)));
    earlier->appendSegment(QPointF(300, 112));
    earlier->finish();
    earlier->setPen(QPen(Qt::black, 5));
    earlier->setZValue(ItemZValue);
    page->scene->addItem(earlier);
    QGraphicsItem *item = makeItem(kind);
    page->view.setTool(tool);
    const int itemsBefore = page->scene->items().size();
    QSignalSpy slides(&page->view, &View::questionChanged);

    Scene &scene = *page->scene;
    click(scene, Inside);
    if (kind == QLatin1String("media link")) {
        // A double tap: the second press arrives as a double click, which opens the link.
        sendMouse(scene, QEvent::GraphicsSceneMouseDoubleClick, Inside, Qt::LeftButton,
                  Qt::LeftButton);
        sendMouse(scene, QEvent::GraphicsSceneMouseRelease, Inside, Qt::LeftButton, Qt::NoButton);
    }

    QVERIFY(!scene.hasUnsavedChanges());
    QCOMPARE(scene.undoStack->count(), 0);
    QCOMPARE(scene.items().size(), itemsBefore);
    QCOMPARE(earlier->scene(), &scene);
    // And the item did what it is for.
    if (kind == QLatin1String("zoom button")) {
        QCOMPARE(slides.count(), 1);
    } else if (kind == QLatin1String("answer tick")) {
        QVERIFY(!box->isHidden());
    } else if (kind.startsWith(QLatin1String("media"))) {
        QCOMPARE(opened.size(), 1);
    } else {
        QVERIFY(!static_cast<CurtainItem *>(item)->closed);
    }
}

void TestContentTaps::pressBesideOrOnACurtainBodyDraws_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPointF>("press");
    QTest::addRow("beside a zoom button") << "zoom button" << QPointF(90, 112);
    QTest::addRow("beside a media button") << "media button" << QPointF(112, 140);
    QTest::addRow("on a curtain's body") << "curtain" << QPointF(200, 150);
    QTest::addRow("on a book curtain's body") << "book curtain" << QPointF(200, 150);
}

void TestContentTaps::pressBesideOrOnACurtainBodyDraws()
{
    QFETCH(QString, kind);
    QFETCH(QPointF, press);
    makeItem(kind);
    page->view.setTool(Tool::Draw);
    // The drag runs over the item; only where it starts counts.
    drag(*page->scene, points({press, Inside, QPointF(250, 250)}));
    QVERIFY(page->scene->hasUnsavedChanges());
    QCOMPARE(page->scene->undoStack->count(), 1);
    QGraphicsItem *stroke = page->scene->currentItem;
    QVERIFY(stroke);
    QCOMPARE(stroke->type(), int(ItemType::Path));
    QCOMPARE(StrokeItem::pathOf(static_cast<QGraphicsPathItem *>(stroke)).elementCount(), 3);
}

void TestContentTaps::tapOnTheAnswerClosesIt()
{
    // On a slide, where the tool box's toggle shows the answer: the toggle goes off with it, or the
    // next repaint of the slide would show the answer again.
    auto *toolbox = new Toolbox(&host);
    toolbox->setQuestion(QStringLiteral("Ankara"), QVector<QUrl>(6));
    QVERIFY(toolbox->answerToggleButton);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    toolbox->answerToggleButton->setChecked(true);
    QVERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QVERIFY(box->isHidden());
    QVERIFY(!toolbox->answerToggleButton->isChecked());
    toolbox->syncAnswerBox();
    QVERIFY(box->isHidden());
    delete toolbox;
}

QTEST_MAIN(TestContentTaps)
#include "tst_contenttaps.moc"
