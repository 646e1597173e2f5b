#include "base/booksettings.h"
#include "shell/mainwindow.h"

#include <QApplication>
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

    // The splash stays up while the book opens; no events are processed meanwhile.
    QThread::msleep(3000);

    // Without a window manager (a kiosk session) a bare full-screen request leaves the window small:
    // give it the screen's geometry first.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->geometry());
    }
    window.showFullScreen();
    splash->finish(&window);
    splash.reset();
    return app.exec();
}
