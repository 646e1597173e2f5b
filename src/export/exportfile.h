#pragma once

#include <QDate>
#include <QString>

// Where an exported lesson is written and how it lands there: under a hidden temporary name beside
// the final one, synced to the disk, renamed when complete and the folder synced after, so that a
// cancel, a full disk or a pulled stick never leaves a file under the final name.
class ExportFile
{
public:
    // "Ders-2026-12-31.pdf"; from 2 on "Ders-2026-12-31-2.pdf".
    static QString lessonFileName(const QDate &date, int number = 1);
    // The first lesson name of the day that the folder does not hold yet.
    static QString freeLessonPath(const QString &folder, const QDate &date);
    // ".Ders-2026-12-31.pdf.part" beside the final file.
    static QString temporaryPath(const QString &finalPath);
    // Removes the temporary files of lessons that an earlier export left (a pulled stick, a power
    // cut); only one program exports into a folder at a time.
    static void removeLeftovers(const QString &folder);

    // Flushes the file's data to the disk; false when the disk refuses (full, gone).
    static bool syncFile(const QString &path);
    static bool syncFolder(const QString &folder);
    // Renames the finished temporary file to the final name: replacing a file there, or else to the
    // next free lesson name when the name was taken meanwhile. Returns the name it got, or empty.
    static QString moveIntoPlace(const QString &temporary, const QString &finalPath, bool replace);

    // Why writing into the folder failed, in Turkish for the screen.
    static QString failureReason(const QString &folder, qint64 bytesNeeded);
};
