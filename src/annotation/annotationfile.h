#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IniReader;
class IniWriter;
class Scene;

// Reads and writes a view's annotation file (./user/pdf.ini, scribble.ini, presentation.ini): one
// "Page%1" group per page that holds teacher items. Reader and writer sit side by side and share the
// key names.
class AnnotationFile
{
public:
    // One scene's group in the file. The book view and the board keep scene i in "Page%1" of its
    // page index. A slide names its group itself (a repeated question index gets its own group) and
    // records the scale its picture is rendered at: the picture's size follows the screen, so its
    // drawings are read back scaled by the slide scale now over the stored one, and a laptop's
    // drawings stay on their question on the classroom board.
    struct Group
    {
        Scene *scene = nullptr;
        QString name;
        // 0 for none: no "slideScale" key is written, and the group is read with its stored zoom
        // and resolution alone, as is a group without the key.
        double slideScale = 0.0;
    };
    // The "Page%1" groups of the scenes' page indexes, without a slide scale.
    static QList<Group> pageGroups(const QList<Scene *> &scenes);

    // What a read found. Damage anywhere in the file (anything the writer would not have written)
    // keeps a copy of the bytes read beside the file at once, before any save can drop what could
    // not be placed on a page; the groups of the scenes it lay in are rewritten clean by the next
    // save, so the damage is told once.
    struct ReadResult
    {
        bool damaged = false;
        // The file's groups in which damage was found, a scene's or not, and an empty name for
        // damage before the first group line: the next save writes them clean, as they read, and
        // leaves out what stands before the first group.
        QStringList damagedGroups;
        // The kept copy, empty when it could not be written; newCopy when this read wrote it (an
        // earlier start may have kept the same bytes already).
        QString copy;
        bool newCopy = false;
    };

    // Adds the stored items to the scenes, scaled from the stored zoom and resolution to the scene's
    // zoom and the given screen resolution. Items are added without undo commands.
    static ReadResult read(const QString &path, const QList<Scene *> &scenes, int dpiX, int dpiY);
    static ReadResult readGroups(const QString &path, const QList<Group> &groups, int dpiX,
                                 int dpiY);
    // The same from a file already read (the fuzz target reads its input so); the copy of damage
    // goes beside the reader's file name.
    static ReadResult readGroups(IniReader &file, const QList<Group> &groups, int dpiX, int dpiY);

    // Rewrites the groups of the scenes with unsaved changes, and those of damagedGroups (as a read
    // gave them) clean, those that are no scene's as they read, after making sure a copy of the
    // damaged file is kept. Returns false when the file could not be written; the file on disk is then
    // left as it was.
    static bool write(const QString &path, const QList<Scene *> &scenes, int dpiX, int dpiY);
    static bool writeGroups(const QString &path, const QList<Group> &groups, int dpiX, int dpiY,
                            const QStringList &damagedGroups = QStringList());
    // Puts into writer what writeGroups() rewrites: the groups of the scenes with unsaved changes.
    // A writer made for no file takes them cheaply on the GUI thread, and IniWriter::takeGroups()
    // merges them with the saved file elsewhere (a recovery copy of the lesson is made so).
    static void writeChanges(IniWriter &writer, const QList<Group> &groups, int dpiX, int dpiY);
};
