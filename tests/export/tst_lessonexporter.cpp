/*
 * Exports a lesson from a live view, loads the written PDF again and checks single pixels of it,
 * then tries the folder dialog and the choice of removable drives with made-up drives. The cases
 * share process-wide state: the working directory, the one PdfDocument instance and the hooks that
 * replace notices, folder question, drive listing and mounting. initTestCase writes the book and
 * enters its folder first, because the lessons load it by a relative path. A hook stays in place
 * until another is set or cleanupTestCase empties it.
 */
#include "../display/pdffixture.h"

#include "annotation/addcommand.h"
#include "annotation/scene.h"
#include "base/fingerbuttons.h"
#include "base/screenscale.h"
#include "content/editorcurtainitem.h"
#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "display/pdfview.h"
#include "export/exportdialog.h"
#include "export/exportfile.h"
#include "export/lessonexporter.h"
#include "export/removabledrives.h"

#include <QDir>
#include <QFile>
#include <QGraphicsPathItem>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

// The export button of the running lesson: the live scenes with their unsaved drawings and the
// book's curtains as they stand, the folder question that lists the USB sticks, and how the
// removable drives are told apart from the system's own disks.
class TestLessonExporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void runningLessonIsExported_data();
    void runningLessonIsExported();
    void nothingDrawnIsSaid();
    void dialogListsTheSticks();
    void dialogLooksAgainAndMounts();
    void removableDrivesAmongTheMounts();

private:
    // Holds the book, the export folders and the imitation of /sys/block; it is deleted together
    // with this object.
    QTemporaryDir dir;
    QString previousDir;
    // Filled by the notice hook in place of message boxes. The cases check the exact count, so it
    // has to be empty when each one starts.
    QStringList notices;
};

namespace {

// The first page's black mark, (40, 40) to (80, 80) in points, lies under the book's curtain.
const QByteArray BookGroups = "[Page0]\n"
                              "zoomFactor=1\n"
                              "dpiX=72\n"
                              "dpiY=72\n"
                              "curtainItem\\size=1\n"
                              "curtainItem\\1\\rect=@Rect(30 30 60 60)\n";

// A failing check here only leaves this helper: the test is marked as failed, but the calling case
// runs on. The file is flushed and closed when it goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes = QByteArray())
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

} // namespace

void TestLessonExporter::initTestCase()
{
    Q_INIT_RESOURCE(resources);
    QVERIFY(dir.isValid());
    const QString book = dir.filePath(QStringLiteral("book"));
    QVERIFY(PdfFixture::writeBook(book, 2, BookGroups));
    previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(book));
    // The hook captures this object, so cleanupTestCase has to remove it before the object goes
    // away.
    LessonExporter::setNotice([this](QWidget *, const QString &text) { notices.append(text); });
}

// Empties all four hooks and leaves the temporary folder before it is deleted.
void TestLessonExporter::cleanupTestCase()
{
    LessonExporter::setNotice({});
    LessonExporter::setFolderChooser({});
    RemovableDrives::setLister({});
    RemovableDrives::setMounter({});
    QDir::setCurrent(previousDir);
}

// Qt Test calls this after every case and every data row, so the two rows of the export case do
// not add up their notices.
void TestLessonExporter::cleanup()
{
    notices.clear();
}

void TestLessonExporter::runningLessonIsExported_data()
{
    QTest::addColumn<bool>("curtainOpen");
    QTest::newRow("book curtain closed") << false;
    QTest::newRow("book curtain opened") << true;
}

void TestLessonExporter::runningLessonIsExported()
{
    QFETCH(bool, curtainOpen);
    // Loaded anew for each row, because the row before ends with the exported file in the shared
    // PdfDocument.
    QVERIFY(PdfDocument::instance().load(QStringLiteral("data/book.pdf"),
                                         PdfFixture::ownerPassword()));
    PdfView view(nullptr);
    view.resize(800, 1000);
    view.loadPages();
    QCOMPARE(view.scenes.size(), 2);

    // A stroke that was never saved, on the first page.
    Scene *scene = view.scenes.first();
    // A level line in scene coordinates, 6 wide; its middle, (300, 400), is the spot looked up in
    // the exported page.
    QPainterPath path(QPointF(200, 400));
    path.lineTo(QPointF(400, 400));
    auto *stroke = new QGraphicsPathItem(path);
    stroke->setPen(QPen(Qt::red, 6));
    scene->undoStack->push(new AddCommand(stroke, scene));
    QVERIFY(scene->hasUnsavedChanges());
    for (QGraphicsItem *item : scene->items()) {
        // The type is checked before the cast, since the stroke just added is among these items
        // too.
        if (item->type() == EditorCurtainItem::Type) {
            static_cast<EditorCurtainItem *>(item)->closed = !curtainOpen;
        }
    }

    // The file name depends only on the date, so each row gets its own folder; otherwise the file
    // of the first row would satisfy the check in the second.
    const QString stick = dir.filePath(curtainOpen ? QStringLiteral("open") : QStringLiteral("shut"));
    QVERIFY(QDir().mkpath(stick));
    LessonExporter::setFolderChooser([stick](QWidget *) { return stick; });
    LessonExporter::run(nullptr, &view, nullptr, nullptr);
    const QString written = QDir(stick).filePath(ExportFile::lessonFileName(QDate::currentDate()));
    // If no file was written, the collected notices are printed as the reason.
    QVERIFY2(QFile::exists(written), qPrintable(notices.join(QLatin1Char('\n'))));
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().contains(QStringLiteral("çıkarılabilir")), qPrintable(notices.first()));

    // The exported page at 72 dpi: one pixel a point. Read after the view is done with the book.
    const double fit = scene->zoomFactor;
    // Turns scene pixels into PDF points. With a zoom of 1 on a 96 dpi screen, for instance, the
    // factor is 0.75 and (300, 400) falls on (225, 300).
    const double pointsPerPixel = 72.0 / (fit * view.screenDpiY);
    QVERIFY(PdfDocument::instance().load(written, QByteArray()));
    // The book has two pages, but only the one drawn on is exported, and it keeps its page number
    // as its label.
    QCOMPARE(PdfDocument::instance().pageCount(), 1);
    QCOMPARE(PdfDocument::instance().pageLabel(0), QStringLiteral("Sayfa 1"));
    const QImage page =
        PdfDocument::instance().page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
    const QRgb onStroke = page.pixel(QPointF(300 * pointsPerPixel, 400 * pointsPerPixel).toPoint());
    // White paper is high in red as well, so the low green value is what tells the stroke apart.
    // The margins leave room for smoothing at the edges.
    QVERIFY2(qRed(onStroke) > 200 && qGreen(onStroke) < 80, qPrintable(QColor(onStroke).name()));
    // (60, 60) is the middle of the black mark and inside the curtain, which covers 30 to 90 both
    // ways. The pixel must be dark with the curtain open and must not be with it closed; one
    // comparison checks both.
    const QRgb onMark = page.pixel(60, 60);
    QCOMPARE(qGray(onMark) < 60, curtainOpen);
}

// The book's own curtain does not count as a drawing: with nothing added, the export ends with one
// notice and never asks for a folder.
void TestLessonExporter::nothingDrawnIsSaid()
{
    QVERIFY(PdfDocument::instance().load(QStringLiteral("data/book.pdf"),
                                         PdfFixture::ownerPassword()));
    PdfView view(nullptr);
    view.resize(800, 1000);
    view.loadPages();
    bool asked = false;
    LessonExporter::setFolderChooser([&asked](QWidget *) {
        asked = true;
        return QString();
    });
    LessonExporter::run(nullptr, &view, nullptr, nullptr);
    QVERIFY(!asked);
    QCOMPARE(notices.size(), 1);
}

void TestLessonExporter::dialogListsTheSticks()
{
    RemovableDrives::setLister([] {
        return QList<RemovableDrives::Drive>{
            {QStringLiteral("OKUL"), QStringLiteral("/media/ogretmen/OKUL"), QStringLiteral("/dev/sdb1")},
            {QStringLiteral("DERS"), QStringLiteral("/media/ogretmen/DERS"), QStringLiteral("/dev/sdc1")}};
    });
    ExportDialog dialog(nullptr);
    QCOMPARE(dialog.driveButtons.size(), 2);
    // The layout gives the buttons their real sizes only once the dialog is shown, and the loop
    // below measures them.
    dialog.show();
    // Every button takes a finger: the drives, "Yenile" and "KAPAT".
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 4);
    for (QPushButton *button : buttons) {
        QVERIFY(button->height() >= ScreenScale::px(FingerButtonHeight));
        QVERIFY(button->width() >= ScreenScale::px(FingerButtonWidth));
    }
    QVERIFY(dialog.driveButtons.at(1)->text().contains(QStringLiteral("DERS")));
    // Clicking the second button must give the second drive's mount point, so buttons and drives
    // keep the same order.
    QTest::mouseClick(dialog.driveButtons.at(1), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.folder(), QStringLiteral("/media/ogretmen/DERS"));
}

void TestLessonExporter::dialogLooksAgainAndMounts()
{
    bool mounted = false;
    RemovableDrives::setLister([&mounted] {
        QList<RemovableDrives::Drive> drives;
        if (mounted) {
            drives.append({QStringLiteral("OKUL"), QStringLiteral("/media/OKUL"), QStringLiteral("/dev/sdb1")});
        }
        return drives;
    });
    // The assignment is also the return value, so mounting reports success and the lister finds
    // the stick from then on.
    RemovableDrives::setMounter([&mounted] { return mounted = true; });
    ExportDialog dialog(nullptr);
    QVERIFY(dialog.driveButtons.isEmpty());
    QVERIFY(dialog.statusLabel->text().contains(QStringLiteral("bulunamadı")));
    // The dialog has to mount first and list afterwards; in the other order the list would still
    // be empty after this click.
    QTest::mouseClick(dialog.refreshButton, Qt::LeftButton);
    QVERIFY(mounted);
    QCOMPARE(dialog.driveButtons.size(), 1);
    QVERIFY(!dialog.statusLabel->text().contains(QStringLiteral("bulunamadı")));
    QTest::mouseClick(dialog.closeButton, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.folder().isEmpty());
}

void TestLessonExporter::removableDrivesAmongTheMounts()
{
    // /sys/block as the kernel shows a fixed disk, a USB stick and a memory card reader.
    const QString block = dir.filePath(QStringLiteral("sys/block"));
    // A partition is a folder inside its disk's folder, and the removable flag lies with the disk:
    // for sdb1 it has to be read from sdb.
    for (const char *folder : {"sda/sda1", "sdb/sdb1", "mmcblk0/mmcblk0p1"}) {
        QVERIFY(QDir().mkpath(block + QLatin1Char('/') + QLatin1String(folder)));
    }
    writeFile(block + QStringLiteral("/sda/removable"), "0\n");
    writeFile(block + QStringLiteral("/sdb/removable"), "1\n");
    writeFile(block + QStringLiteral("/mmcblk0/removable"), "0\n");
    // Only sdb1 is to be kept. sda1 and the card have the flag 0, sdz1 has no folder under block,
    // and the last line breaks off before its mount point. The second mount of sdb1 adds no second
    // drive, so the first place wins. Mount tables write a space as \040, which must come back as
    // a space.
    const QByteArray mounts = "sysfs /sys sysfs rw 0 0\n"
                              "/dev/sda1 / ext4 rw,relatime 0 0\n"
                              "/dev/sdb1 /media/ogretmen/USB\\040BELLEK vfat rw 0 0\n"
                              "/dev/sdb1 /mnt/again vfat rw 0 0\n"
                              "/dev/mmcblk0p1 /boot/firmware vfat rw 0 0\n"
                              "tmpfs /tmp tmpfs rw 0 0\n"
                              "/dev/sdz1 /media/gone vfat rw 0 0\n"
                              "/dev/sdb1\n";
    // The block folder is a parameter, so the result depends on the tree built above and not on
    // the disks of the machine running the test.
    const QList<RemovableDrives::Drive> drives = RemovableDrives::parse(mounts, block);
    QCOMPARE(drives.size(), 1);
    QCOMPARE(drives.first().name, QStringLiteral("USB BELLEK"));
    QCOMPARE(drives.first().mountPoint, QStringLiteral("/media/ogretmen/USB BELLEK"));
    QCOMPARE(drives.first().device, QStringLiteral("/dev/sdb1"));
}

QTEST_MAIN(TestLessonExporter)
#include "tst_lessonexporter.moc"
