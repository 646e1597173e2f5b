#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Hands a link to the desktop's programs and says on screen when none took it. The toolkit's own
// opening only tells that the opener started, so the opener (xdg-open) runs as a process of ours:
// one that cannot start, or ends with a failure within WatchMilliseconds, counts as the link not
// opened. It is the program's handler of QDesktopServices for files and web addresses, installed at
// start, so every hand-off goes through QDesktopServices::openUrl (where a test may catch it).
class DesktopOpener : public QObject
{
    Q_OBJECT

public:
    static constexpr int WatchMilliseconds = 5000;

    // Makes the opener the handler of the file, http and https schemes; it lives with parent.
    static void install(QObject *parent);
    static void uninstall();
    // Opens the link through QDesktopServices; a failure is shown over the widget (when it still
    // exists) and logged. False when the hand-off failed at once.
    static bool open(const QUrl &url, QWidget *over);
    // The program that opens links, "xdg-open" unless a test sets another.
    static void setProgram(const QString &program);
    static QString program();

public slots:
    // The handler QDesktopServices calls.
    void openUrl(const QUrl &url);

private:
    explicit DesktopOpener(QObject *parent);
    static void reportFailure(const QUrl &url, QWidget *over);

    // The widget the link was pressed on, for the note of a failure that comes later.
    QPointer<QWidget> pendingOver;
};
