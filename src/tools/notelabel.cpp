/*
 * Builds a bold, rounded label sized to its text, and lets showOver() swap it in for the notes
 * already on the widget and time its removal.
 */
#include "tools/notelabel.h"

#include "base/screenscale.h"

#include <QTimer>

NoteLabel::NoteLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background-color: rgba(32, 32, 32, 220); color: white;"
                                 "border-radius: %1px; padding: %2px %3px;")
                      .arg(ScreenScale::px(12))
                      .arg(ScreenScale::px(18))
                      .arg(ScreenScale::px(30)));
    QFont noteFont = ScreenScale::scaledFont(font(), 20);
    noteFont.setWeight(QFont::Bold);
    setFont(noteFont);
    // Needed before showOver() centres the note, which it does from the label's width and height.
    adjustSize();
}

NoteLabel *NoteLabel::showOver(QWidget *widget, const QString &text)
{
    const QList<NoteLabel *> shown =
        widget->findChildren<NoteLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (NoteLabel *old : shown) {
        // Deletion waits for the event loop, so hiding takes the old note off the screen at once.
        old->hide();
        old->deleteLater();
    }
    auto *note = new NoteLabel(text, widget);
    note->move((widget->width() - note->width()) / 2, (widget->height() - note->height()) / 2);
    note->raise();
    note->show();
    QTimer::singleShot(ShowMilliseconds, note, &QObject::deleteLater);
    return note;
}
