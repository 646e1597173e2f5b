#pragma once

#include <QString>
#include <QUrl>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Opens the media links of the book (its media buttons and the tool box) and of the teacher (the
// media items), under one set of rules: a file only when its path, with ".." and symbolic links
// resolved, lies in ./data/ or ./user/ of the book folder and is a readable regular file; an
// address only over http or https. Pictures, PDF documents, video and sound open in the program's
// own viewer over the widget the link was pressed on; anything else goes to the desktop. Every link
// that cannot be opened writes one line in the log and shows a short note over that widget, never
// a message box in the middle of a lesson.
class LinkOpener
{
public:
    enum class Source { Book, Teacher };

    // Whether the rules allow the link; a refusal is logged (one line) and, when note is given,
    // explained there in Turkish.
    static bool mayOpen(const QUrl &url, Source source, QString *note = nullptr);
    // Opens the link; false when it was refused or failed at once (the failure is shown and logged).
    static bool open(const QUrl &url, Source source, QWidget *over);

    // Shows the note over the widget (the window's front widget when it is gone) and logs the line.
    static void fail(QWidget *over, const QString &note, const QString &logLine);
};
