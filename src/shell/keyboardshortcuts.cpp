#include "shell/keyboardshortcuts.h"

#include "content/answerbox.h"
#include "display/view.h"
#include "media/mediaviewer.h"
#include "shell/mainwindow.h"
#include "toolbars/toolbar.h"
#include "tools/countdowntimer.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

KeyboardShortcuts::KeyboardShortcuts(MainWindow *window) : QObject(window), window(window)
{
    ToolBar *bar = window->toolBar;
    const auto pressing = [](QToolButton *button) {
        // click() does nothing on a disabled button, exactly as a finger on it would.
        return [button] { button->click(); };
    };
    const std::vector<std::pair<std::vector<int>, std::function<void()>>> keys = {
        {{Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space},
         pressing(bar->rightNextButton)},
        {{Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Up}, pressing(bar->rightPreviousButton)},
        {{Qt::Key_Home}, [this] { showFirstOrLastPage(false); }},
        {{Qt::Key_End}, [this] { showFirstOrLastPage(true); }},
        {{Qt::Key_Plus, Qt::KeypadModifier | Qt::Key_Plus}, pressing(bar->zoomInButton)},
        {{Qt::Key_Minus, Qt::KeypadModifier | Qt::Key_Minus}, pressing(bar->zoomOutButton)},
        {{Qt::CTRL | Qt::Key_Z}, pressing(bar->undoButton)},
        {{Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}, pressing(bar->redoButton)},
        {{Qt::Key_Escape}, [this] { closeWhatIsOpen(); }},
        // The program can always be ended from a keyboard, also without a window manager's Alt+F4.
        {{Qt::CTRL | Qt::Key_Q}, pressing(bar->exitButton)},
    };
    for (const auto &[sequences, action] : keys) {
        for (int sequence : sequences) {
            auto *shortcut = new QShortcut(QKeySequence(sequence), window);
            shortcut->setContext(Qt::ApplicationShortcut);
            shortcut->setAutoRepeat(true);
            connect(shortcut, &QShortcut::activated, this, [this, action = action, sequence] {
                // An open media viewer takes the plain keys (its pages, zoom, Escape) and no page
                // turns under it; the keys with Ctrl still act on the window.
                if (MediaViewer *viewer = MediaViewer::inFront(this->window)) {
                    if (!(sequence & Qt::ControlModifier)) {
                        viewer->handleKey(sequence & ~Qt::KeyboardModifierMask);
                        return;
                    }
                }
                action();
            });
        }
    }
}

void KeyboardShortcuts::showFirstOrLastPage(bool last)
{
    // Home and End turn pages where the page buttons do, and nowhere else.
    if (!window->toolBar->rightNextButton->isEnabled()) {
        return;
    }
    window->closeSecondaryBars();
    View *view = window->currentView();
    view->goToPage(last ? view->sceneCount - 1 : 0);
}

void KeyboardShortcuts::closeWhatIsOpen()
{
    if (AnswerBox *box = AnswerBox::instance()) {
        box->dismiss();
    }
    window->closeSecondaryBars();
    // A modal dialog takes Escape itself (the shortcuts wait while it is open); this is for one
    // shown beside the window, such as the table of contents at start.
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeWindow());
    if (dialog && dialog != window->countDownTimer) {
        dialog->reject();
    }
}
