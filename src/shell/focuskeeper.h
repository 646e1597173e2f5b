#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Keeps the keyboard with the window the teacher works in. A kiosk session has no window manager
// to do it: there the X server drops the input focus to the screen's root when the focused window
// closes, and every key then misses the program's shortcuts until the teacher touches the window.
// So the program hands the keyboard on itself: a dialog or question that opens takes it, and
// whenever one of the program's windows closes, it goes to the dialog still open in front (a modal
// one first), or else to the main window. The countdown stands beside the lesson and takes it from
// no one. Watches the application's show and hide events; owned by the main window.
class FocusKeeper : public QObject
{
    Q_OBJECT

public:
    FocusKeeper(QWidget *window, QWidget *countdown);

    // The window that has the keyboard now, or is to have it: what the next hand-over activates.
    QWidget *keyboardOwner() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Once the events of the moment are done: a dialog that closes often opens the next one in
    // the same call (the keypad, then the countdown; the start question, then the contents).
    void handOverSoon();
    void handOver();

    QWidget *window;
    QPointer<QWidget> countdown;
    // The dialogs on screen, in the order they opened.
    std::vector<QPointer<QWidget>> dialogs;
    bool handOverPending = false;
};
