// The program's own viewer: each media kind opens in the pane that shows it, over the view it was
// pressed on; KAPAT and Escape close it and give the view back; the page and zoom keys act on it;
// a video's frames move; what cannot be shown closes the viewer with a note and one log line.

#include "../logcatcher.h"
#include "mediafixture.h"

#include "content/toolbox.h"
#include "media/documentpane.h"
#include "media/linkopener.h"
#include "media/mediaviewer.h"
#include "media/picturepane.h"
#include "media/playerpane.h"
#include "media/soundoutput.h"
#include "media/videosurface.h"
#include "tools/notelabel.h"

#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QToolButton>
#include <QWidget>
#include <QtTest>

// Each test opens a file of the fixture over the view through openFile() and then looks at the
// viewer and its pane from outside: keys, clicks, touches, grabbed pixels, notes and log lines.
// Files load and films play from the event loop, so the tests wait with QTRY or a signal spy where
// a result comes later, and compare directly where it has to be there at once. init() builds a
// fresh view before every test function and data row, and cleanup() destroys it.
class TestMediaViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void kinds_data();
    void kinds();
    void videoMoves_data();
    void videoMoves();
    void documentPages();
    void pictureZoom();
    void picturePinchAndDrag();
    void closing_data();
    void closing();
    void toolBoxKeptHidden();
    void cannotShow_data();
    void cannotShow();
    void videoWithoutSound();

private:
    // Gives null when no viewer stands in front of the view, so callers check the result before
    // they use it.
    MediaViewer *openFile(const QString &name);
    QString noteText() const;

    // Made once in initTestCase() and shared by the tests. cannotShow() adds a file of its own to
    // it.
    MediaFixture fixture;
    // Parent of the viewer, and of the note that is left when a viewer closes itself.
    std::unique_ptr<QWidget> view;
};

// A failure here makes Qt Test skip the test functions, so none of them runs against a half-made
// fixture.
void TestMediaViewer::initTestCase()
{
    QString failure;
    QVERIFY2(fixture.make(&failure), qPrintable(failure));
}

void TestMediaViewer::init()
{
    view = std::make_unique<QWidget>();
    // A plain widget takes no keyboard focus by default. closing() expects the view to have the
    // focus again after the viewer, which needs a policy that lets it.
    view->setFocusPolicy(Qt::StrongFocus);
    view->resize(1280, 720);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // Pretends there is a sound output, so that the films and sounds do not depend on the machine
    // that runs the tests. videoWithoutSound() replaces this check with its opposite.
    SoundOutput::setCheck([] { return true; });
}

// Runs after failed tests too. The view goes first and takes a viewer that is still open with it,
// as its child, while the sound check of the test is still set; an empty check then replaces it.
void TestMediaViewer::cleanup()
{
    view.reset();
    SoundOutput::setCheck({});
}

// Takes the same way as a link pressed in the book instead of making a viewer directly, so the
// choice of the pane by LinkOpener is tested as well.
MediaViewer *TestMediaViewer::openFile(const QString &name)
{
    LinkOpener::open(QUrl::fromLocalFile(fixture.path(name)), LinkOpener::Source::Book, view.get());
    return MediaViewer::inFront(view.get());
}

// Searches the view at all depths and takes the last note found. Without a note the text is empty,
// so a comparison fails with a readable message rather than on a missing label.
QString TestMediaViewer::noteText() const
{
    const QList<NoteLabel *> notes = view->findChildren<NoteLabel *>();
    return notes.isEmpty() ? QString() : notes.last()->text();
}

// The second column is compared with the class name in the pane's meta object, so it has to be the
// exact name of the class, not of a base class.
void TestMediaViewer::kinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pane");

    QTest::newRow("PNG picture") << "picture.png" << "PicturePane";
    QTest::newRow("JPEG picture") << "photo.jpg" << "PicturePane";
    QTest::newRow("teacher's picture in user") << "user/mine.png" << "PicturePane";
    QTest::newRow("PDF document") << "sheet.pdf" << "DocumentPane";
    QTest::newRow("WebM video") << "film.webm" << "PlayerPane";
    QTest::newRow("MP4 video with H.264 and AAC") << "film.mp4" << "PlayerPane";
    QTest::newRow("WAV sound") << "sound.wav" << "PlayerPane";
    QTest::newRow("MP3 sound") << "sound.mp3" << "PlayerPane";
    QTest::newRow("Ogg sound") << "sound.ogg" << "PlayerPane";
}

void TestMediaViewer::kinds()
{
    QFETCH(QString, name);
    QFETCH(QString, pane);

    // Made before the file is opened, so that lines logged while opening count in the comparison
    // at the end.
    const LogCatcher log;
    QPointer<MediaViewer> viewer = openFile(name);
    QVERIFY(viewer);
    QCOMPARE(viewer->parentWidget(), view.get());
    QCOMPARE(viewer->geometry(), view->rect());
    QCOMPARE(QString::fromLatin1(viewer->pane->metaObject()->className()), pane);
    // The spy is attached after openFile() has returned. The signal therefore has to come from the
    // event loop later; one sent while the viewer was being made would not be counted.
    QSignalSpy shown(viewer->pane, &MediaPane::shown);
    QVERIFY(shown.wait(10000) || shown.count() == 1);
    // The file is shown, not just framed: some of the pane is not the background.
    const QImage grab = viewer->pane->grab().toImage();
    // The corner pixel stands for the background, and every seventh pixel in both directions is
    // compared with it until one differs. This asks of the fixture that its files do not fill the
    // pane, corner included, with one flat colour.
    const QColor background = grab.pixelColor(0, 0);
    bool drawn = false;
    for (int y = 0; y < grab.height() && !drawn; y += 7) {
        for (int x = 0; x < grab.width() && !drawn; x += 7) {
            drawn = grab.pixelColor(x, y) != background;
        }
    }
    QVERIFY(drawn);
    QVERIFY(viewer->closeButton->isVisible());
    QCOMPARE(viewer->closeButton->text(), QStringLiteral("KAPAT"));
    // Only the program's own lines: Qt Multimedia and the libraries said nothing into the log.
    QCOMPARE(LogCatcher::text(), QString());
}

void TestMediaViewer::videoMoves_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("WebM") << "film.webm";
    QTest::newRow("MP4") << "film.mp4";
}

// Frames are counted at the surface and the pane is also grabbed twice: the counter proves that
// frames arrive, the two unequal pictures that something visible changes.
void TestMediaViewer::videoMoves()
{
    QFETCH(QString, name);
    MediaViewer *viewer = openFile(name);
    QVERIFY(viewer);
    auto *player = qobject_cast<PlayerPane *>(viewer->pane);
    QVERIFY(player);
    QTRY_VERIFY_WITH_TIMEOUT(player->surface->framesPresented() >= 2, 10000);
    QVERIFY(player->hasVideo());
    // Accepts 00:00 to 00:09 but not 00:10, so the film has to be in its first ten seconds here
    // and at the check further down.
    QTRY_VERIFY(player->timeLabel->text().startsWith(QStringLiteral("00:0")));
    const QImage first = player->grab().toImage();
    const int seen = player->surface->framesPresented();
    // Counts on from the frames seen when the first picture was taken, so the ten frames lie
    // between the two grabs.
    QTRY_VERIFY_WITH_TIMEOUT(player->surface->framesPresented() >= seen + 10, 10000);
    QVERIFY(player->grab().toImage() != first);
    QTRY_VERIFY(player->positionBar->value() > 0);
    QVERIFY(player->timeLabel->text().startsWith(QStringLiteral("00:0")));

    // The large button pauses and plays; while paused, the position bar dragged by the teacher and
    // Home move the film; Space pauses from the keyboard.
    player->playButton->click();
    QTRY_COMPARE(player->player->state(), QMediaPlayer::PausedState);
    const qint64 duration = player->player->duration();
    // Keeps the two seeks below apart. With a length of 1001 ms three quarters are 750, so the
    // drag ends above 450, while Home has to end below 300; in a much shorter film one position
    // could satisfy both.
    QVERIFY(duration > 1000);
    // QSlider reports a move as a drag only while it is held down, so the order press, move,
    // release matters. The bar counts in the player's milliseconds, which is why the position set
    // here can be compared with the player's.
    player->positionBar->setSliderDown(true);
    player->positionBar->setSliderPosition(int(duration * 3 / 4));
    player->positionBar->setSliderDown(false);
    QTRY_VERIFY(std::abs(player->player->position() - duration * 3 / 4) < 300);
    QTest::keyClick(viewer, Qt::Key_Home);
    QTRY_VERIFY(player->player->position() < 300);
    player->playButton->click();
    QTRY_COMPARE(player->player->state(), QMediaPlayer::PlayingState);
    QTest::keyClick(viewer, Qt::Key_Space);
    QTRY_COMPARE(player->player->state(), QMediaPlayer::PausedState);
}

// The fixture's pages are told apart by the colour at their centre: red, green and blue for pages
// 0, 1 and 2. Both the page number and the colour are checked, since the number could change
// without the picture following.
void TestMediaViewer::documentPages()
{
    MediaViewer *viewer = openFile(QStringLiteral("sheet.pdf"));
    QVERIFY(viewer);
    auto *document = qobject_cast<DocumentPane *>(viewer->pane);
    QVERIFY(document);
    QTRY_VERIFY_WITH_TIMEOUT(document->isPageShown(), 10000);
    QCOMPARE(document->pageCount(), MediaFixture::PdfPages);
    // Grabs the pane anew at each call, so it gives the colour shown at that moment and can be
    // repeated by QTRY_COMPARE.
    const auto centreColour = [document] {
        return document->grab().toImage().pixelColor(document->width() / 2, document->height() / 2);
    };
    QCOMPARE(centreColour(), QColor(Qt::red));

    // The keys of the keyboard and of the tool bar, then the pane's own buttons.
    const QList<QPair<int, int>> steps = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2},
                                          {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1},
                                          {Qt::Key_Home, 0},     {Qt::Key_End, 2},
                                          {Qt::Key_Left, 1},     {Qt::Key_Space, 2}};
    // The page number has to change within the key press, while the picture of the page may come
    // later. The second of the two PageDown steps to page 2 shows that the last page is not
    // passed.
    for (const auto &[key, page] : steps) {
        QTest::keyClick(viewer, Qt::Key(key));
        QCOMPARE(document->currentPage(), page);
        QTRY_VERIFY(document->isPageShown());
    }
    QCOMPARE(centreColour(), QColor(Qt::blue));
    // The button is found by its sign. From page 2 one click gives page 1; if two buttons bore the
    // sign, both would be clicked and the page would be 0.
    const QList<QToolButton *> buttons = viewer->findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        if (button->text() == QStringLiteral("◀")) {
            button->click();
        }
    }
    QCOMPARE(document->currentPage(), 1);
    QTRY_COMPARE(centreColour(), QColor(Qt::green));
}

// Zoom 1.0 means fitted to the pane, not the picture's own pixels. The test goes from there up,
// along the pan to its limit, back to fitted, and finally up to the largest zoom.
void TestMediaViewer::pictureZoom()
{
    MediaViewer *viewer = openFile(QStringLiteral("picture.png"));
    QVERIFY(viewer);
    auto *picture = qobject_cast<PicturePane *>(viewer->pane);
    QVERIFY(picture);
    QTRY_VERIFY_WITH_TIMEOUT(picture->hasPicture(), 10000);
    QCOMPARE(picture->zoom(), 1.0);
    // Fitted to the screen: the small picture is enlarged until it meets two edges of the pane.
    const QImage fitted = picture->grab().toImage();
    const QColor background = fitted.pixelColor(0, 0);
    // Measures the picture along the middle row or the middle column, from the first to the last
    // pixel that is not background, both included: pixels 10 to 14 give 5. Background colour
    // inside the picture does not shorten the span, and a line without picture gives 0.
    const auto span = [&fitted, background](bool across) {
        int first = -1;
        int last = -1;
        const int length = across ? fitted.width() : fitted.height();
        for (int i = 0; i < length; ++i) {
            const QColor pixel = across ? fitted.pixelColor(i, fitted.height() / 2)
                                        : fitted.pixelColor(fitted.width() / 2, i);
            if (pixel != background) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        return first < 0 ? 0 : last - first + 1;
    };
    // One direction is enough, because a picture of another shape than the pane leaves a border in
    // the other. Two pixels are allowed for rounding: in 1000 pixels a span of 998 passes.
    QVERIFY2(span(true) >= fitted.width() - 2 || span(false) >= fitted.height() - 2,
             qPrintable(QStringLiteral("%1 x %2 in %3 x %4")
                            .arg(span(true))
                            .arg(span(false))
                            .arg(fitted.width())
                            .arg(fitted.height())));

    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(viewer, Qt::Key_Plus);
    }
    // Each press multiplies the zoom by 1.25: 1.25, 1.5625, 1.953125 and 2.44140625.
    QCOMPARE(picture->zoom(), 1.25 * 1.25 * 1.25 * 1.25);
    // Right looks further to the right, so the picture itself moves left and its pan becomes
    // negative.
    QTest::keyClick(viewer, Qt::Key_Right);
    QVERIFY(picture->pan().x() < 0);
    // Panned no further than the picture's edge reaching the middle.
    for (int i = 0; i < 50; ++i) {
        QTest::keyClick(viewer, Qt::Key_Right);
    }
    // After this many steps the pan stands at its limit, so one more press has to leave it exactly
    // where it is.
    const double limit = picture->pan().x();
    QTest::keyClick(viewer, Qt::Key_Right);
    QCOMPARE(picture->pan().x(), limit);

    // Fitting resets the pan together with the zoom; a pan left over would show the fitted picture
    // off centre.
    viewer->findChild<QToolButton *>(QStringLiteral("fit"))->click();
    QCOMPARE(picture->zoom(), 1.0);
    QCOMPARE(picture->pan(), QPointF());
    // The fitted size is also the smallest: zooming out from it changes nothing.
    QTest::keyClick(viewer, Qt::Key_Minus);
    QCOMPARE(picture->zoom(), 1.0);
    // Twenty steps of 1.25 would come to about 86.7 without a limit, so the zoom ends exactly at
    // the maximum instead of stopping one step short of it.
    for (int i = 0; i < 20; ++i) {
        viewer->findChild<QToolButton *>(QStringLiteral("zoomIn"))->click();
    }
    QCOMPARE(picture->zoom(), PicturePane::MaximumZoom);
}

void TestMediaViewer::picturePinchAndDrag()
{
    MediaViewer *viewer = openFile(QStringLiteral("photo.jpg"));
    QVERIFY(viewer);
    auto *picture = qobject_cast<PicturePane *>(viewer->pane);
    QVERIFY(picture);
    QTRY_VERIFY_WITH_TIMEOUT(picture->hasPicture(), 10000);

    // Two fingers drawn apart to twice their distance zoom the picture to twice its fitted size.
    QTouchDevice *screen = QTest::createTouchDevice();
    const QPoint centre = picture->rect().center();
    // Gives the two finger positions at the same distance left and right of the centre. The
    // fingers are twice that distance apart: 50 means 100 pixels between them.
    const auto pair = [&](int apart) {
        return std::make_pair(centre - QPoint(apart, 0), centre + QPoint(apart, 0));
    };
    // A touch sequence is sent when its temporary object is destroyed at the end of the statement.
    // Both fingers stand in one statement so that they arrive as one event with two points.
    QTest::touchEvent(picture, screen)
        .press(0, pair(50).first, picture)
        .press(1, pair(50).second, picture);
    // Two moves show that the zoom follows the distance at the start: 150 / 100 gives 1.5 and 200
    // / 100 gives 2.0. Multiplying the two factors would give 3.0.
    for (int apart : {75, 100}) {
        QTest::touchEvent(picture, screen)
            .move(0, pair(apart).first, picture)
            .move(1, pair(apart).second, picture);
    }
    QTest::touchEvent(picture, screen)
        .release(0, pair(100).first, picture)
        .release(1, pair(100).second, picture);
    QVERIFY2(qAbs(picture->zoom() - 2.0) < 0.01, qPrintable(QString::number(picture->zoom())));

    // One finger drags the zoomed picture; so does the pen or the mouse.
    const QPoint dragged = centre + QPoint(-60, -40);
    QTest::touchEvent(picture, screen).press(0, centre, picture);
    QTest::touchEvent(picture, screen).move(0, dragged, picture);
    QTest::touchEvent(picture, screen).release(0, dragged, picture);
    // The pan equals the finger's way in pixels of the pane, whatever the zoom. It also shows that
    // the pinch about the centre left no pan behind, as that would be added here.
    QCOMPARE(picture->pan(), QPointF(-60, -40));
    QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, centre + QPoint(30, 20), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    QApplication::sendEvent(picture, &move);
    // A new drag goes on from the pan already there: -60 + 30 and -40 + 20. sendEvent() delivers
    // at once, so nothing has to be waited for.
    QCOMPARE(picture->pan(), QPointF(-30, -20));
}

void TestMediaViewer::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("KAPAT") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("view left") << "hide view";
}

// Guarded pointers are used because the viewer and its player are destroyed while the test watches
// them.
void TestMediaViewer::closing()
{
    QFETCH(QString, how);
    QPointer<MediaViewer> viewer = openFile(QStringLiteral("film.webm"));
    QVERIFY(viewer);
    QPointer<QMediaPlayer> player = qobject_cast<PlayerPane *>(viewer->pane)->player;
    QTRY_COMPARE(player->state(), QMediaPlayer::PlayingState);
    QSignalSpy closed(viewer.data(), &MediaViewer::closed);

    if (how == QLatin1String("button")) {
        QTest::mouseClick(viewer->closeButton, Qt::LeftButton);
    } else if (how == QLatin1String("escape")) {
        QTest::keyClick(viewer, Qt::Key_Escape);
    } else {
        view->hide();
    }
    // The signal and the empty place in front of the view have to be there as soon as the click,
    // key or hiding returns. Only the destruction of the viewer is waited for, since it may happen
    // later in the event loop.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!MediaViewer::inFront(view.get()));
    // The viewer, its player and its frames are given back.
    QTRY_VERIFY(!viewer);
    // Checked without waiting: the player may not outlive the viewer, or the film could go on
    // unseen.
    QVERIFY(!player);
    // A hidden widget cannot have the focus, so this is checked only for the two ways that leave
    // the view on screen.
    if (how != QLatin1String("hide view")) {
        QVERIFY(view->hasFocus());
    }
}

// The tool box is a sibling of the slide, not its child, so the viewer covering the slide has to
// reach it through the window. The test builds its own window for that and leaves the shared view
// alone.
void TestMediaViewer::toolBoxKeptHidden()
{
    QWidget window;
    window.resize(1280, 720);
    auto *slide = new QWidget(&window);
    slide->setGeometry(window.rect());
    auto *toolbox = new Toolbox(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    toolbox->show();

    LinkOpener::open(QUrl::fromLocalFile(fixture.path(QStringLiteral("picture.png"))),
                     LinkOpener::Source::Book, slide);
    QPointer<MediaViewer> viewer = MediaViewer::inFront(slide);
    QVERIFY(viewer);
    QVERIFY(!toolbox->isVisible());
    // The slide's view shows its tool box again whenever it paints; it stays under the viewer.
    toolbox->show();
    QVERIFY(!toolbox->isVisible());
    // A direct call, with the effect expected at once: closing the viewer makes the tool box
    // visible again.
    viewer->closeViewer();
    QVERIFY(toolbox->isVisible());
}

// The note is a fragment to be found anywhere in the shown text, while the log text is the start
// of the line, so that details may follow it.
void TestMediaViewer::cannotShow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("logged");

    QTest::newRow("locked PDF") << "locked.pdf" << "parola korumalı"
                                << "Could not show the document locked.pdf: it is locked";
    QTest::newRow("film no plugin plays") << "broken.mp4" << "oynatılamıyor"
                                          << "Could not play broken.mp4";
    QTest::newRow("damaged picture") << "broken.png" << "Resim açılamadı"
                                     << "Could not show the picture broken.png";
}

void TestMediaViewer::cannotShow()
{
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(QString, logged);

    // The damaged picture is the film's bytes under a picture's name, which sends them to the
    // picture pane. QFile::copy() does not overwrite, so from the second row on the file made by
    // the first one stays.
    QFile::copy(fixture.path(QStringLiteral("broken.mp4")), fixture.path(QStringLiteral("broken.png")));
    const LogCatcher log;
    QPointer<MediaViewer> viewer = openFile(name);
    QVERIFY(viewer);
    // The viewer opens first and closes by itself once loading has failed, so it is waited for.
    // The note is read after that and so must belong to the view, not to the viewer that is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!viewer, 10000);
    QVERIFY2(noteText().contains(note), qPrintable(noteText()));
    QCOMPARE(LogCatcher::lines().size(), 1);
    QVERIFY2(LogCatcher::lines().first().startsWith(logged), qPrintable(LogCatcher::text()));
}

// Missing sound does not end the film: the viewer stays, frames go on, and a single note tells of
// it.
void TestMediaViewer::videoWithoutSound()
{
    // Has to come before the file is opened, and overrides what init() has set; cleanup() clears
    // it again.
    SoundOutput::setCheck([] { return false; });
    const LogCatcher log;
    MediaViewer *viewer = openFile(QStringLiteral("film.webm"));
    QVERIFY(viewer);
    auto *player = qobject_cast<PlayerPane *>(viewer->pane);
    QTRY_VERIFY_WITH_TIMEOUT(player->surface->framesPresented() >= 5, 10000);
    QVERIFY(MediaViewer::inFront(view.get()) == viewer);
    // Searched under the viewer, unlike in cannotShow(): here the viewer stays open and carries
    // the note itself.
    const QList<NoteLabel *> notes = viewer->findChildren<NoteLabel *>();
    QCOMPARE(notes.size(), 1);
    QVERIFY(notes.first()->text().contains(QStringLiteral("sessiz")));
    QCOMPARE(LogCatcher::lines(),
             QStringList{QStringLiteral("No sound output: film.webm plays without sound")});
}

QTEST_MAIN(TestMediaViewer)
#include "tst_mediaviewer.moc"
