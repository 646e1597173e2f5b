#pragma once

// The check of a save over a file that may be damaged, shared by the annotation file fuzz target and
// the regression test of the inputs it once failed on: rewriting one page must leave every other
// group reading exactly as before, and the page must read back as written.

#include "ini/inireader.h"
#include "ini/inivalue.h"
#include "ini/iniwriter.h"

#include <QFile>
#include <QMap>
#include <QPen>
#include <QString>
#include <QVector>

#include <algorithm>

namespace SaveCheck {

// Groups deeper than this are left out of the walks here, whose recursion would otherwise run out
// of stack on a damaged line of thousands of backslashes; the program never walks groups so.
constexpr int MaxDepth = 64;

// Every key below the reader's current group with its value's stored text.
inline void collect(IniReader &reader, const QString &prefix, QMap<QString, QString> &values,
                    int depth = 0)
{
    const QStringList keys = reader.childKeys();
    for (const QString &key : keys) {
        values.insert(prefix + key, IniValue::toText(reader.value(key)));
    }
    const QStringList groups = reader.childGroups();
    for (const QString &group : groups) {
        // A key with an empty part ("a//b") names an empty group, which cannot be entered.
        if (group.isEmpty() || (prefix.isEmpty() && group == QLatin1String("Page1"))) {
            continue;
        }
        if (depth >= MaxDepth) {
            break;
        }
        reader.beginGroup(group);
        collect(reader, prefix + group + QLatin1Char('/'), values, depth + 1);
        reader.endGroup();
    }
}

// Reads every value below the reader's current group through the general and the typed calls, as
// the memory checks of a whole read do.
inline void readEveryValue(IniReader &reader, int depth = 0)
{
    const QStringList keys = reader.childKeys();
    for (const QString &key : keys) {
        reader.value(key);
        reader.text(key);
        reader.points(key);
        QPen pen;
        reader.pen(key, &pen);
        reader.rect(key);
        reader.polygon(key);
    }
    const QStringList groups = reader.childGroups();
    for (const QString &group : groups) {
        // A key with an empty part ("a//b") gives an empty group, which is the group itself.
        if (group.isEmpty()) {
            continue;
        }
        if (depth >= MaxDepth) {
            break;
        }
        reader.beginGroup(group);
        readEveryValue(reader, depth + 1);
        reader.endGroup();
    }
}

// Saves Page1 over the file at path, which holds bytes; returns what went wrong, or nothing.
inline QString rewritePage1(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return QString();
    }
    file.close();
    const QVector<QPointF> points{QPointF(1.5, 2), QPointF(-3, 4.25), QPointF(1e6, -1e6)};
    IniWriter writer(path);
    writer.beginGroup(QStringLiteral("Page1"));
    writer.setValue(QStringLiteral("zoomFactor"), 1.25);
    writer.beginWriteArray(QStringLiteral("drawItem"));
    writer.setArrayIndex(0);
    writer.setValue(QStringLiteral("pen"), QPen(Qt::red, 3));
    writer.setPoints(QStringLiteral("points"), points);
    writer.endArray();
    writer.endGroup();
    const QByteArray saved = writer.contents();

    IniReader before(bytes, QStringLiteral("pdf.ini"));
    IniReader after(saved, QStringLiteral("pdf.ini"));
    // A file too large for the reader's tables is read only in part, and where the part ends
    // depends on the file's size (so a save may move it): there every group the save did not
    // rewrite must keep its bytes.
    const auto readInPart = [](const IniReader &reader) {
        const IniFindings &found = reader.findings();
        return std::any_of(found.cbegin(), found.cend(),
                           [](const IniFinding &f) { return f.kind == IniFinding::TooLarge; });
    };
    if (readInPart(before) || readInPart(after)) {
        for (const IniReader::Section &section : before.sections()) {
            const QByteArray kept = bytes.mid(section.begin, section.end - section.begin);
            if (section.topGroup != QLatin1String("Page1") && !saved.contains(kept)) {
                return QStringLiteral("a group the save did not rewrite lost its bytes");
            }
        }
        return QString();
    }
    QMap<QString, QString> kept;
    QMap<QString, QString> now;
    collect(before, QString(), kept);
    collect(after, QString(), now);
    if (kept != now) {
        return QStringLiteral("a group the save did not rewrite reads otherwise");
    }
    after.beginGroup(QStringLiteral("Page1"));
    QPen pen;
    if (after.points(QStringLiteral("drawItem/1/points")) != points
        || !after.pen(QStringLiteral("drawItem/1/pen"), &pen) || pen != QPen(Qt::red, 3)
        || after.zoom(QStringLiteral("zoomFactor")) != 1.25) {
        return QStringLiteral("the rewritten group reads otherwise");
    }
    return QString();
}

} // namespace SaveCheck
