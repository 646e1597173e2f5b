#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class IniReader;
class IniWriter;

// The recovery file kept beside an annotation file ("pdf.ini.recovery" beside "pdf.ini"): exactly
// what a save at that moment would write, plus a "Recovery" group naming the pages that were
// unsaved and the size and modification time of the saved file it was based on. A power cut, a
// crash or a killed process then loses at most the last seconds of a lesson. These operations
// touch only files and plain values, so the writing runs on a worker thread.
class RecoveryFile
{
public:
    // The saved file a recovery file was made from, as it stood then.
    struct Base
    {
        bool exists = false;
        qint64 size = 0;
        // Milliseconds since the epoch, UTC.
        qint64 modified = 0;

        bool operator==(const Base &other) const;
        bool operator!=(const Base &other) const { return !(*this == other); }
    };

    static QString pathFor(const QString &annotationPath);
    static Base baseOf(const QString &annotationPath);

    // Writes the "Recovery" group.
    static void writeNote(IniWriter &writer, const Base &base, const QStringList &pages);
    // Reads it back; false when the file has no readable note (then it cannot be trusted).
    static bool readNote(IniReader &reader, Base *base, QStringList *pages);

    // Replaces the file at path by bytes: a temporary file in the same folder, synced to the disk
    // before it is renamed, and the folder synced after. False, the old file unchanged, on failure.
    // reason, when the write fails, tells a full disk from a folder that cannot be written.
    static bool store(const QString &path, const QByteArray &bytes, QString *reason = nullptr);
    // Renames a recovery file that is not brought back to "<name>-YYYYMMDD-HHMMSS" beside it, so
    // that nothing a teacher drew is ever deleted. Returns the new name, or empty when the file
    // could not be renamed (it then stays where it is).
    static QString setAside(const QString &path);
    // The same for a copy, the file staying where it is.
    static QString keepCopy(const QString &path);
};
