#pragma once

#include <QObject>

class MainWindow;

// The keys of a keyboard and of a presenter's remote, as shortcuts of the whole application, so that
// neither the countdown nor any other window of the program swallows them. The page, zoom, undo and
// redo keys press the tool bar's own buttons, so they close an open secondary bar first and do
// nothing wherever those buttons are disabled (the page and zoom keys on the board); they act on
// the slides as on the book's pages. Owned by the main window.
class KeyboardShortcuts : public QObject
{
    Q_OBJECT

public:
    explicit KeyboardShortcuts(MainWindow *window);

private:
    void showFirstOrLastPage(bool last);
    // Closes the answer display, an open secondary bar and the dialog in front, but never the
    // countdown, which has no close control of its own.
    void closeWhatIsOpen();

    MainWindow *window;
};
