// Fuzz target: an annotation file (pdf.ini, scribble.ini, presentation.ini) read into page scenes and
// a slide's group as the views read it, then saved over with one page rewritten. The save must keep
// every other group reading exactly as before, and the rewritten page must read back as written;
// anything else aborts as lost data.

#include "annotation/annotationfile.h"
#include "annotation/scene.h"
#include "base/inireader.h"
#include "base/inivalue.h"
#include "base/iniwriter.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QPen>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Made once and never destroyed: the fuzzer ends the process with exit(), after which Qt's own
// clean-up must not run.
QApplication *application = nullptr;
QTemporaryDir *folder = nullptr;

// Every key below the reader's current group with its value's stored text.
void collect(IniReader &reader, const QString &prefix, QMap<QString, QString> &values)
{
    const QStringList keys = reader.childKeys();
    for (const QString &key : keys) {
        values.insert(prefix + key, IniValue::toText(reader.value(key)));
    }
    const QStringList groups = reader.childGroups();
    for (const QString &group : groups) {
        // A key with an empty part ("a//b") names an empty group, which cannot be entered.
        if (group.isEmpty()) {
            continue;
        }
        reader.beginGroup(group);
        collect(reader, prefix + group + QLatin1Char('/'), values);
        reader.endGroup();
    }
}

QMap<QString, QString> untouched(IniReader &reader, const QString &rewritten)
{
    QMap<QString, QString> values;
    const QStringList keys = reader.childKeys();
    for (const QString &key : keys) {
        values.insert(key, IniValue::toText(reader.value(key)));
    }
    const QStringList groups = reader.childGroups();
    for (const QString &group : groups) {
        if (group != rewritten && !group.isEmpty()) {
            reader.beginGroup(group);
            collect(reader, group + QLatin1Char('/'), values);
            reader.endGroup();
        }
    }
    return values;
}

void lost(const char *what)
{
    std::fprintf(stderr, "lost data: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("boardbook.*=false"));
    application = new QApplication(*argc, *argv);
    folder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    {
        IniReader reader(bytes, QStringLiteral("pdf.ini"));
        QObject owner;
        QList<Scene *> scenes;
        for (int page = 0; page < 4; ++page) {
            scenes.append(new Scene(page, &owner));
        }
        QList<AnnotationFile::Group> groups = AnnotationFile::pageGroups(scenes);
        groups.append({new Scene(1, &owner), QStringLiteral("Page1-1"), 1.5});
        AnnotationFile::readGroups(reader, groups, 96, 96);
    }

    const QString path = folder->filePath(QStringLiteral("pdf.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return 0;
    }
    file.close();
    const QString page = QStringLiteral("Page1");
    const QVector<QPointF> points{QPointF(1.5, 2), QPointF(-3, 4.25), QPointF(1e6, -1e6)};
    IniWriter writer(path);
    writer.beginGroup(page);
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
    if (untouched(before, page) != untouched(after, page)) {
        lost("a group the save did not rewrite reads otherwise");
    }
    after.beginGroup(page);
    QPen pen;
    if (after.points(QStringLiteral("drawItem/1/points")) != points
        || !after.pen(QStringLiteral("drawItem/1/pen"), &pen) || pen != QPen(Qt::red, 3)
        || after.zoom(QStringLiteral("zoomFactor")) != 1.25) {
        lost("the rewritten group reads otherwise");
    }
    return 0;
}
