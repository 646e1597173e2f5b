#pragma once

#include <QString>
#include <QtGlobal>

// The program's log file, ./user/boardbook.log, written beside the console so that a school can
// read what went wrong without a terminal: every message that reaches the message handler (the
// documented start-up lines, the readers' findings, failed saves and copies, refused links). The
// file stays bounded: when it would pass MaxSize its older half is dropped. Lines that carry a run
// of hexadecimal digits as long as a document password have that run blanked, so no secret that
// slipped into a message reaches the disk.
class Log
{
public:
    static constexpr qint64 MaxSize = 1024 * 1024;

    // Starts writing to the file at path (its folder is made when missing) and keeps the handler
    // that was installed before for the console. Writing stops silently when the file cannot be
    // written (a read-only or full disk): the console still has every line.
    static void install(const QString &path);
    // Stops writing to the file and puts the earlier handler back.
    static void uninstall();
    // The file written now, or empty.
    static QString path();

    // The line as it goes into the file: time, kind and text, the password-like runs blanked.
    static QString format(QtMsgType type, const QString &text);
};
