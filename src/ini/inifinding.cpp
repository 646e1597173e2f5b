/*
 * Turns a finding into one line of text and compares findings; toString puts the place first,
 * leaves out the parts that are empty, and ends with the words from kindName.
 */
#include "ini/inifinding.h"

QString IniFinding::kindName(Kind kind)
{
    switch (kind) {
    case LineWithoutEquals:
        return QStringLiteral("line without \"=\"");
    case BadGroupLine:
        return QStringLiteral("group line without \"]\"");
    case UnclosedQuote:
        return QStringLiteral("unclosed quote");
    case NulBytes:
        return QStringLiteral("NUL bytes");
    case BadValue:
        return QStringLiteral("bad value");
    case HugeCount:
        return QStringLiteral("count beyond the data");
    case BadPen:
        return QStringLiteral("bad pen");
    case OutOfRange:
        return QStringLiteral("number out of range");
    case TooLarge:
        return QStringLiteral("too large to read");
    case EscapedLineEnd:
        return QStringLiteral("backslash at a line end");
    case RepeatedGroup:
        return QStringLiteral("group appears again");
    case ArrayMismatch:
        return QStringLiteral("array entries do not fit its size");
    case RepeatedKey:
        return QStringLiteral("key appears again");
    }
    // Only a value outside the enumeration gets here: the switch names each kind and has no
    // default.
    return QString();
}

QString IniFinding::toString() const
{
    QString where = file;
    if (line > 0) {
        where += QStringLiteral(": line %1").arg(line);
    }
    where += QStringLiteral(": [%1]").arg(group);
    if (!entry.isEmpty()) {
        where += QLatin1Char(' ') + entry;
    }
    if (!key.isEmpty()) {
        where += QLatin1Char(' ') + key;
    }
    return where + QStringLiteral(": ") + kindName(kind);
}

bool IniFinding::operator==(const IniFinding &other) const
{
    // The line counts too, so the same problem met on two lines gives two unequal findings.
    return file == other.file && group == other.group && entry == other.entry && key == other.key
           && kind == other.kind && line == other.line;
}
