#pragma once

#include <QLabel>

// A short message shown over a widget for a moment, centred on it, that then removes itself. It
// takes no presses, so the teacher can go on working under it.
class NoteLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr int ShowMilliseconds = 2500;

    // Shows the note as a child of the widget, in place of a note still showing there.
    static NoteLabel *showOver(QWidget *widget, const QString &text);

private:
    NoteLabel(const QString &text, QWidget *parent);
};
