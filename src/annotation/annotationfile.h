#pragma once

#include <QList>
#include <QString>

class Scene;

// Reads and writes a view's annotation file (./user/pdf.ini, scribble.ini, presentation.ini): one
// "Page%1" group per page that holds teacher items. Reader and writer sit side by side and share the
// key names.
class AnnotationFile
{
public:
    // Adds the stored items to the scenes, scaled from the stored zoom and resolution to the scene's
    // zoom and the given screen resolution. Items are added without undo commands.
    static void read(const QString &path, const QList<Scene *> &scenes, int dpiX, int dpiY);

    // Rewrites the groups of the scenes with unsaved changes. Returns false when the file could not be
    // written; the file on disk is then left as it was.
    static bool write(const QString &path, const QList<Scene *> &scenes, int dpiX, int dpiY);
};
