#include "base/booksettings.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>
#include <QThread>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);

    BookSettings settings;
    const QString splashPath =
        QStringLiteral("./data/%1")
            .arg(settings.value(QStringLiteral("Info/splashName")).toString());
    const QString iconPath =
        QStringLiteral("./data/%1").arg(settings.value(QStringLiteral("Info/iconName")).toString());

    auto splash = std::make_unique<QSplashScreen>(QPixmap());
    splash->setPixmap(QPixmap(splashPath));
    splash->show();
    // Lets the splash reach the screen before the blocking work below.
    app.processEvents();

    MainWindow window;
    window.setWindowIcon(QIcon(iconPath));

    // Without a window manager (a kiosk session) a bare full-screen request leaves the window small:
    // give it the screen's geometry first. The book is laid out for that size before it is shown.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->geometry());
    }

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
    return app.exec();
}
