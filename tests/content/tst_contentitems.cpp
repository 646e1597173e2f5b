// boardbook-test: sanitized
// The book's content items: which presses they take and which they let through to the items below,
// the answer tick's toggle of the shared answer display, the book curtain's geometry and handle.

#include "content/answerbox.h"
#include "content/answerbutton.h"
#include "content/editorcurtainitem.h"
#include "content/editorpermanentcurtainitem.h"
#include "content/filebutton.h"
#include "content/zoombutton.h"
#include "display/view.h"

#include <QDesktopServices>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <memory>

// Presses are sent straight to the scene and judged by their effects: questionChanged from the
// view, addresses caught by openUrl(), and the text and visibility of the answer display. The
// window and the display last for the whole run, while the scene and the view are new for each
// row.
class TestContentItems : public QObject
{
    Q_OBJECT

public slots:
    // Stands in for the desktop's default applications.
    void openUrl(const QUrl &url) { opened.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pressThrough_data();
    void pressThrough();
    void answerToggle();
    void curtainHandle_data();
    void curtainHandle();
    void openCurtainShowsOnlyHandle();

private:
    QGraphicsItem *makeItem(const QString &kind);
    void click(const QPointF &pos, Qt::MouseButton button = Qt::LeftButton);
    QString shownAnswer() const;

    std::unique_ptr<QWidget> window;
    AnswerBox *box = nullptr;
    std::unique_ptr<View> view;
    // Declared after the view so that it is destroyed before it, along with zoom buttons that were
    // built with a pointer to that view.
    std::unique_ptr<QGraphicsScene> scene;
    QList<QUrl> opened;
};

void TestContentItems::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    for (const char *scheme : {"file", "https"}) {
        // Links opened by the media buttons end up in openUrl(), which Qt calls by its name.
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "openUrl");
    }
    window = std::make_unique<QWidget>();
    box = new AnswerBox(window.get());
    // The display is a child of the window: visible only while the window is.
    window->show();
}

void TestContentItems::cleanupTestCase()
{
    for (const char *scheme : {"file", "https"}) {
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
}

void TestContentItems::init()
{
    // Replacing the scene first deletes the items of the last test while the view they were given
    // still exists.
    scene = std::make_unique<QGraphicsScene>(0, 0, 400, 400);
    view = std::make_unique<View>(nullptr);
    opened.clear();
    // The display is shared by all tests, so an answer left showing would turn the next test's
    // first press into a different step of the toggle. -1 matches none of the questions used here.
    box->hide();
    box->setQuestionIndex(-1);
}

QGraphicsItem *TestContentItems::makeItem(const QString &kind)
{
    // Buttons stand at (100, 100); the curtain and the cover cover them with room to spare.
    QGraphicsItem *item = nullptr;
    if (kind == QLatin1String("zoom")) {
        item = new ZoomButton(4, view.get());
    } else if (kind == QLatin1String("answer")) {
        item = new AnswerButton(4, QStringLiteral("B"));
    } else if (kind == QLatin1String("file")) {
        item = new FileButton(1, QUrl(QStringLiteral("https://example.org/picture")));
    } else if (kind == QLatin1String("open curtain")) {
        // The region's handle lies left of it, from x = 66 to 90, so the press at (112, 112) in
        // pressThrough() hits the region and not the handle.
        auto *curtain = new EditorCurtainItem(QRectF(90, 90, 50, 50));
        curtain->closed = false;
        item = curtain;
    } else if (kind == QLatin1String("curtain")) {
        item = new EditorCurtainItem(QRectF(90, 90, 50, 50));
    } else {
        item = new EditorPermanentCurtainItem(QRectF(90, 90, 50, 50));
    }
    // Only the buttons are moved. A curtain or cover already has scene coordinates in its
    // rectangle, and a position would shift it a second time.
    if (item->type() <= QGraphicsItem::UserType + 5) {
        item->setPos(100, 100);
    }
    // The scene takes ownership of the item.
    scene->addItem(item);
    return item;
}

// No view is involved: the events go to the scene, which finds the item under `pos` itself. An
// item that accepts the press grabs the mouse until the release.
void TestContentItems::click(const QPointF &pos, Qt::MouseButton button)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(pos);
    press.setButtonDownScenePos(button, pos);
    press.setButton(button);
    press.setButtons(button);
    QCoreApplication::sendEvent(scene.get(), &press);
    // No held buttons are set on the release, which tells the scene that the last one is up and
    // ends the grab. Otherwise the next press would go to the old item wherever it fell.
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(pos);
    release.setButton(button);
    QCoreApplication::sendEvent(scene.get(), &release);
}

// Returns the label's source text, so the expected strings include the font tag.
QString TestContentItems::shownAnswer() const
{
    return box->findChild<QLabel *>()->text();
}

void TestContentItems::pressThrough_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("slides");
    QTest::addColumn<int>("links");

    // The zoom button acts and still passes the press on, so both items respond.
    QTest::newRow("zoom button over media button") << "zoom"
                                                   << "file" << int(Qt::LeftButton) << 1 << 1;
    // The right button has the same effect as the left one here.
    QTest::newRow("right press on zoom button over media button")
        << "zoom"
        << "file" << int(Qt::RightButton) << 1 << 1;
    QTest::newRow("answer tick over media button") << "answer"
                                                   << "file" << int(Qt::LeftButton) << 0 << 1;
    // The media button keeps the press: the link opens and the slide does not.
    QTest::newRow("media button over zoom button") << "file"
                                                   << "zoom" << int(Qt::LeftButton) << 0 << 1;
    QTest::newRow("closed curtain over zoom button") << "curtain"
                                                     << "zoom" << int(Qt::LeftButton) << 0 << 0;
    // An open curtain still stops presses inside its region, even though it draws nothing there.
    QTest::newRow("open curtain over media button") << "open curtain"
                                                    << "file" << int(Qt::RightButton) << 0 << 0;
    // The cover only hides: the press goes through to whatever lies below.
    QTest::newRow("permanent cover over zoom button") << "cover"
                                                      << "zoom" << int(Qt::LeftButton) << 1 << 0;
    QTest::newRow("permanent cover over media button") << "cover"
                                                       << "file" << int(Qt::LeftButton) << 0 << 1;
}

void TestContentItems::pressThrough()
{
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    QFETCH(int, button);
    QFETCH(int, slides);
    QFETCH(int, links);

    // Items of equal z value stack in the order they are added, so the bottom one has to be made
    // first.
    makeItem(bottom);
    makeItem(top);
    QSignalSpy spy(view.get(), &View::questionChanged);
    click(QPointF(112, 112), Qt::MouseButton(button));
    QCOMPARE(spy.count(), slides);
    if (slides) {
        // The signal carries the question index given to the zoom button in makeItem().
        QCOMPARE(spy.first().first().toInt(), 4);
    }
    QCOMPARE(opened.size(), links);
}

void TestContentItems::answerToggle()
{
    auto *five = new AnswerButton(5, QStringLiteral("Ankara"));
    auto *three = new AnswerButton(3, QStringLiteral("İzmir"));
    scene->addItem(five);
    scene->addItem(three);
    three->setPos(200, 200);
    const QPointF onFive(12, 12);
    const QPointF onThree(212, 212);

    click(onFive);
    QVERIFY(box->isVisible());
    QCOMPARE(shownAnswer(), QStringLiteral("<font color='red'>Ankara</font>"));
    QCOMPARE(box->questionIndex(), 5);

    // A press on another question's tick switches the answer and leaves the display visible.
    click(onThree);
    QVERIFY(box->isVisible());
    QCOMPARE(shownAnswer(), QStringLiteral("<font color='red'>İzmir</font>"));
    QCOMPARE(box->questionIndex(), 3);

    // A second press on the same tick hides it.
    click(onThree);
    QVERIFY(box->isHidden());

    // Hidden by other means (the book view hidden), the display comes back with the pressed answer.
    click(onFive);
    box->hide();
    // The display already holds question 5 here. Going by the index alone would hide it again, so
    // visibility has to count as well.
    click(onFive);
    QVERIFY(box->isVisible());
    QCOMPARE(shownAnswer(), QStringLiteral("<font color='red'>Ankara</font>"));
}

void TestContentItems::curtainHandle_data()
{
    QTest::addColumn<QRectF>("region");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("closed");

    const QRectF region(100, 50, 200, 80);
    // The handle is 24 by 24 and covers x from 76 to 100 and y from 50 to 74. A curtain starts
    // closed, so false means that the press opened it.
    QTest::newRow("left press on the handle")
        << region << QPointF(80, 60) << int(Qt::LeftButton) << false;
    QTest::newRow("handle's top-left corner")
        << region << QPointF(76, 50) << int(Qt::LeftButton) << false;
    QTest::newRow("left press in the region")
        << region << QPointF(110, 60) << int(Qt::LeftButton) << true;
    // y = 75 is past the handle's lower edge at 74, though still in the strip left of the region.
    QTest::newRow("just below the handle")
        << region << QPointF(80, 75) << int(Qt::LeftButton) << true;
    QTest::newRow("right press on the handle")
        << region << QPointF(80, 60) << int(Qt::RightButton) << true;
    // A region of no height is only its handle, which must still be hit.
    QTest::newRow("flat region, on the handle")
        << QRectF(100, 50, 200, 0) << QPointF(88, 62) << int(Qt::LeftButton) << false;
}

void TestContentItems::curtainHandle()
{
    QFETCH(QRectF, region);
    QFETCH(QPointF, pos);
    QFETCH(int, button);
    QFETCH(bool, closed);

    auto *curtain = new EditorCurtainItem(region);
    scene->addItem(curtain);
    // The rectangle is widened to the left by the handle's width: (100,50,200,80) becomes
    // (76,50,224,80), in scene coordinates because the position stays at zero.
    QCOMPARE(curtain->rect(), region.adjusted(-24, 0, 0, 0));
    QCOMPARE(curtain->pos(), QPointF());
    click(pos, Qt::MouseButton(button));
    QCOMPARE(curtain->closed, closed);
}

void TestContentItems::openCurtainShowsOnlyHandle()
{
    auto *curtain = new EditorCurtainItem(QRectF(100, 50, 200, 80));
    scene->addItem(curtain);
    // Scene and image are both 400 by 400, so one scene unit is one pixel and pixels can be looked
    // up by scene position.
    const auto render = [this] {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene->render(&painter, QRectF(0, 0, 400, 400), QRectF(0, 0, 400, 400));
        return image;
    };
    // (200, 100) lies inside the region: white while the curtain is closed, and the black
    // background once it is open.
    QCOMPARE(render().pixelColor(200, 100), QColor(Qt::white));
    click(QPointF(80, 60));
    const QImage open = render();
    QCOMPARE(open.pixelColor(200, 100), QColor(Qt::black));
    // The handle is drawn at the rectangle's top-left corner, left of the region.
    QImage handle(24, 24, QImage::Format_ARGB32);
    handle.fill(Qt::black);
    // The temporary painter ends with this statement, so the image is finished before it is
    // compared. Both images start from the same black, so transparent parts of the handle match
    // too.
    QPainter(&handle).drawPixmap(0, 0, curtain->handle);
    QCOMPARE(open.copy(76, 50, 24, 24), handle);
}

QTEST_MAIN(TestContentItems)
#include "tst_contentitems.moc"
