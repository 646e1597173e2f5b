/*
 * Holds a wait cursor and, given a window, a centred message over it for the object's lifetime:
 * the constructor puts them up, the destructor takes them down.
 */
#include "shell/savingnotice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

SavingNotice::SavingNotice(QWidget *window)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!window) {
        return;
    }
    label = new QLabel(text(), window);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; border: 2px "
                                        "solid #404040; border-radius: 8px; padding: 16px 32px; "
                                        "font-size: 24px; }"));
    // Sized before the move, which centres by the label's size: 400 wide in a 1920-wide window
    // gives x = 760.
    label->adjustSize();
    label->move((window->width() - label->width()) / 2, (window->height() - label->height()) / 2);
    label->show();
    label->raise();
    // The save runs on this thread next: the line is painted now, no input is taken meanwhile.
    label->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

SavingNotice::~SavingNotice()
{
    delete label.data();
    // Override cursors stack, so this pops the one the constructor pushed, with or without a
    // window.
    QApplication::restoreOverrideCursor();
}

QString SavingNotice::text()
{
    return QCoreApplication::translate("SavingNotice", "Çizimler kaydediliyor…");
}
