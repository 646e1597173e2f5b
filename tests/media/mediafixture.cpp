/*
 * Builds a temporary book folder with small media files and makes it the working directory. The
 * order in make() matters: the folders come first, then the pictures, the PDF and a false film
 * written from here, and last the files that external programs produce, one of which is made from
 * that PDF. The first step that fails ends the work and hands its reason back through a string.
 * Construction only remembers the working directory and destruction returns to it, so no media
 * file exists until make() has been called.
 */
#include "mediafixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

namespace {

// Succeeds only when the program finishes within 60 seconds, does not crash and returns 0. A
// program that cannot be started fails as well, because waitForFinished() then returns false. The
// command line and the program's error output go into failure, which must not be null; on success
// failure stays untouched.
bool run(const QString &program, const QStringList &arguments, QString *failure)
{
    // After a timeout the program is still running; QProcess kills it when this object is
    // destroyed on return.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *failure = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                   + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

bool writePdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Declared after the writer, so it is destroyed first and ends the document while the writer
    // still exists.
    QPainter painter(&writer);
    // The output file is opened when painting begins, so a path that cannot be written shows up as
    // an inactive painter.
    if (!painter.isActive()) {
        return false;
    }
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int page = 0; page < MediaFixture::PdfPages; ++page) {
        // The writer starts with a page of its own. Calling newPage() for page 0 too would give
        // four pages instead of three.
        if (page > 0) {
            writer.newPage();
        }
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), colours[page % 3]);
    }
    return true;
}

} // namespace

MediaFixture::MediaFixture() : previousFolder(QDir::currentPath()) {}

// The body runs before the members are destroyed, so the process has left the temporary folder by
// the time QTemporaryDir removes it.
MediaFixture::~MediaFixture()
{
    QDir::setCurrent(previousFolder);
}

// Only joins names: "film.webm" gives data/film.webm and "user/mine.png" gives user/mine.png, both
// below the temporary folder. The file need not exist, so a test can also name one that is
// missing.
QString MediaFixture::path(const QString &name) const
{
    if (name.startsWith(QLatin1String("user/"))) {
        return directory.filePath(name);
    }
    return directory.filePath(QStringLiteral("data/") + name);
}

bool MediaFixture::make(QString *failure)
{
    // Both folders must exist before anything is saved, since neither QImage nor QFile creates
    // missing ones.
    if (!directory.isValid() || !QDir(directory.path()).mkpath(QStringLiteral("data"))
        || !QDir(directory.path()).mkpath(QStringLiteral("user"))
        || !QDir::setCurrent(directory.path())) {
        *failure = QStringLiteral("no book folder");
        return false;
    }
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The unnamed painter ends with this statement, so the drawing is complete before the picture
    // is saved.
    QPainter(&picture).fillRect(100, 100, 200, 100, Qt::yellow);
    if (!picture.save(path(QStringLiteral("picture.png")))
        || !picture.save(path(QStringLiteral("photo.jpg")))
        || !picture.save(path(QStringLiteral("user/mine.png")))) {
        *failure = QStringLiteral("the pictures");
        return false;
    }
    if (!writePdf(path(QStringLiteral("sheet.pdf")))) {
        *failure = QStringLiteral("the PDF");
        return false;
    }
    // 4096 times the letter x: the name says MP4, but nothing inside can be read as a film.
    QFile broken(path(QStringLiteral("broken.mp4")));
    if (!broken.open(QIODevice::WriteOnly) || broken.write(QByteArray(4096, 'x')) != 4096) {
        *failure = QStringLiteral("the broken film");
        return false;
    }
    broken.close();
    // A test-only password; the tests only see that the document asks for one.
    return run(QStringLiteral("qpdf"),
               {QStringLiteral("--encrypt"), QStringLiteral("lesson"), QStringLiteral("owner"),
                QStringLiteral("256"), QStringLiteral("--"), path(QStringLiteral("sheet.pdf")),
                path(QStringLiteral("locked.pdf"))},
               failure)
           && run(QStringLiteral("gst-launch-1.0"),
                  {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=75"),
                   QStringLiteral("pattern=ball"), QStringLiteral("!"),
                   QStringLiteral("video/x-raw,width=320,height=240,framerate=25/1"),
                   QStringLiteral("!"), QStringLiteral("vp8enc"), QStringLiteral("deadline=1"),
                   QStringLiteral("!"), QStringLiteral("webmmux"), QStringLiteral("!"),
                   QStringLiteral("filesink"),
                   QStringLiteral("location=") + path(QStringLiteral("film.webm"))},
                  failure)
           && run(QStringLiteral("gst-launch-1.0"),
                  {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("num-buffers=100"),
                   QStringLiteral("!"), QStringLiteral("wavenc"), QStringLiteral("!"),
                   QStringLiteral("filesink"),
                   QStringLiteral("location=") + path(QStringLiteral("sound.wav"))},
                  failure)
           && run(QStringLiteral("gst-launch-1.0"),
                  {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("num-buffers=100"),
                   QStringLiteral("!"), QStringLiteral("audioconvert"), QStringLiteral("!"),
                   QStringLiteral("lamemp3enc"), QStringLiteral("!"), QStringLiteral("filesink"),
                   QStringLiteral("location=") + path(QStringLiteral("sound.mp3"))},
                  failure)
           && run(QStringLiteral("gst-launch-1.0"),
                  {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("num-buffers=100"),
                   QStringLiteral("!"), QStringLiteral("audioconvert"), QStringLiteral("!"),
                   QStringLiteral("vorbisenc"), QStringLiteral("!"), QStringLiteral("oggmux"),
                   QStringLiteral("!"), QStringLiteral("filesink"),
                   QStringLiteral("location=") + path(QStringLiteral("sound.ogg"))},
                  failure)
           && run(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=size=320x240:rate=25"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine"),
                   QStringLiteral("-t"), QStringLiteral("3"), QStringLiteral("-c:v"),
                   QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                   QStringLiteral("-c:a"), QStringLiteral("aac"), path(QStringLiteral("film.mp4"))},
                  failure);
}
