#include "base/booksettings.h"
#include "base/log.h"
#include "base/outsidefile.h"
#include "media/desktopopener.h"
#include "base/screenscale.h"
#include "shell/instancelock.h"
#include "shell/mainwindow.h"
#include "shell/recoverykeeper.h"
#include "shell/terminationsignals.h"
#include "tools/notelabel.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>
#include <QThread>

#include <memory>

namespace {

// The book's splash and icon: a file of at most 32 MB whose header claims at most 8192 × 8192
// pixels (a PNG of a few bytes may claim 40 GB), checked before it is decoded.
constexpr qint64 BookPictureMaxBytes = 32 * 1024 * 1024;
const QSize BookPictureMaxPixels(8192, 8192);

} // namespace

int main(int argc, char *argv[])
{
    // The program scales itself to its screen, in one place for every size.
    ScreenScale::prepareApplication();
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    // The screen it starts on (where the teacher's pointer is) gives the scale and the size, also
    // beside a second screen.
    const QScreen *startScreen = QGuiApplication::screenAt(QCursor::pos());
    ScreenScale::setScreen(startScreen ? startScreen : QGuiApplication::primaryScreen());
    ScreenScale::applyToApplication();

    // One program per book folder: a second start says so and ends, touching none of its files.
    InstanceLock lock;
    if (!lock.acquireAtStart()) {
        return 0;
    }
    if (QFileInfo(QStringLiteral("./data")).isDir()) {
        Log::install(QStringLiteral("./user/boardbook.log"));
    }

    BookSettings settings;
    // The book's pictures are read only from data/, only when they are regular files of a bounded
    // size and picture size; a refusal is logged and said once the window is up.
    QStringList refusals;
    // A lock path in user/ that cannot be used is said too, with what to do about it.
    if (!lock.problem().isEmpty()) {
        qDebug().noquote() << QStringLiteral("The lock in ./user/ cannot be used: ") + lock.problem();
        refusals.append(lock.problem());
    }
    const auto bookPicture = [&settings, &refusals](const char *key) {
        const QString name = settings.value(QLatin1String(key)).toString();
        if (name.isEmpty()) {
            return QImage();
        }
        QString reason;
        const QString path = OutsideFile::insideData(name, &reason);
        const QImage image =
            path.isEmpty() ? QImage()
                           : OutsideFile::readImage(path, BookPictureMaxBytes, BookPictureMaxPixels,
                                                     &reason);
        if (image.isNull()) {
            qDebug().noquote() << QStringLiteral("Refused the book's picture %1: ")
                                          .arg(QLatin1String(key))
                                      + reason;
            refusals.append(reason);
        }
        return image;
    };
    const QImage icon = bookPicture("Info/iconName");

    // The splash keeps the book's size on a 1080-line screen and smaller, never larger.
    QPixmap splashPicture = QPixmap::fromImage(bookPicture("Info/splashName"));
    if (!splashPicture.isNull() && ScreenScale::factor() < 1.0) {
        splashPicture = splashPicture.scaled(ScreenScale::size(splashPicture.size()),
                                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    auto splash = std::make_unique<QSplashScreen>(QPixmap());
    splash->setPixmap(splashPicture);
    // Centred on the program's screen, not on the primary one.
    splash->move(ScreenScale::screenGeometry().center() - splash->rect().center());
    splash->show();
    // Lets the splash reach the screen before the blocking work below.
    app.processEvents();

    // Links handed to the desktop are watched, so a link that no program opens is said on screen.
    DesktopOpener::install(&app);
    MainWindow window;
    // A shutdown or a closed session ends the program without the save question: the drawings
    // go to the recovery files first, and the next start offers them back.
    TerminationSignals terminations(&app);
    bool terminated = false;
    QObject::connect(
        &terminations, &TerminationSignals::received, &window, [&window, &terminated](int number) {
            terminated = true;
            window.recoveryKeeper->writeNow();
            qDebug().noquote() << QStringLiteral(
                                      "Ended by signal %1; unsaved drawings are kept for the "
                                      "next start")
                                      .arg(number);
            QCoreApplication::exit(0);
        });
    window.setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    // Without a window manager (a kiosk session) a bare full-screen request leaves the window small:
    // give it the screen's geometry first. The book is laid out for that size before it is shown.
    window.setGeometry(ScreenScale::screenGeometry());

    // The splash's pause prepares the lesson: the book's pages, content and drawings are built and
    // the first page is rendered on a worker. The splash then stays, with no events processed, for
    // the rest of the 3000 ms, as long as it always stayed.
    QElapsedTimer pause;
    pause.start();
    window.prepareBook();
    QThread::msleep(static_cast<unsigned long>(qMax<qint64>(0, 3000 - pause.elapsed())));

    window.showFullScreen();
    splash->finish(&window);
    splash.reset();
    if (!refusals.isEmpty()) {
        NoteLabel::showOver(&window, refusals.join(QLatin1Char(' ')));
    }
    // A signal during start-up ended the loops that ran so far; the main one must not start.
    if (terminated) {
        return 0;
    }
    return app.exec();
}
