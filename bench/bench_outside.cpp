// Outside files and the folder lock at start: how long the start takes to tell a damaged book PDF
// (cut short, or padded with zeros to 2 GB, which the PDF library would read whole to rebuild),
// what the health check adds to a sound book, what refusing a picture header of 100000 × 100000
// pixels costs in time and memory, and how long taking the lock takes in each case (the lock is
// written through to the disk, so a loaded disk shows in it).

#include "benchtable.h"

#include "base/booksettings.h"
#include "base/outsidefile.h"
#include "display/pdfdocument.h"
#include "display/pdfhealth.h"
#include "shell/instancelock.h"
#include "shell/openbookdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

bool copyBook(const QString &from, const QString &to, const QString &pdfName,
              const std::function<bool(QFile &)> &damage)
{
    if (!QDir().mkpath(to + QStringLiteral("/data"))
        || !QFile::copy(from + QStringLiteral("/data/data.ini"),
                        to + QStringLiteral("/data/data.ini"))
        || !QFile::copy(from + QStringLiteral("/data/") + pdfName,
                        to + QStringLiteral("/data/") + pdfName)) {
        return false;
    }
    QFile pdf(to + QStringLiteral("/data/") + pdfName);
    return pdf.open(QIODevice::ReadWrite) && damage(pdf);
}

// Milliseconds of one openBookDocument() in the folder, and whether it said a reason.
double openIn(const QString &folder, bool *refused)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    QElapsedTimer clock;
    clock.start();
    const QString line = openBookDocument();
    const double ns = double(clock.nsecsElapsed());
    QDir::setCurrent(previous);
    *refused = !line.isEmpty();
    return ns;
}

QList<Figure> run()
{
    QList<Figure> figures;
    QTemporaryDir dir;
    const QString sound = dir.filePath(QStringLiteral("sound"));
    if (!dir.isValid()
        || !Bench::makeBook(sound, {QStringLiteral("--pages"), QStringLiteral("12")})) {
        return figures;
    }
    const QString pdfName = BookSettings(sound + QStringLiteral("/data/data.ini"))
                                .value(QStringLiteral("Info/pdfName"))
                                .toString();
    const QString padded = dir.filePath(QStringLiteral("padded"));
    const QString cut = dir.filePath(QStringLiteral("cut"));
    // Sparse: the zeros cost no disk, and reading them is as fast as the page cache allows.
    const bool made =
        copyBook(sound, padded, pdfName, [](QFile &pdf) { return pdf.resize(qint64(2) << 30); })
        && copyBook(sound, cut, pdfName, [](QFile &pdf) { return pdf.resize(pdf.size() - 100); });
    if (!made) {
        return figures;
    }

    struct Case
    {
        const char *name;
        QString folder;
        bool refused;
        double targetMs;
    };
    const Case cases[] = {
        {"start tells a book PDF zero-padded to 2 GB", padded, true, 100},
        {"start tells a book PDF cut by 100 bytes", cut, true, 100},
        {"start opens a sound 12-page book, health check included", sound, false, 300},
    };
    for (const Case &c : cases) {
        std::vector<double> times;
        bool refused = false;
        for (int i = 0; i < 5; ++i) {
            times.push_back(openIn(c.folder, &refused));
        }
        const double ns = Bench::median(times);
        figures << Figure{QLatin1String(c.name), Bench::formatMs(ns),
                          QStringLiteral("%1 ms").arg(c.targetMs),
                          refused == c.refused && ns <= c.targetMs * 1e6};
    }

    // The reference: the library itself rebuilding the padded file, as a start without the check
    // would (once; it reads all 2 GB).
    {
        QElapsedTimer clock;
        clock.start();
        PdfDocument::instance().load(padded + QStringLiteral("/data/") + pdfName,
                                     Bench::bookPassword().toLatin1());
        figures << Figure{QStringLiteral("reference: the PDF library loading the padded PDF"),
                          Bench::formatMs(double(clock.nsecsElapsed())),
                          QStringLiteral("(avoided)"), true};
        PdfDocument::instance().load(sound + QStringLiteral("/data/") + pdfName,
                                     Bench::bookPassword().toLatin1());
    }

    // The health check alone on the sound book: the end read and the first page at 12 dpi.
    const QString soundPdf = sound + QStringLiteral("/data/") + pdfName;
    const double healthNs = Bench::medianNs(5, [&] {
        PdfHealth::endDamage(soundPdf);
        PdfHealth::pageDamage(PdfDocument::instance(), soundPdf);
    });
    figures << Figure{QStringLiteral("of which the health check (end and first page)"),
                      Bench::formatMs(healthNs), QStringLiteral("50 ms"), healthNs <= 50e6};

    // 68 bytes that claim 100000 x 100000 pixels: decoded, 40 GB.
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    {
        QFile file(huge);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromHex(
            "89504e470d0a1a0a0000000d49484452000186a0000186a00806000000a8520bc80000000b49444154"
            "789c6360800100000a00017f80745e0000000049454e44ae426082"));
    }
    const long before = Bench::peakResidentKb();
    const double refuseNs =
        Bench::medianNs(20, [&] { OutsideFile::readImage(huge, 32 << 20, QSize(8192, 8192)); });
    const long grown = Bench::peakResidentKb() - before;
    figures << Figure{QStringLiteral("splash header of 100000 x 100000 pixels refused"),
                      Bench::formatMs(refuseNs), QStringLiteral("1 ms"), refuseNs <= 1e6};
    figures << Figure{QStringLiteral("peak memory grown by refusing it"),
                      QStringLiteral("%1 kB").arg(grown), QStringLiteral("1024 kB"), grown <= 1024};

    // The lock: a free folder, a lock left by a process that is gone, another computer's lock
    // that nobody renews (the start watches it for one renewal interval).
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    const auto lockFile = [&dir](const char *name) {
        const QString path =
            dir.filePath(QLatin1String(name) + QStringLiteral("/user/boardbook.lock"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    };
    const auto leave = [](const QString &path, const QByteArray &host, const QByteArray &boot) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("boardbook lock\npid=" + QByteArray::number(4194304 + 999)
                   + "\nprogram=boardbook\nhost=" + host + "\nboot=" + boot
                   + "\nrenewed=000000000003\n");
    };
    const QString free = lockFile("free");
    const QString gone = lockFile("gone");
    const QString other = lockFile("other");
    leave(gone, QSysInfo::machineHostName().toUtf8(), QSysInfo::bootUniqueId());
    leave(other, "other-pc", "another-boot");
    struct LockCase
    {
        const char *name;
        QString path;
        double targetMs;
    };
    const LockCase lockCases[] = {
        {"lock taken in a free book folder", free, 100},
        {"lock of a process that is gone taken over", gone, 100},
        {"another computer's lock left behind: decided and taken over", other,
         InstanceLock::RenewalMilliseconds + 250.0},
    };
    for (const LockCase &c : lockCases) {
        QElapsedTimer clock;
        clock.start();
        InstanceLock lock(c.path, runtime);
        const InstanceLock::Result result = lock.acquire();
        const double ns = double(clock.nsecsElapsed());
        figures << Figure{QLatin1String(c.name), Bench::formatMs(ns),
                          QStringLiteral("%1 ms").arg(c.targetMs),
                          result == InstanceLock::Acquired && ns <= c.targetMs * 1e6};
    }
    return figures;
}

const BenchRegistration registration("outside", &run);

} // namespace
