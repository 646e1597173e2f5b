// boardbook-test: sanitized
// The question tool box: the buttons it builds for a slide, what they do on a view, and how it
// keeps the answer display in step with its toggle.

#include "annotation/mediakind.h"
#include "annotation/scene.h"
#include "annotation/toolmode.h"
#include "content/answerbox.h"
#include "content/toolbox.h"
#include "display/view.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Links = QVector<QUrl>;
Q_DECLARE_METATYPE(Links)

class TestToolbox : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { opened.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void buttons_data();
    void buttons();
    void buttonActions();
    void answerToggle();
    void placement();

private:
    // The buttons top to bottom, by their member names.
    QStringList buttonNames() const;

    // The window owns the display and the tool box, so all three last for the whole run. Only the
    // view is renewed between tests.
    std::unique_ptr<QWidget> window;
    AnswerBox *box = nullptr;
    Toolbox *toolbox = nullptr;
    std::unique_ptr<View> view;
    QList<QUrl> opened;
};

namespace {

// The list is indexed by media kind and has one place for each. An empty argument leaves an empty
// address, for which the tool box builds no button.
Links sixLinks(const QString &url, const QString &youtube, const QString &video,
               const QString &audio, const QString &image, const QString &file)
{
    Links links(Media::Count);
    links[Media::Url] = QUrl(url);
    links[Media::Youtube] = QUrl(youtube);
    links[Media::Video] = video.isEmpty() ? QUrl() : QUrl::fromLocalFile(video);
    links[Media::Audio] = audio.isEmpty() ? QUrl() : QUrl::fromLocalFile(audio);
    links[Media::Image] = image.isEmpty() ? QUrl() : QUrl::fromLocalFile(image);
    links[Media::File] = file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
    return links;
}

} // namespace

void TestToolbox::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    for (const char *scheme : {"file", "https"}) {
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "openUrl");
    }
    window = std::make_unique<QWidget>();
    box = new AnswerBox(window.get());
    toolbox = new Toolbox(window.get());
    // The display and the tool box are children of the window: visible only while it is.
    window->show();
    // The tool box makes itself known as the shared instance when it is constructed.
    QCOMPARE(Toolbox::instance(), toolbox);
}

void TestToolbox::cleanupTestCase()
{
    for (const char *scheme : {"file", "https"}) {
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
}

void TestToolbox::init()
{
    view = std::make_unique<View>(nullptr);
    // A view without a document has no scenes, so one is added by hand; buttonActions() checks
    // that it receives the tool mode.
    view->scenes.append(new Scene(0, view.get()));
    view->sceneCount = 1;
    view->currentIndex = 0;
    // The tool box outlives each view and has to be given the new one before a test uses it.
    toolbox->setView(view.get());
    opened.clear();
}

void TestToolbox::cleanup()
{
    // Hidden before the view goes, because the tool box places itself by that view while it is
    // shown.
    toolbox->hide();
    view.reset();
}

QStringList TestToolbox::buttonNames() const
{
    const QList<QPair<QToolButton *, QString>> members{
        {toolbox->urlLinkButton, "url"},         {toolbox->youtubeLinkButton, "youtube"},
        {toolbox->videoLinkButton, "video"},     {toolbox->audioLinkButton, "audio"},
        {toolbox->imageLinkButton, "image"},     {toolbox->fileLinkButton, "file"},
        {toolbox->answerToggleButton, "answer"}, {toolbox->drawToolButton, "draw"},
        {toolbox->eraserToolButton, "eraser"}};
    QStringList names;
    for (int i = 0; i < toolbox->layout->count(); ++i) {
        // A widget in the layout that is none of the known buttons shows up as "?" and fails the
        // comparison.
        QString name = QStringLiteral("?");
        for (const auto &member : members) {
            // Buttons that the slide lacks may be null, and a layout entry without a widget also
            // gives null; the first test keeps the two from matching.
            if (member.first && member.first == toolbox->layout->itemAt(i)->widget()) {
                name = member.second;
            }
        }
        names << name;
    }
    return names;
}

void TestToolbox::buttons_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Links>("links");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("only a video link") << QString() << sixLinks({}, {}, "/b/v.mp4", {}, {}, {})
                                       << QStringList{"video", "draw", "eraser"};
    QTest::newRow("everything") << "B"
                                << sixLinks("https://example.org", "https://youtu.be/x", "/b/v.mp4",
                                            "/b/a.mp3", "/b/i.png", "/b/f.pdf")
                                << QStringList{"url",  "youtube", "video", "audio", "image",
                                               "file", "answer",  "draw",  "eraser"};
    // A list with no entries at all means the same as six empty addresses. The two drawing tools
    // are always built.
    QTest::newRow("nothing") << QString() << Links() << QStringList{"draw", "eraser"};
    QTest::newRow("answer and an image") << "12" << sixLinks({}, {}, {}, {}, "/b/i.png", {})
                                         << QStringList{"image", "answer", "draw", "eraser"};
}

void TestToolbox::buttons()
{
    QFETCH(QString, answer);
    QFETCH(Links, links);
    QFETCH(QStringList, expected);

    // A slide with everything first, so that its buttons must all go.
    toolbox->setQuestion(QStringLiteral("A"),
                         sixLinks("https://a", "https://b", "/c", "/d", "/e", "/f"));
    toolbox->setQuestion(answer, links);
    QCOMPARE(buttonNames(), expected);
    // Each button is a square of 72, so the three of the first row give 216 and all nine give 648.
    QCOMPARE(toolbox->height(), 72 * expected.size());
    QCOMPARE(toolbox->sizeHint(), QSize(72, 72 * expected.size()));
    // No event loop runs between the two calls, so the old buttons must be gone at once; any whose
    // deletion was put off would still be counted.
    QCOMPARE(toolbox->findChildren<QToolButton *>().size(), expected.size());
    // The toggle exists only when the slide has an answer, and its pointer is null otherwise.
    QCOMPARE(bool(toolbox->answerToggleButton), !answer.isEmpty());
    if (toolbox->answerToggleButton) {
        QVERIFY(toolbox->answerToggleButton->isCheckable());
        QVERIFY(!toolbox->answerToggleButton->isChecked());
    }
    QVERIFY(!toolbox->drawToolButton->isCheckable());
    QCOMPARE(toolbox->drawToolButton->iconSize(), QSize(72, 72));
}

void TestToolbox::buttonActions()
{
    // A document of the book's data folder, which the tool box hands to the desktop.
    QTemporaryDir book;
    const QString previousFolder = QDir::currentPath();
    // Links to files are resolved against ./data/ of the working directory, so the test needs a
    // folder of its own with a real file in it.
    QVERIFY(QDir(book.path()).mkpath(QStringLiteral("data")) && QDir::setCurrent(book.path()));
    QFile document(QStringLiteral("data/notes.txt"));
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.close();
    const Links links = sixLinks("https://example.org/page", {}, {}, {}, {},
                                 QDir::currentPath() + QStringLiteral("/data/notes.txt"));
    toolbox->setQuestion(QString(), links);

    toolbox->eraserToolButton->click();
    QCOMPARE(view->toolMode, int(Tool::Eraser));
    // The tool must reach the scene as well as the view.
    QCOMPARE(view->scenes.first()->toolMode, int(Tool::Eraser));
    QCOMPARE(view->cursor().shape(), Qt::BitmapCursor);
    toolbox->drawToolButton->click();
    QCOMPARE(view->toolMode, int(Tool::Draw));

    toolbox->fileLinkButton->click();
    toolbox->urlLinkButton->click();
    // Restored before the last comparison, which returns from the function when it fails, and
    // before the temporary folder is deleted.
    QDir::setCurrent(previousFolder);
    // The addresses arrive in the order of the clicks, file first.
    QCOMPARE(opened, (QList<QUrl>{links[Media::File], links[Media::Url]}));
}

void TestToolbox::answerToggle()
{
    toolbox->setQuestion(QStringLiteral("Ankara"), Links());
    QVERIFY(box->isHidden());
    // The answer is handed to the display as soon as the slide is set, while the display is still
    // hidden.
    QCOMPARE(box->findChild<QLabel *>()->text(), QStringLiteral("<font color='red'>Ankara</font>"));

    toolbox->answerToggleButton->click();
    QVERIFY(box->isVisible());
    box->hide();
    // The toggle is still checked, so syncing brings back a display that something else has
    // hidden.
    toolbox->syncAnswerBox();
    QVERIFY(box->isVisible());

    // The next slide starts with an unchecked toggle and the display hidden.
    toolbox->setQuestion(QStringLiteral("İzmir"), Links());
    QVERIFY(box->isHidden());
    QVERIFY(!toolbox->answerToggleButton->isChecked());
    // With the toggle unchecked, syncing must not show the new answer.
    toolbox->syncAnswerBox();
    QVERIFY(box->isHidden());

    // A slide without an answer leaves the display alone.
    toolbox->setQuestion(QString(), Links());
    box->show();
    // There is no toggle to follow now, so a display shown by other means stays as it is.
    toolbox->syncAnswerBox();
    QVERIFY(box->isVisible());
    // The display is shared, and the next test should not find it open.
    box->hide();
}

void TestToolbox::placement()
{
    view->resize(800, 500);
    toolbox->setQuestion(QString(), sixLinks({}, {}, "/b/v.mp4", {}, {}, {}));
    QVERIFY(!toolbox->isWindow());
    QVERIFY(!toolbox->autoFillBackground());
    toolbox->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The position is read after a paint of the visible tool box, once it has placed itself by the
    // view's size.
    toolbox->repaint();
    // Three buttons of 72 make 216, so the box ends at the view's lower edge: 500 - 216 = 284. Its
    // left side is 100 in from the right edge, 800 - 100 = 700.
    QCOMPARE(toolbox->pos(), QPoint(700, 500 - 216));
}

QTEST_MAIN(TestToolbox)
#include "tst_toolbox.moc"
