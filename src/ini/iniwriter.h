#pragma once

#include "ini/inireader.h"

#include <QByteArray>
#include <QIODevice>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <algorithm>

// Rewrites groups of an INI file in the settings class's INI format: a rewritten group is byte for
// byte what QSettings writes for the same values (sorted keys, its escapes and value encodings),
// every other group keeps its bytes, a new group goes where QSettings would sort it. commit()
// keeps a damaged file beside it first ("pdf.ini.damaged-YYYYMMDD-HHMMSS") and replaces the file
// atomically (a temporary file in the same folder, flushed and synced, then renamed).
class IniWriter
{
public:
    explicit IniWriter(const QString &path);

    // The file's reader, to read before rewriting.
    IniReader &reader() { return old; }

    // Starts rewriting a top-level group: its old keys are dropped and the keys set until
    // endGroup() make it up. A group left without keys is removed from the file.
    void beginGroup(const QString &group);
    void endGroup();
    // Removes a top-level group.
    void removeGroup(const QString &group);
    // Leaves out what stands before the first group line (a damaged file's stray lines there).
    void removeHead() { headRemoved = true; }

    // Within the group being rewritten; keys relative to the group and the array entry.
    void setValue(const QString &key, const QVariant &value);
    // The same bytes as setValue(key, QVariantList of the points), without the variants.
    void setPoints(const QString &key, const QVector<QPointF> &points);
    void beginWriteArray(const QString &name);
    void setArrayIndex(int index);
    void endArray();
    // Takes over the groups rewritten in another writer (one made for a file that need not exist),
    // as if they had been rewritten here: the groups can be encoded where their data lives and
    // merged with a large file on another thread.
    void takeGroups(IniWriter &&other);

    // How many encoded bytes each thread takes on in one window of the writing (a few megabytes by
    // default); a small window writes a small file in many windows.
    void setWindowBytes(qint64 bytes) { windowBytes = std::max<qint64>(1, bytes); }

    // The new file's bytes.
    QByteArray contents() const;
    bool writeTo(QIODevice &device) const;
    // Writes the file; false when it could not be written, the old file then unchanged.
    bool commit();
    // The kept copy of a damaged file made by the last commit(), or empty.
    QString damagedCopy() const { return keptCopy; }
    // How long the last commit() waited for the disk to take the file (its fsync), in nanoseconds:
    // the disk's share of a save, stated beside the time the writer itself takes.
    qint64 syncNanoseconds() const { return syncTime; }

private:
    QString fullKey(const QString &key) const;

    QString path;
    IniReader old;
    // A "key=value" line, or the points still to be encoded after its "key=" (they are encoded
    // as the file is written, on several threads when there are many).
    struct Line
    {
        QByteArray bytes;
        QVector<QPointF> points;
        bool pending = false;
    };

    // Rewritten groups: key (within the group) to its line; an empty map removes the group.
    QMap<QString, QMap<QString, Line>> rewritten;
    QString currentGroup;
    QString arrayName;
    int arrayIndex = -1;
    int arraySize = 0;
    QString keptCopy;
    qint64 syncTime = 0;
    bool headRemoved = false;
    qint64 windowBytes = 4 << 20;
};
