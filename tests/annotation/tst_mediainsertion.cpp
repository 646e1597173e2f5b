// boardbook-test: sanitized
// The media tools: the dialogs (answered by the test), the copy into ./user/, the links they make,
// and the double click on a link whose stored file has moved.

#include "drawingfixture.h"

#include "annotation/fileitem.h"
#include "annotation/itemtypes.h"
#include "annotation/mediainsertion.h"
#include "annotation/scene.h"
#include "annotation/toolmode.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace DrawingFixture;

// Receives what QDesktopServices::openUrl would hand to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices finds this slot by the name "open" at run time, so it must stay a slot that
    // takes one QUrl. Every call is kept, in order, which lets a test see how often something was
    // opened as well as what.
    void open(const QUrl &url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

namespace {

// Goes through the scene from the bottom item to the top one. Top-level items with the same z
// value are stacked in the order they were added, so last() is then the newest link;
// sameNameRules() relies on that.
QList<FileItem *> links(const Scene &scene)
{
    QList<FileItem *> found;
    for (QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
        // The scene holds other kinds of item too, and static_cast checks nothing, so the type
        // number has to be compared first.
        if (item->type() == ItemType::FileLink) {
            found.append(static_cast<FileItem *>(item));
        }
    }
    return found;
}

// True only if the file opened and took every byte. An existing file is overwritten, but a missing
// folder is not made. The file is closed, and so flushed, when the function returns.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A missing or unreadable file gives an empty array, just as an empty file does. The tests
// therefore store non-empty contents, so that a missing copy shows up as a difference.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A point on the icon that the pixmap's mask lets a click hit.
QPointF hittablePoint(const FileItem &item)
{
    const QImage image = item.pixmap().toImage();
    // Searches the lower right quarter, starting at the middle: a 64 x 64 icon is scanned from
    // (32, 32). Only a fully opaque pixel counts, and the added 0.5 aims at the centre of that
    // pixel instead of its corner. Adding the pixel to pos() is right for an item that is neither
    // scaled nor rotated.
    for (int y = image.height() / 2; y < image.height(); ++y) {
        for (int x = image.width() / 2; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) {
                return item.pos() + QPointF(x + 0.5, y + 0.5);
            }
        }
    }
    // Reached when that quarter has no opaque pixel, and also for a null pixmap, whose size of 0
    // skips both loops.
    return item.pos();
}

} // namespace

// Drives the tools the way a user does: a test installs its answers for the file chooser or the
// address dialog, picks a tool, clicks the scene, and then looks at the links, the undo stack, the
// tool mode and the files on disk. The answers have to be installed before the click, because the
// dialog is asked for during the press. init() and cleanup() keep the current folder, the
// temporary folders and the installed answers of one test away from the next.
class TestMediaInsertion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileToolCopiesAndLinks_data();
    void fileToolCopiesAndLinks();
    void addressTool_data();
    void addressTool();
    void nothingChosenAddsNothing_data();
    void nothingChosenAddsNothing();
    void sameNameRules();
    void undoRemovesLinkAndKeepsCopy();
    void dialogTakesTheRelease();
    void doubleClickOpens_data();
    void doubleClickOpens();

private:
    QString sourceFile(const QString &name, const QByteArray &content);

    // The current folder while a test runs. Held by pointer so that init() can make a new one each
    // time; a plain member would carry the copies of one test into the next.
    std::unique_ptr<QTemporaryDir> bookFolder;
    // Lies outside the book folder, so a link to the chosen file can be told from a link to its
    // copy.
    std::unique_ptr<QTemporaryDir> elsewhere;
    QString previousFolder;
};

void TestMediaInsertion::initTestCase()
{
    // A resource collection that is linked in from a static library may not register itself, so it
    // is registered by name here, once, before any test asks for an icon.
    Q_INIT_RESOURCE(resources);
}

void TestMediaInsertion::init()
{
    // Every test runs in a fresh book folder that has no ./user/ yet.
    previousFolder = QDir::currentPath();
    bookFolder = std::make_unique<QTemporaryDir>();
    elsewhere = std::make_unique<QTemporaryDir>();
    // A failed check here keeps the test function from running, so no copy lands in the folder the
    // program was started from.
    QVERIFY(bookFolder->isValid() && elsewhere->isValid());
    QVERIFY(QDir::setCurrent(bookFolder->path()));
}

void TestMediaInsertion::cleanup()
{
    // The installed lambdas hold references to local variables of the test that has just ended.
    // cleanup() also runs after a failed test, so clearing them here covers the early returns of
    // QVERIFY and QCOMPARE.
    MediaInsertion::setFileChooser({});
    MediaInsertion::setAddressDialogRunner({});
    // Leave the book folder before it is deleted: some systems refuse to remove the current
    // folder, and relative paths would otherwise point into a folder that is gone.
    QDir::setCurrent(previousFolder);
    bookFolder.reset();
    elsewhere.reset();
}

// The name may contain a subfolder, as in "a/photo.png", so the parent folder is made first.
// Returns the full path, or an empty string if the file could not be written.
QString TestMediaInsertion::sourceFile(const QString &name, const QByteArray &content)
{
    const QString path = elsewhere->filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeFile(path, content)) {
        return QString();
    }
    return path;
}

void TestMediaInsertion::fileToolCopiesAndLinks_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    // Title and filter are compared word for word with what the tool passes to the chooser, so a
    // changed dialog text needs a change here too. Tool and kind travel as int, and the test
    // fetches them with the same type.
    QTest::newRow("file") << int(Tool::File) << QStringLiteral("Dosya Seç")
                          << QStringLiteral("*.txt *.xml *.docx *.xlsx") << int(Media::File)
                          << QStringLiteral("notes.docx");
    QTest::newRow("image") << int(Tool::Image) << QStringLiteral("Resim Seç")
                           << QStringLiteral("*.png") << int(Media::Image)
                           << QStringLiteral("map.png");
    QTest::newRow("audio") << int(Tool::Audio) << QStringLiteral("Ses Dosyası Seç")
                           << QStringLiteral("*.mp3") << int(Media::Audio)
                           << QStringLiteral("song.mp3");
    QTest::newRow("video") << int(Tool::Video) << QStringLiteral("Video Dosyası Seç")
                           << QStringLiteral("*.mp4") << int(Media::Video)
                           << QStringLiteral("clip.mp4");
}

void TestMediaInsertion::fileToolCopiesAndLinks()
{
    QFETCH(int, tool);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(int, kind);
    QFETCH(QString, name);

    const QString chosen = sourceFile(name, "content of " + name.toUtf8());
    QStringList asked;
    MediaInsertion::setFileChooser(
        [&](const QString &dialogTitle, const QString &folder, const QString &nameFilter) {
            // Each call adds three strings, so the comparison with a list of exactly three also
            // shows that the chooser was asked once.
            asked << dialogTitle << folder << nameFilter;
            return chosen;
        });

    OnePageView page;
    page.view.setTool(tool);
    click(*page.scene, QPointF(120, 80));

    QCOMPARE(asked, (QStringList{title, QDir::homePath(), filter}));
    // ./user/ did not exist: it is made, and the copy is there.
    const QString copy = bookFolder->path() + QStringLiteral("/user/") + name;
    QCOMPARE(readFile(copy), readFile(chosen));
    const QList<FileItem *> made = links(*page.scene);
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first()->fileType, kind);
    // The link must name the copy by its absolute path, not the file that was chosen.
    QCOMPARE(made.first()->url, QUrl::fromLocalFile(copy));
    QCOMPARE(made.first()->pos(), QPointF(120, 80));
    // One above the default of 0, so the link lies over items that were added without a z value.
    QCOMPARE(made.first()->zValue(), 1.0);
    QVERIFY(!made.first()->pixmap().isNull());
    // Copying and linking together make a single undo step.
    QCOMPARE(page.scene->undoStack->count(), 1);
    // The tool falls back to the arrow after one insertion, so the next click does not open the
    // dialog again.
    QCOMPARE(page.view.toolMode, int(Tool::Arrow));
}

void TestMediaInsertion::addressTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prefilled");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("kind");

    const QString video = QStringLiteral("https://www.youtube.com/");
    const QString search = QStringLiteral("https://www.google.com/");
    // The prefilled address counts as an answer: accepting the dialog without typing still makes a
    // link.
    QTest::newRow("youtube, accepted as filled in")
        << int(Tool::Youtube) << QStringLiteral("YouTube - Link") << video << video << QUrl(video)
        << int(Media::Youtube);
    QTest::newRow("youtube, a video's address")
        << int(Tool::Youtube) << QStringLiteral("YouTube - Link") << video
        << QStringLiteral("https://www.youtube.com/watch?v=abc123")
        << QUrl(QStringLiteral("https://www.youtube.com/watch?v=abc123")) << int(Media::Youtube);
    QTest::newRow("url, typed without a scheme")
        << int(Tool::Url) << QStringLiteral("Url - Link") << search
        << QStringLiteral("www.example.org/page")
        << QUrl(QStringLiteral("http://www.example.org/page")) << int(Media::Url);
    // The spaces must be gone from the stored address.
    QTest::newRow("url, spaces around")
        << int(Tool::Url) << QStringLiteral("Url - Link") << search
        << QStringLiteral("  https://example.org/a  ")
        << QUrl(QStringLiteral("https://example.org/a")) << int(Media::Url);
}

void TestMediaInsertion::addressTool()
{
    QFETCH(int, tool);
    QFETCH(QString, title);
    QFETCH(QString, prefilled);
    QFETCH(QString, typed);
    QFETCH(QUrl, url);
    QFETCH(int, kind);

    bool ran = false;
    // Called with the prepared dialog in place of a modal loop; the returned int stands for the
    // dialog's result.
    MediaInsertion::setAddressDialogRunner([&](QInputDialog &dialog) {
        ran = true;
        // QVERIFY and QCOMPARE leave the function with a plain return when they fail, which does
        // not compile in a lambda that returns int. The inner lambda returns nothing and can hold
        // them. After a failure the test is marked as failed, but the outer lambda still fills in
        // the text and returns a result.
        [&] {
            QVERIFY(!dialog.parentWidget());
            // A title and nothing else: no close, help or minimize buttons (the toolkit adds the
            // window type and the system menu to a window without parent).
            const Qt::WindowFlags flags = dialog.windowFlags();
            QVERIFY(flags & Qt::WindowTitleHint);
            QVERIFY(!(flags
                      & (Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint
                         | Qt::WindowMinMaxButtonsHint)));
            QCOMPARE(dialog.windowTitle(), title);
            QVERIFY(!dialog.windowIcon().isNull());
            QCOMPARE(dialog.inputMode(), QInputDialog::TextInput);
            QCOMPARE(dialog.labelText(), QString());
            QCOMPARE(dialog.textValue(), prefilled);
            QCOMPARE(dialog.okButtonText(), QStringLiteral("Tamam"));
            QCOMPARE(dialog.cancelButtonText(), QStringLiteral("İptal"));
            QCOMPARE(dialog.size(), QSize(500, 200));
        }();
        // Replaces the prefilled text, so the tool must read the text after the runner has
        // returned.
        dialog.setTextValue(typed);
        return int(QDialog::Accepted);
    });

    OnePageView page;
    page.view.setTool(tool);
    click(*page.scene, QPointF(30, 40));
    // The checks inside the runner count for nothing if it was never called.
    QVERIFY(ran);

    const QList<FileItem *> made = links(*page.scene);
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first()->fileType, kind);
    QCOMPARE(made.first()->url, url);
    QCOMPARE(made.first()->pos(), QPointF(30, 40));
    QCOMPARE(page.scene->undoStack->count(), 1);
    QCOMPARE(page.view.toolMode, int(Tool::Arrow));
    // Addresses copy nothing.
    QVERIFY(!QFileInfo::exists(MediaInsertion::userFolder()));
}

void TestMediaInsertion::nothingChosenAddsNothing_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    // The file chooser has no result code; it reports a cancel by an empty path, so the last two
    // columns are only fillers in this row.
    QTest::newRow("file dialog cancelled") << int(Tool::Image) << 0 << QString();
    // The text is a good address on purpose: the rejected result alone has to stop the insertion.
    QTest::newRow("address dialog cancelled")
        << int(Tool::Url) << int(QDialog::Rejected) << QStringLiteral("https://example.org/");
    QTest::newRow("address accepted empty")
        << int(Tool::Youtube) << int(QDialog::Accepted) << QString();
    // Three spaces are not an empty string, so this row needs the text to be trimmed before it is
    // tested for being empty.
    QTest::newRow("address accepted blank")
        << int(Tool::Url) << int(QDialog::Accepted) << QStringLiteral("   ");
}

void TestMediaInsertion::nothingChosenAddsNothing()
{
    QFETCH(int, tool);
    QFETCH(int, result);
    QFETCH(QString, text);
    // Both answers are installed for every row; the tool of the row decides which one is used.
    MediaInsertion::setFileChooser(
        [](const QString &, const QString &, const QString &) { return QString(); });
    MediaInsertion::setAddressDialogRunner([&](QInputDialog &dialog) {
        dialog.setTextValue(text);
        return result;
    });

    OnePageView page;
    page.view.setTool(tool);
    click(*page.scene, QPointF(30, 40));

    QVERIFY(links(*page.scene).isEmpty());
    // No empty step may be left behind, or the page would count as changed and undo would appear
    // to do nothing.
    QCOMPARE(page.scene->undoStack->count(), 0);
    QVERIFY(!page.scene->hasUnsavedChanges());
    QCOMPARE(page.view.toolMode, int(Tool::Arrow));
}

void TestMediaInsertion::sameNameRules()
{
    // One folder cannot hold four files of the same name, hence the subfolders. The first two have
    // equal contents at different paths, so only a comparison of contents can treat them as the
    // same file.
    const QString first = sourceFile(QStringLiteral("a/photo.png"), "first picture");
    const QString again = sourceFile(QStringLiteral("b/photo.png"), "first picture");
    const QString other = sourceFile(QStringLiteral("c/photo.png"), "another picture");
    const QString third = sourceFile(QStringLiteral("d/photo.png"), "a third picture");
    QString chosen;
    MediaInsertion::setFileChooser(
        [&chosen](const QString &, const QString &, const QString &) { return chosen; });

    OnePageView page;
    // Picks the tool anew for each file because it falls back to the arrow after an insertion. The
    // chooser sees the new file through its reference to chosen. Returns the path stored in the
    // newest link.
    const auto insert = [&](const QString &file) {
        chosen = file;
        page.view.setTool(Tool::Image);
        click(*page.scene, QPointF(10, 10));
        return links(*page.scene).last()->url.toLocalFile();
    };
    const QString user = bookFolder->path() + QStringLiteral("/user/");

    // The same file chosen again, from wherever, links the copy that is there.
    QCOMPARE(insert(first), user + QStringLiteral("photo.png"));
    QCOMPARE(insert(again), user + QStringLiteral("photo.png"));
    // A different file of that name gets a free name beside it, keeping its format.
    QCOMPARE(insert(other), user + QStringLiteral("photo (2).png"));
    // photo.png is taken by different contents, so the search has to go on and compare photo
    // (2).png as well, instead of taking the next free name.
    QCOMPARE(insert(other), user + QStringLiteral("photo (2).png"));
    // Differs from both photo.png and photo (2).png, so (3) is the first free number.
    QCOMPARE(insert(third), user + QStringLiteral("photo (3).png"));
    // The copy in ./user/ itself chosen: linked as it is.
    const QString copy = user + QStringLiteral("photo (2).png");
    QCOMPARE(insert(copy), copy);

    QCOMPARE(readFile(user + QStringLiteral("photo.png")), QByteArray("first picture"));
    QCOMPARE(readFile(user + QStringLiteral("photo (2).png")), QByteArray("another picture"));
    QCOMPARE(readFile(user + QStringLiteral("photo (3).png")), QByteArray("a third picture"));
    // Six insertions leave three files: two share photo.png, three share photo (2).png and one has
    // photo (3).png.
    QCOMPARE(QDir(user).entryList(QDir::Files).size(), 3);
    // Sharing a file does not merge links: each insertion adds its own link and its own undo step.
    QCOMPARE(page.scene->undoStack->count(), 6);
}

void TestMediaInsertion::undoRemovesLinkAndKeepsCopy()
{
    const QString chosen = sourceFile(QStringLiteral("sheet.xlsx"), "cells");
    MediaInsertion::setFileChooser(
        [&chosen](const QString &, const QString &, const QString &) { return chosen; });
    OnePageView page;
    page.view.setTool(Tool::File);
    click(*page.scene, QPointF(50, 50));
    QCOMPARE(links(*page.scene).size(), 1);
    // Kept so that the redo below can be compared by address.
    FileItem *link = links(*page.scene).first();

    page.scene->undo();
    QVERIFY(links(*page.scene).isEmpty());
    QVERIFY(!page.scene->hasUnsavedChanges());
    // The copy has to outlive the undo, since a redo brings back a link that points to it.
    QVERIFY(QFileInfo::exists(MediaInsertion::userFolder() + QStringLiteral("/sheet.xlsx")));
    page.scene->redo();
    // The same object must come back, not a new one, so the undo step has to keep the removed item
    // alive.
    QCOMPARE(links(*page.scene), QList<FileItem *>{link});
    QCOMPARE(link->pos(), QPointF(50, 50));
}

// The chooser opens during the press and takes its release, which then never reaches the scene. A
// later drag with only the pen's barrel button held must not erase what it crosses.
void TestMediaInsertion::dialogTakesTheRelease()
{
    const QString chosen = sourceFile(QStringLiteral("photo.png"), "picture");
    MediaInsertion::setFileChooser(
        [&chosen](const QString &, const QString &, const QString &) { return chosen; });
    OnePageView page;
    // Added straight to the scene, so it makes no undo step of its own.
    auto *line = new QGraphicsLineItem(QLineF(0, 100, 300, 100));
    page.scene->addItem(line);
    page.view.setTool(Tool::Image);
    // Only the press is sent. No release follows, just as when the dialog has swallowed it.
    sendMouse(*page.scene, QEvent::GraphicsSceneMousePress, QPointF(50, 50), Qt::LeftButton,
              Qt::LeftButton);
    QCOMPARE(links(*page.scene).size(), 1);
    // The flag must already be down here, because the release that would normally clear it never
    // comes.
    QVERIFY(!page.scene->pressed);

    page.view.setTool(Tool::Eraser);
    // Three moves at x = 100 take the eraser from y = 90 over the line at y = 100 to y = 110. As
    // usual for a move, no button changes; only the right one is reported as held.
    for (const QPointF at : {QPointF(100, 90), QPointF(100, 100), QPointF(100, 110)}) {
        sendMouse(*page.scene, QEvent::GraphicsSceneMouseMove, at, Qt::NoButton, Qt::RightButton);
    }
    QCOMPARE(line->scene(), page.scene);
    // The one step is the inserted picture; erasing the line would have added another.
    QCOMPARE(page.scene->undoStack->count(), 1);
}

void TestMediaInsertion::doubleClickOpens_data()
{
    // The link's stored local file or address; whether a file of its name lies in the current
    // ./user/; what the double click opens. "user:" and "elsewhere:" name files in those folders.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("inUserFolder");
    QTest::addColumn<QString>("opened");

    QTest::newRow("stored file gone, copy in ./user/")
        << QStringLiteral("/nonexistent/old/mount/user/lesson.txt") << true
        << QStringLiteral("user:lesson.txt");
    // A file outside the book folder is refused, like the book's own links.
    QTest::newRow("stored file gone everywhere")
        << QStringLiteral("/nonexistent/old/mount/user/lesson.txt") << false << QString();
    // The stored file exists and ./user/ has one of the same name, yet nothing opens: in these
    // rows the copy stands in only for a stored file that is missing.
    QTest::newRow("stored file outside the book")
        << QStringLiteral("elsewhere:lesson.txt") << true << QString();
    // A file of the same name in ./user/ must not replace a web address.
    QTest::newRow("web address") << QStringLiteral("https://example.org/lesson.txt") << true
                                 << QStringLiteral("https://example.org/lesson.txt");
}

void TestMediaInsertion::doubleClickOpens()
{
    QFETCH(QString, stored);
    QFETCH(bool, inUserFolder);
    QFETCH(QString, opened);

    // Turns a text from the table into a URL. The table is filled before init() has made the
    // folders, so it can only name them by a prefix; mid(5) and mid(10) cut off "user:" and
    // "elsewhere:". The prefixes are tested first because QUrl would take them for a scheme.
    const auto resolve = [this](const QString &text) {
        if (text.startsWith(QLatin1String("user:"))) {
            return QUrl::fromLocalFile(bookFolder->path() + QStringLiteral("/user/") + text.mid(5));
        }
        if (text.startsWith(QLatin1String("elsewhere:"))) {
            return QUrl::fromLocalFile(elsewhere->filePath(text.mid(10)));
        }
        return text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text);
    };
    QVERIFY(writeFile(elsewhere->filePath(QStringLiteral("lesson.txt")), "film"));
    if (inUserFolder) {
        // A relative path is enough, since init() made the book folder the current one.
        QVERIFY(QDir().mkpath(QStringLiteral("user")));
        QVERIFY(writeFile(QStringLiteral("user/lesson.txt"), "film"));
    }

    UrlCatcher catcher;
    // Handlers apply to the whole process, one per scheme. Both schemes in the table are caught,
    // so no row starts a real program.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    Scene scene(0, nullptr);
    auto *link = new FileItem(Media::Video, resolve(stored));
    link->setPos(200, 100);
    scene.addItem(link);

    const QPointF at = hittablePoint(*link);
    // A real double click arrives as press, release, double click, release. With the single click
    // sent as well, a link that opened on one click would be recorded too and make the list too
    // long.
    click(scene, at);
    sendMouse(scene, QEvent::GraphicsSceneMouseDoubleClick, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, at, Qt::LeftButton, Qt::NoButton);
    // Removed before the comparisons: a failing QCOMPARE returns at once, and the handlers would
    // go on pointing to the local catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    QCOMPARE(catcher.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{resolve(opened)});
    // The link keeps what it stored; it is read anew at every double click.
    QCOMPARE(link->url, resolve(stored));
}

QTEST_MAIN(TestMediaInsertion)
#include "tst_mediainsertion.moc"
