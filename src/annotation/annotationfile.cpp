#include "annotation/annotationfile.h"

#include "annotation/scene.h"

void AnnotationFile::read(const QString &, const QList<Scene *> &, int, int)
{
}

bool AnnotationFile::write(const QString &, const QList<Scene *> &, int, int)
{
    return true;
}
