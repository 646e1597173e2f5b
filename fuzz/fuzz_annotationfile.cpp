// Fuzz target: an annotation file (pdf.ini, scribble.ini, presentation.ini) read into page scenes and
// a slide's group as the views read it, then saved over with one page rewritten. The save must keep
// every other group reading exactly as before, and the rewritten page must read back as written;
// anything else aborts as lost data. The same file is then read into pages as the views read it, one
// page changed and saved: every other page must read back as it read, and damage must have left a
// copy equal to the file (fuzz/pagecheck.h).

#include "annotation/annotationfile.h"
#include "annotation/scene.h"
#include "ini/inireader.h"
#include "pagecheck.h"
#include "peakcheck.h"
#include "savecheck.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("boardbook.*=false"));
    application = new QApplication(*argc, *argv);
    // Every input is saved and synced twice: in memory where the system has a folder for it.
    const QString memory = QStringLiteral("/dev/shm");
    folder = QFileInfo(memory).isWritable()
                 ? new QTemporaryDir(memory + QStringLiteral("/boardbook-fuzz-XXXXXX"))
                 : new QTemporaryDir();
    // Its files only, when the fuzzer ends: that needs no more of Qt than the file system.
    std::atexit([] { folder->remove(); });
    QDir(folder->path()).mkdir(QStringLiteral("pages"));
    PeakCheck::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // The reader alone, every value through the general and the typed calls: at no moment more
    // than four times the file.
    PeakCheck::begin();
    {
        IniReader reader(bytes, QStringLiteral("pdf.ini"));
        SaveCheck::readEveryValue(reader);
        reader.checkAllValues();
    }
    PeakCheck::end(size);
    {
        // Read from its bytes alone, the file has no folder for a copy of its damage.
        IniReader reader(bytes, QString());
        QObject owner;
        QList<Scene *> scenes;
        for (int page = 0; page < 4; ++page) {
            scenes.append(new Scene(page, &owner));
        }
        QList<AnnotationFile::Group> groups = AnnotationFile::pageGroups(scenes);
        groups.append({new Scene(1, &owner), QStringLiteral("Page1-1"), 1.5});
        AnnotationFile::readGroups(reader, groups, 96, 96);
    }

    QString problem = SaveCheck::rewritePage1(folder->filePath(QStringLiteral("pdf.ini")), bytes);
    if (problem.isEmpty()) {
        problem = PageCheck::saveOverDamage(folder->filePath(QStringLiteral("pages")), bytes);
    }
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "lost data: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
