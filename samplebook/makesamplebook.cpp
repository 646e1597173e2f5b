// makesamplebook writes a complete book folder for the demo, the tests and the benchmarks:
//     makesamplebook --out DIR [--pages N] [--password HEX64] [--raster-heavy]
// DIR/data/ receives the encrypted book PDF, the splash image, the window icon, linked media of
// every kind and data.ini. The PDF opens only with the owner password, which goes into data.ini as
// Info/documentPassword: the given one, or a fresh random one. The user password is random and
// thrown away. DIR/user/ is left alone; the program makes it when it first saves.

#include "bookpages.h"
#include "bookpictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// main saves the files under these three names and writeSettings records the same constants in
// data.ini, so a rename here keeps both in step.
const QString PdfName = QStringLiteral("Matematik-5-Sınıf.pdf");
const QString SplashName = QStringLiteral("acilis.png");
const QString IconName = QStringLiteral("simge.png");

// Returns the exit code 1, so that main can end with return fail(...) in one statement. The
// newline is added here, not by the caller.
int fail(const QString &message)
{
    std::fprintf(stderr, "makesamplebook: error: %s\n", qPrintable(message));
    return 1;
}

// Gives 64 digits of four bits each, 256 bits in all, in the form that main demands of --password.
// The digits come from the system generator, not from a seeded one that could repeat.
QString randomHexPassword()
{
    static const char digits[] = "0123456789ABCDEF";
    QString password;
    for (int i = 0; i < 64; ++i) {
        // bounded(16) yields 0 to 15, so the index stays on the sixteen digits and never reaches
        // the string's closing null.
        password.append(QLatin1Char(digits[QRandomGenerator::system()->bounded(16)]));
    }
    return password;
}

// Runs a tool to completion. stdinData goes to its standard input, which is how passwords reach
// qpdf without showing in the process list. Returns false with the tool's own words in error.
bool runTool(const QString &program, const QStringList &arguments, const QByteArray &stdinData,
             QString *error, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        *error = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return false;
    }
    // Closing the channel after the write gives the tool an end of file; a tool that reads its
    // input to the end would otherwise wait until the timeout. Empty stdinData simply means
    // immediate end of file.
    process.write(stdinData);
    process.closeWriteChannel();
    if (!process.waitForFinished(300000)) {
        // The second wait lets the killed process end before the QProcess object is destroyed,
        // which must not happen while it still runs.
        process.kill();
        process.waitForFinished();
        *error = QStringLiteral("%1 did not finish").arg(program);
        return false;
    }
    const QByteArray out = process.readAllStandardOutput();
    // The output is handed over before the exit is judged, so a caller that passes a pointer gets
    // what the tool printed even when the result is false.
    if (output) {
        *output = out;
    }
    // The exit code means something only after a normal exit, so a crashed tool is caught by the
    // status and a tool that reports failure by the code.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed (exit code %2): %3")
                     .arg(program)
                     .arg(process.exitCode())
                     .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

// Encrypts plain into encrypted, then runs qpdf twice more on the result to prove that it is
// locked, opens with ownerPassword and has pageCount pages. On failure the output file may remain;
// main discards it with the staging folder.
bool encryptPdf(const QString &qpdf, const QString &plain, const QString &encrypted,
                const QString &ownerPassword, int pageCount, QString *error)
{
    // qpdf reads "@-" as its argument list from standard input, one argument a line.
    const QString userPassword = randomHexPassword();
    // The order is fixed by qpdf: user password, owner password, key length in bits, then "--" to
    // end the encryption options before the input and output files. Swapping the first two would
    // put the discarded password in the owner's place.
    const QStringList arguments = {
        QStringLiteral("--encrypt"), userPassword, ownerPassword, QStringLiteral("256"),
        QStringLiteral("--"),        plain,        encrypted};
    if (!runTool(qpdf, {QStringLiteral("@-")}, arguments.join(QLatin1Char('\n')).toUtf8() + '\n',
                 error)) {
        return false;
    }
    // The file must not open without a password, and must open with the owner password.
    QString ignored;
    // qpdf exits with 0 here only when the file needs a password that was not supplied. An
    // unencrypted file, or one that an empty password opens, gives another code, which runTool
    // turns into false.
    if (!runTool(qpdf, {QStringLiteral("--requires-password"), encrypted}, QByteArray(),
                 &ignored)) {
        *error = QStringLiteral("the encrypted PDF opens without a password");
        return false;
    }
    QByteArray pages;
    // The password goes in as the first line of standard input. toLatin1 loses nothing, since main
    // lets only hexadecimal digits through.
    if (!runTool(qpdf,
                 {QStringLiteral("--password-file=-"), QStringLiteral("--show-npages"), encrypted},
                 ownerPassword.toLatin1() + '\n', error, &pages)) {
        *error = QStringLiteral("the encrypted PDF does not open with its owner password");
        return false;
    }
    // qpdf ends the number with a newline, so "12\n" is trimmed to 12. Text that is no number
    // converts to 0, which cannot match, as main refuses a page count below 1.
    if (pages.trimmed().toInt() != pageCount) {
        *error = QStringLiteral("the encrypted PDF has %1 pages instead of %2")
                     .arg(QString::fromLatin1(pages.trimmed()))
                     .arg(pageCount);
        return false;
    }
    return true;
}

// ffmpeg synthesises the two-second tone itself through its lavfi input, so no source recording is
// needed. -y overwrites without asking, and -nostdin keeps ffmpeg from taking standard input as
// interactive commands.
bool makeSound(const QString &ffmpeg, const QString &path, QString *error)
{
    return runTool(ffmpeg,
                   {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                    QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                    QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=523:duration=2"), QStringLiteral("-c:a"),
                    QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("64k"),
                    path},
                   QByteArray(), error);
}

// Joins a generated test picture and a tone: 15 frames a second for 2 seconds make 30 frames.
// yuv420p is asked for because many players cannot decode H.264 with fuller colour, and it needs
// even dimensions, which 320x240 has. +faststart moves the index to the front of the file, so that
// playing can begin before the whole file is read.
bool makeVideo(const QString &ffmpeg, const QString &path, QString *error)
{
    return runTool(ffmpeg,
                   {QStringLiteral("-nostdin"),
                    QStringLiteral("-hide_banner"),
                    QStringLiteral("-loglevel"),
                    QStringLiteral("error"),
                    QStringLiteral("-y"),
                    QStringLiteral("-f"),
                    QStringLiteral("lavfi"),
                    QStringLiteral("-i"),
                    QStringLiteral("testsrc=size=320x240:rate=15:duration=2"),
                    QStringLiteral("-f"),
                    QStringLiteral("lavfi"),
                    QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=660:duration=2"),
                    QStringLiteral("-c:v"),
                    QStringLiteral("libx264"),
                    QStringLiteral("-preset"),
                    QStringLiteral("veryfast"),
                    QStringLiteral("-pix_fmt"),
                    QStringLiteral("yuv420p"),
                    QStringLiteral("-c:a"),
                    QStringLiteral("aac"),
                    QStringLiteral("-b:a"),
                    QStringLiteral("64k"),
                    QStringLiteral("-shortest"),
                    QStringLiteral("-movflags"),
                    QStringLiteral("+faststart"),
                    path},
                   QByteArray(), error);
}

// True only if the file opened, took every byte and passed its buffer on. Without the flush, a
// full disk might show only when the destructor closes the file, where nobody would see the error.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size()
           && file.flush();
}

// Each page group is measured on its own page image, as an authoring tool would have done on the
// screen at hand; the groups differ so that a reader that ignores a group's scale shows it.
void pageScale(int page, double *zoomFactor, int *dpi)
{
    // The two cycles have lengths 4 and 5, so a pair of zoom and resolution comes back after 20
    // pages. Page 1 gets 1.5 and 96, page 3 gets 1.25 and 72. The page number must not be
    // negative, as it indexes the table.
    static const double zooms[] = {1.0, 1.5, 0.75, 1.25};
    *zoomFactor = zooms[page % 4];
    *dpi = page % 5 == 3 ? 72 : 96;
}

QRectF toUnits(const QRectF &points, double unitsPerPoint)
{
    auto round2 = [](double v) { return qRound(v * 100.0) / 100.0; };
    return QRectF(round2(points.x() * unitsPerPoint), round2(points.y() * unitsPerPoint),
                  round2(points.width() * unitsPerPoint), round2(points.height() * unitsPerPoint));
}

// Writes the Info group, a group for each page that has regions, and the table of contents.
// questionCount is set only on success and error only on failure.
bool writeSettings(const QString &path, const BookLayout &layout, const QString &password,
                   int *questionCount, QString *error)
{
    // QSettings merges into a file that already exists. main passes a path in a fresh staging
    // folder, so no old keys can survive.
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Info"));
    settings.setValue(QStringLiteral("pdfName"), PdfName);
    settings.setValue(QStringLiteral("splashName"), SplashName);
    settings.setValue(QStringLiteral("iconName"), IconName);
    settings.setValue(QStringLiteral("documentPassword"), password);
    settings.endGroup();

    // Runs through the whole book and does not restart on a page: two questions on one page and
    // three on the next get 0, 1 and 2, 3, 4. It ends as the total, here 5.
    int index = 0;
    for (int page = 0; page < layout.pages.size(); ++page) {
        const PageRegions &regions = layout.pages.at(page);
        // A page without regions gets no group, so the group numbers can have gaps; the number in
        // the name is the zero-based page, not a count of groups.
        if (regions.questions.isEmpty() && regions.curtains.isEmpty() && regions.covers.isEmpty()) {
            continue;
        }
        double zoomFactor = 1.0;
        int dpi = 96;
        pageScale(page, &zoomFactor, &dpi);
        // A point is 1/72 inch, so page 1 with zoom 1.5 at 96 dpi has 1.5 * 96 / 72 = 2 units a
        // point, and a width of 72 points is stored as 144. The zoom and dpi written below must be
        // the ones used here, or the rectangles cannot be mapped back.
        const double unitsPerPoint = zoomFactor * dpi / 72.0;

        settings.beginGroup(QStringLiteral("Page%1").arg(page));
        settings.setValue(QStringLiteral("zoomFactor"), zoomFactor);
        settings.setValue(QStringLiteral("dpiX"), dpi);
        settings.setValue(QStringLiteral("dpiY"), dpi);
        if (!regions.questions.isEmpty()) {
            settings.beginWriteArray(QStringLiteral("questionItem"), regions.questions.size());
            for (int i = 0; i < regions.questions.size(); ++i) {
                const QuestionRegion &q = regions.questions.at(i);
                // setArrayIndex counts from 0, but QSettings numbers the entries in the file from
                // 1: the first question is stored under questionItem/1.
                settings.setArrayIndex(i);
                settings.setValue(QStringLiteral("index"), index++);
                settings.setValue(QStringLiteral("area"), q.area);
                settings.setValue(QStringLiteral("rect"), toUnits(q.rect, unitsPerPoint));
                settings.setValue(QStringLiteral("pageNumber"), page);
                // Without an answer the key is left out altogether, so a missing answer differs
                // from an empty one.
                if (q.hasAnswer) {
                    settings.setValue(QStringLiteral("answer"), q.answer);
                }
                // Each link brings its own key into the question's entry, beside index, area and
                // rect; a link key equal to one of those would replace its value.
                for (const auto &link : q.links) {
                    settings.setValue(link.first, link.second);
                }
            }
            settings.endArray();
        }
        // Both kinds are stored alike, as arrays of rectangles, and differ only in the array's
        // name.
        const QList<QPair<QString, QList<QRectF>>> arrays = {
            {QStringLiteral("curtainItem"), regions.curtains},
            {QStringLiteral("permanentCurtainItem"), regions.covers}};
        for (const auto &array : arrays) {
            if (array.second.isEmpty()) {
                continue;
            }
            settings.beginWriteArray(array.first, array.second.size());
            for (int i = 0; i < array.second.size(); ++i) {
                settings.setArrayIndex(i);
                settings.setValue(QStringLiteral("rect"),
                                  toUnits(array.second.at(i), unitsPerPoint));
            }
            settings.endArray();
        }
        // Must pair with the beginGroup above on each pass, or the next page's group and the Toc
        // array would be nested inside this one.
        settings.endGroup();
    }

    settings.beginWriteArray(QStringLiteral("Toc"), layout.toc.size());
    for (int i = 0; i < layout.toc.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("pageNumber"), layout.toc.at(i).pageNumber);
        settings.setValue(QStringLiteral("text"), layout.toc.at(i).text);
    }
    settings.endArray();

    // Forces the write now, so that status() can report its failure. Left to the destructor, the
    // file would be written after the function had already returned true.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    *questionCount = index;
    return true;
}

// Returns an empty string after printing which package to install; it does not end the program, so
// main can look for both tools and report both in one run.
QString findTool(const QString &name, const QString &package)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        std::fprintf(stderr,
                     "makesamplebook: error: %s is not installed (Debian package %s; "
                     "scripts/setup.sh installs it)\n",
                     qPrintable(name), qPrintable(package));
    }
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    // The generator never shows a window; it needs the GUI library only for fonts and painting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; a build or test environment often has none.
    QTemporaryDir runtimeDir;
    // Only an unset or empty variable is replaced. runtimeDir is declared before app, so the
    // folder is removed after the application object is gone.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    }
    // The platform plugin is chosen in this constructor, so both environment variables have to be
    // set before it.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a sample book folder."));
    parser.addHelpOption();
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("The book folder to write."), QStringLiteral("DIR"));
    const QCommandLineOption pagesOption(QStringLiteral("pages"),
                                         QStringLiteral("Number of pages (default 12)."),
                                         QStringLiteral("N"), QStringLiteral("12"));
    const QCommandLineOption passwordOption(
        QStringLiteral("password"),
        QStringLiteral("Owner password, 64 uppercase hexadecimal digits (default: random)."),
        QStringLiteral("HEX64"));
    const QCommandLineOption rasterOption(QStringLiteral("raster-heavy"),
                                          QStringLiteral("Put a page-filling picture on page 2."));
    parser.addOptions({outOption, pagesOption, passwordOption, rasterOption});
    // Prints a message and ends the program itself on --help or an unknown option, so the checks
    // below see only a command line that parsed.
    parser.process(app);

    // An empty DIR would otherwise stand for the current directory.
    if (!parser.isSet(outOption) || parser.value(outOption).isEmpty()) {
        return fail(QStringLiteral("--out DIR is required"));
    }
    bool pagesOk = false;
    const int pageCount = parser.value(pagesOption).toInt(&pagesOk);
    // toInt clears pagesOk for text, an empty value and a number too large for int, so those are
    // refused along with 0 and 5001.
    if (!pagesOk || pageCount < 1 || pageCount > 5000) {
        return fail(QStringLiteral("--pages wants a number from 1 to 5000"));
    }
    QString password = parser.value(passwordOption);
    // Asks whether the option was given, not whether its value is empty: an explicit empty
    // password is refused, not silently replaced by a random one.
    if (parser.isSet(passwordOption)) {
        // \A and \z tie the match to the whole string; with $ a trailing newline would pass.
        // encryptPdf relies on this, as it sends the password as one line.
        if (!QRegularExpression(QStringLiteral("\\A[0-9A-F]{64}\\z")).match(password).hasMatch()) {
            return fail(QStringLiteral("--password wants exactly 64 uppercase hexadecimal digits"));
        }
    } else {
        password = randomHexPassword();
    }

    const QString qpdf = findTool(QStringLiteral("qpdf"), QStringLiteral("qpdf"));
    const QString ffmpeg = findTool(QStringLiteral("ffmpeg"), QStringLiteral("ffmpeg"));
    if (qpdf.isEmpty() || ffmpeg.isEmpty()) {
        return 1;
    }

    // Made absolute once, so that the staging folder and the renames at the end all work from the
    // same full path.
    const QDir out(QDir(parser.value(outOption)).absolutePath());
    if (!QDir().mkpath(out.path())) {
        return fail(QStringLiteral("cannot create %1").arg(out.path()));
    }
    // Everything is written beside the old data/ first and swapped in at the end, so a failed run
    // leaves the previous book as it was and a new run leaves no stale files.
    QTemporaryDir staging(out.filePath(QStringLiteral(".data-new-XXXXXX")));
    // Holds the unencrypted PDF outside the book folder. Both temporary folders are deleted when
    // main returns, on the error paths too.
    QTemporaryDir scratch;
    if (!staging.isValid() || !scratch.isValid()) {
        return fail(QStringLiteral("cannot create a temporary folder in %1").arg(out.path()));
    }
    // A temporary folder is private to its owner; the book folder is an ordinary one.
    QFile::setPermissions(staging.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther);
    const QDir data(staging.path());
    // Saving an image or a file does not create missing folders, so medya has to exist before the
    // linked media are written.
    if (!data.mkpath(QStringLiteral("medya"))) {
        return fail(QStringLiteral("cannot create %1").arg(data.filePath(QStringLiteral("medya"))));
    }

    QString error;
    BookLayout layout;
    const QString plainPdf = QDir(scratch.path()).filePath(QStringLiteral("plain.pdf"));
    // Fills layout along with the PDF; writeSettings later turns the same layout into data.ini, so
    // the regions belong to the pages just drawn.
    if (!writeBookPages(plainPdf, pageCount, parser.isSet(rasterOption), &layout, &error)) {
        return fail(error);
    }
    if (!encryptPdf(qpdf, plainPdf, data.filePath(PdfName), password, pageCount, &error)) {
        return fail(error);
    }

    if (!drawSplash().save(data.filePath(SplashName), "PNG")
        || !drawIcon().save(data.filePath(IconName), "PNG")
        || !drawTimesTable().save(data.filePath(QStringLiteral("medya/çarpım-tablosu.png")),
                                  "PNG")) {
        return fail(QStringLiteral("cannot write the PNG images into %1").arg(data.path()));
    }
    if (!writeWorksheet(data.filePath(QStringLiteral("medya/calisma-yapragi.pdf")))) {
        return fail(QStringLiteral("cannot write the worksheet PDF"));
    }
    if (!writeText(data.filePath(QStringLiteral("okuma-metni.txt")),
                   QStringLiteral("Okuma Metni: Sayıların Hikâyesi\n\nİnsanlar binlerce yıl önce "
                                  "hayvanlarını ve ürünlerini saymak için çentikler, taşlar ve "
                                  "düğümler kullandı. Bugün kullandığımız on rakam, uzun bir "
                                  "yolculuğun sonunda dünyaya yayıldı.\n")
                       .toUtf8())) {
        return fail(QStringLiteral("cannot write the reading text"));
    }
    if (!makeSound(ffmpeg, data.filePath(QStringLiteral("medya/ses-kaydi.mp3")), &error)
        || !makeVideo(ffmpeg, data.filePath(QStringLiteral("medya/deney-videosu.mp4")), &error)) {
        return fail(error);
    }

    int questionCount = 0;
    if (!writeSettings(data.filePath(QStringLiteral("data.ini")), layout, password, &questionCount,
                       &error)) {
        return fail(error);
    }

    const QString target = out.filePath(QStringLiteral("data"));
    QString old;
    if (QFileInfo::exists(target)) {
        // A rename cannot replace a folder that has contents, so the old one first gets a free
        // name. It stays in the same parent folder, which lets the move be a plain rename and not
        // a copy.
        old = out.filePath(
            QStringLiteral(".data-old-%1").arg(QRandomGenerator::system()->generate()));
        if (!QDir().rename(target, old)) {
            return fail(QStringLiteral("cannot move the old %1 aside").arg(target));
        }
    }
    // After this the staging object's destructor finds nothing at its former path, so the new book
    // stays. If the rename fails, the old folder is moved back under its name.
    if (!QDir().rename(staging.path(), target)) {
        if (!old.isEmpty()) {
            QDir().rename(old, target);
        }
        return fail(QStringLiteral("cannot put the new book into %1").arg(target));
    }
    // The old book is deleted only once the new one stands in its place.
    if (!old.isEmpty()) {
        QDir(old).removeRecursively();
    }
    std::printf("makesamplebook: wrote %s (%d pages, %d questions, %d table of contents entries)\n",
                qPrintable(out.path()), pageCount, questionCount, int(layout.toc.size()));
    return 0;
}
