// boardbook-export: writes the lesson of a book folder as a PDF for pupils who missed it, from the
// saved drawings, read as the viewer reads them.

#include "base/screenscale.h"
#include "check/pagelist.h"
#include "display/pdfdocument.h"
#include "export/lessonpdfwriter.h"
#include "export/savedlesson.h"
#include "export/sheetcollector.h"
#include "shell/openbookdocument.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int ExitFailed = 2;

const char *const Usage =
    "Kullanım: boardbook-export [KİTAP_KLASÖRÜ] ÇIKTI.pdf [--pages 0-3,7] [--all] [--dpi 150]\n"
    "Kaydedilmiş çizimleri görüntüleyicinin okuduğu gibi okur ve dersi bir PDF dosyasına yazar:\n"
    "çizim yapılmış kitap sayfaları (ya da --pages ile seçilenler, --all ile hepsi; sayfalar 0'dan\n"
    "sayılır), sonra çizim yapılmış tahta sayfaları, sonra çizim yapılmış soru slaytları.\n"
    "Çıkış durumu: 0 yazıldı, 2 yazılamadı (nedeni yazılır).\n";

// The defaults stand for a call with just an output file: the book is then the current folder.
struct Options
{
    QString folder = QStringLiteral(".");
    QString out;
    SheetCollector::PageChoice choice;
    int dpi = LessonPdfWriter::DefaultDpi;
};

// Drops debug, info and warning messages, among them the detail that LessonPdfWriter logs on a
// failure; the user gets the writer's failure() text through failure() below instead.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

// Returns the exit status so that main() can report and leave in one statement. The codec is set
// so that Turkish letters come out as UTF-8 whatever the locale.
int failure(const QString &message, bool withUsage = false)
{
    QTextStream err(stderr);
    err.setCodec("UTF-8");
    err << "boardbook-export: " << message << "\n";
    if (withUsage) {
        err << QString::fromUtf8(Usage);
    }
    return ExitFailed;
}

// Fills options as it goes, so after a false result they may be half set and only message counts.
// For "Kitap ders.pdf --dpi 200" the positional arguments are Kitap and ders.pdf; the last is the
// output and the one before it the book folder.
bool parseOptions(const QStringList &arguments, Options *options, QString *message)
{
    QStringList positional;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // --pages or --dpi as the very last argument has no value, so it passes its own branch by
        // and is reported as an option not understood.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--all")) {
            options->choice.all = true;
        } else if (argument == QLatin1String("--pages") && hasValue) {
            QList<int> pages;
            // The increment consumes the value, which would otherwise be read as a file name in
            // the next round.
            if (!PageList::parse(arguments.at(++i), &pages)) {
                *message = QStringLiteral("--pages sayfa numaraları ya da aralıkları almalı "
                                          "(örneğin 0-3,7).");
                return false;
            }
            // A repeated --pages replaces the earlier choice instead of adding to it.
            options->choice.pages = QSet<int>(pages.cbegin(), pages.cend());
        } else if (argument == QLatin1String("--dpi") && hasValue) {
            bool ok = false;
            const int dpi = arguments.at(++i).toInt(&ok);
            // Text that is no whole number leaves ok false. The range lies within the writer's own
            // bounds of 36 to 1200, so an accepted value reaches it unchanged.
            if (!ok || dpi < 36 || dpi > 600) {
                *message = QStringLiteral("--dpi 36 ile 600 arasında bir tam sayı olmalı.");
                return false;
            }
            options->dpi = dpi;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            *message = QStringLiteral("Anlaşılmayan seçenek: %1").arg(argument);
            return false;
        } else {
            positional.append(argument);
        }
    }
    if (positional.isEmpty() || positional.size() > 2) {
        *message = QStringLiteral("Bir çıktı dosyası (ve isteğe bağlı olarak önce kitap klasörü) "
                                  "verilmeli.");
        return false;
    }
    options->out = positional.takeLast();
    if (!positional.isEmpty()) {
        options->folder = positional.first();
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // A command-line tool: it never shows a window, also where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Qt picks its platform when the QApplication is made, so this has to come before it. A
        // value already in the environment is respected.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Installed ahead of the application object so that messages from Qt's own start-up are
    // filtered too.
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    // Resources linked in from a static library are not registered by themselves; this call does
    // it.
    Q_INIT_RESOURCE(resources);

    // Slides are cut as on a classroom screen of the design size, whatever screen the command has:
    // their drawings then keep their width against the slide as the teacher saw it there.
    ScreenScale::setScreenSize(QSize(ScreenScale::DesignWidth, ScreenScale::DesignHeight));

    // Taken from the application rather than argv: options that Qt handles itself have been
    // removed by then.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        QTextStream(stdout) << QString::fromUtf8(Usage);
        return 0;
    }
    Options options;
    QString message;
    if (!parseOptions(arguments, &options, &message)) {
        return failure(message, true);
    }

    // The output is named from where the command was started, not from the book.
    const QString out = QFileInfo(options.out).absoluteFilePath();
    const QFileInfo folder(options.folder);
    // Entering the folder is part of the check, because openBookDocument() is given no path. The
    // output was made absolute before this and so is not affected by the change of directory.
    if (!folder.isDir() || !folder.isReadable() || !QDir::setCurrent(folder.absoluteFilePath())) {
        return failure(QStringLiteral("%1 okunabilen bir klasör değil.").arg(options.folder));
    }
    // Checked before the book is opened and any page rendered, so that a mistyped folder is told
    // at once; it is not created.
    if (!QFileInfo(QFileInfo(out).absolutePath()).isDir()) {
        return failure(
            QStringLiteral("%1 klasörü yok.").arg(QDir::toNativeSeparators(QFileInfo(out).path())));
    }
    const QString notOpened = openBookDocument();
    // An empty string means the book is open; anything else is the reason, ready for the screen.
    if (!notOpened.isEmpty()) {
        return failure(notOpened);
    }
    const int pageCount = PdfDocument::instance().pageCount();
    // Possible only now that the page count is known. Pages count from 0: in a book of 10 pages, 9
    // is the last and 10 is refused.
    for (const int page : qAsConst(options.choice.pages)) {
        if (page >= pageCount) {
            return failure(QStringLiteral("Kitapta %1 numaralı sayfa yok (sayfalar 0 ile %2 "
                                          "arasında).")
                               .arg(page)
                               .arg(pageCount - 1));
        }
    }

    SavedLesson lesson;
    lesson.read(options.choice);
    const QVector<ExportSheet> sheets = lesson.sheets(options.choice);
    if (sheets.isEmpty()) {
        return failure(QStringLiteral("Kaydedilmiş çizim yok; --all ya da --pages ile sayfa "
                                      "seçilebilir."));
    }
    LessonPdfWriter writer(sheets, out, options.dpi);
    writer.setReplaceExisting(true);
    // Runs on the main thread and returns when the file is complete. Nothing here calls cancel(),
    // so any outcome but Written is a failure with its text set.
    const LessonPdfWriter::Outcome outcome = writer.run();
    if (outcome != LessonPdfWriter::Written) {
        return failure(writer.failure());
    }
    QTextStream output(stdout);
    output.setCodec("UTF-8");
    output << QStringLiteral("%1: %2 sayfa yazıldı.\n")
                  .arg(QDir::toNativeSeparators(writer.writtenPath()))
                  .arg(writer.sheetCount());
    return 0;
}
