#pragma once

#include <QList>
#include <QString>

// One problem the INI reader met in a file, with where it lies: the file, the group ("Page3",
// "Info"), the array entry ("drawItem/2", empty outside an array), the key within the entry or
// group ("points") and the line the entry starts on (1-based; 0 when unknown). The program logs
// these; the checker for book authors lists them. Nothing of it is shown in a message box.
struct IniFinding
{
    enum Kind {
        // A line that is neither a group line, nor a comment, nor "key=value".
        LineWithoutEquals,
        // A group line without its closing "]".
        BadGroupLine,
        // A quoted value that ran past a line starting a new group or past the end of the file;
        // it was ended at its own line.
        UnclosedQuote,
        // Raw NUL bytes in a line (the writer escapes them, so they mean damage); the entry is
        // skipped.
        NulBytes,
        // A value that does not decode to what the key holds (a cut or garbled stored value).
        BadValue,
        // A stored count or length larger than the bytes that follow it, or an array size beyond
        // the entries present.
        HugeCount,
        // A pen whose colour or width does not decode; the pen's entry is skipped.
        BadPen,
        // A number outside its sane range (zoom, resolution, coordinate); it counts as missing.
        OutOfRange,
        // Entries or a value that would take more memory than a file of this size can need; the
        // rest of the file, or the value, is not read.
        TooLarge,
        // A backslash before a line end: the settings class escapes every line end it writes, so
        // the line ran on into the next one and took it into its value.
        EscapedLineEnd,
        // A group line that appears a second time: the first one's keys are the group's, the later
        // ones' are not read.
        RepeatedGroup,
        // An array whose entries do not fit its size: a negative or missing size, or an entry
        // numbered beyond the size or not as the settings class numbers them.
        ArrayMismatch,
        // A key that appears a second time in its group or array entry: its last line holds, as
        // the settings class reads it.
        RepeatedKey,
    };

    QString file;
    QString group;
    QString entry;
    QString key;
    Kind kind = BadValue;
    int line = 0;

    // The kind's stable English name ("bad value"), for logs and reports.
    static QString kindName(Kind kind);
    // One log line: "<file>: line 12: [Page3] drawItem/2 points: bad value".
    QString toString() const;

    bool operator==(const IniFinding &other) const;
};

using IniFindings = QList<IniFinding>;
