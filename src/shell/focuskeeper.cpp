#include "shell/focuskeeper.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

FocusKeeper::FocusKeeper(QWidget *window, QWidget *countdown)
    : QObject(window), window(window), countdown(countdown)
{
    qApp->installEventFilter(this);
}

bool FocusKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here, the pen's too: anything but a show or a hide leaves
    // at the first comparison.
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide) {
        return false;
    }
    // A window shown or hidden by the window manager (minimised, restored) is its business.
    if (event->spontaneous() || !watched->isWidgetType()) {
        return false;
    }
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow() || widget == countdown || widget->windowType() == Qt::Popup
        || widget->windowType() == Qt::ToolTip) {
        return false;
    }
    const auto gone = [](const QPointer<QWidget> &dialog) {
        return dialog.isNull() || !dialog->isVisible();
    };
    dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(), gone), dialogs.end());
    if (widget == window) {
        if (type == QEvent::Show) {
            handOverSoon();
        }
        return false;
    }
    if (type == QEvent::Show) {
        // The splash and the notes come and go without the keyboard.
        if (!qobject_cast<QDialog *>(widget)) {
            return false;
        }
        dialogs.emplace_back(widget);
    }
    handOverSoon();
    return false;
}

QWidget *FocusKeeper::keyboardOwner() const
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        return modal;
    }
    for (auto dialog = dialogs.rbegin(); dialog != dialogs.rend(); ++dialog) {
        if (!dialog->isNull() && (*dialog)->isVisible()) {
            return *dialog;
        }
    }
    return window;
}

void FocusKeeper::handOverSoon()
{
    if (handOverPending) {
        return;
    }
    handOverPending = true;
    QTimer::singleShot(0, this, &FocusKeeper::handOver);
}

void FocusKeeper::handOver()
{
    handOverPending = false;
    QWidget *owner = keyboardOwner();
    // A minimised program stays out of the way; a closing one needs no keyboard.
    if (!owner->isVisible() || window->isMinimized() || !window->isVisible()) {
        return;
    }
    // Asked even when Qt already counts the owner active: without a window manager its idea and
    // the X server's focus part when a focused window closes. activateWindow() asks a window
    // manager; without one, Qt sets the X input focus itself.
    owner->activateWindow();
}
