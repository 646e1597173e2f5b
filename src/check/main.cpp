/*
 * Runs the checker from the command line: parses the arguments, makes the book folder the current
 * directory, runs BookCheck there, writes pictures if asked, and prints the findings to standard
 * output as text or JSON. The order matters, because relative paths mean something else once the
 * directory has changed, and the pictures are made from the check that has already run. Messages
 * about bad arguments and failures go to standard error, so the report stays whole for a program
 * reading it.
 */
#include "check/bookcheck.h"
#include "check/checkreport.h"
#include "check/pagelist.h"
#include "check/authoringpictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int ExitUnreadable = 2;

const char *const Usage =
    "Kullanım: boardbook-check [KİTAP_KLASÖRÜ] [--json]\n"
    "                          [--draw ÇIKTI_KLASÖRÜ [--pages 0-3,7] [--zoom 1] [--dpi 96]]\n"
    "Kitap klasörünü görüntüleyicinin okuduğu gibi okur ve her sorunu bir satırda yazar.\n"
    "Çıkış durumu: 0 hata yok, 1 hata var, 2 klasör okunamıyor ya da seçenek yanlış.\n";

struct Options
{
    QString folder = QStringLiteral(".");
    bool json = false;
    QString drawFolder;
    QList<int> pages;
    double zoom = 1.0;
    int dpi = 96;
};

// The library's own diagnostics stay out of the report; the checker says everything itself.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug, info and warning messages are dropped; critical and fatal ones still reach standard
    // error.
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

int usageError(const QString &message)
{
    QTextStream err(stderr);
    err.setCodec("UTF-8");
    err << "boardbook-check: " << message << "\n" << QString::fromUtf8(Usage);
    return ExitUnreadable;
}

bool readNumber(const QString &text, double low, double high, double *value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    // Text such as "nan" or "inf" converts without an error, and the range test turns it away,
    // since a comparison with NaN is false.
    return ok && *value >= low && *value <= high;
}

// False with a message for an option the checker does not know or a value it cannot use.
bool parseOptions(const QStringList &arguments, Options *options, QString *message)
{
    bool folderSeen = false;
    bool drawOnly = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // An option that needs a value but comes last falls through to the branch for unknown
        // options, so "--zoom" alone is reported as not understood.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--json")) {
            options->json = true;
        } else if (argument == QLatin1String("--draw") && hasValue) {
            options->drawFolder = arguments.at(++i);
        } else if (argument == QLatin1String("--pages") && hasValue) {
            drawOnly = true;
            if (!PageList::parse(arguments.at(++i), &options->pages)) {
                *message = QStringLiteral("--pages sayfa numaraları ya da aralıkları almalı "
                                          "(örneğin 0-3,7).");
                return false;
            }
        } else if (argument == QLatin1String("--zoom") && hasValue) {
            drawOnly = true;
            if (!readNumber(arguments.at(++i), 0.1, 10, &options->zoom)) {
                *message = QStringLiteral("--zoom 0.1 ile 10 arasında bir sayı olmalı.");
                return false;
            }
        } else if (argument == QLatin1String("--dpi") && hasValue) {
            drawOnly = true;
            double dpi = 0;
            // The range is tested first, so int(dpi) cannot overflow; 96 passes and 96.5 is
            // refused.
            if (!readNumber(arguments.at(++i), 10, 1200, &dpi) || dpi != int(dpi)) {
                *message = QStringLiteral("--dpi 10 ile 1200 arasında bir tam sayı olmalı.");
                return false;
            }
            options->dpi = int(dpi);
        } else if (argument.startsWith(QLatin1String("-")) || folderSeen) {
            *message = QStringLiteral("Anlaşılmayan seçenek: %1").arg(argument);
            return false;
        } else {
            options->folder = argument;
            folderSeen = true;
        }
    }
    // Tested after the loop so that --draw may come before or after the options that depend on it.
    if (drawOnly && options->drawFolder.isEmpty()) {
        *message = QStringLiteral("--pages, --zoom ve --dpi yalnızca --draw ile kullanılır.");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // A command-line tool: it never shows a window, also where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // This has to be set before QApplication is built, which loads the platform plugin; a
        // platform already set in the environment is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    // Registers the compiled-in resources by name, which Qt requires when they are linked from a
    // static library.
    Q_INIT_RESOURCE(resources);

    const QStringList arguments = QCoreApplication::arguments();
    // Help wins over everything else on the line, even over options that would be refused.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        QTextStream(stdout) << QString::fromUtf8(Usage);
        return 0;
    }
    Options options;
    QString message;
    if (!parseOptions(arguments, &options, &message)) {
        return usageError(message);
    }

    const QFileInfo folder(options.folder);
    const QString book = folder.absoluteFilePath();
    // The pictures' folder is named from where the checker was started, not from the book.
    const QString drawFolder =
        options.drawFolder.isEmpty() ? QString() : QFileInfo(options.drawFolder).absoluteFilePath();
    // setCurrent() stands last, so the directory changes only after the folder has passed the
    // other two tests.
    if (!folder.isDir() || !folder.isReadable() || !QDir::setCurrent(book)) {
        return usageError(QStringLiteral("%1 okunabilen bir klasör değil.").arg(options.folder));
    }

    BookCheck check;
    check.run();
    int status = 0;
    if (!drawFolder.isEmpty()) {
        AuthoringPictures pictures(&check, options.zoom, options.dpi);
        QString error;
        if (!pictures.write(drawFolder, options.pages, &error)) {
            QTextStream err(stderr);
            err.setCodec("UTF-8");
            err << "boardbook-check: " << error << "\n";
            // The report is still printed after a failed drawing, but exit status 2 then replaces
            // 0 or 1.
            status = ExitUnreadable;
        }
    }

    QTextStream out(stdout);
    out.setCodec("UTF-8");
    if (options.json) {
        out << QString::fromUtf8(CheckReport::json(book, check.findings));
    } else {
        out << CheckReport::text(check.findings);
    }
    out.flush();
    if (status != 0) {
        return status;
    }
    // Warnings do not change the exit status: three warnings and no error give 0.
    return CheckReport::count(check.findings, Finding::Error) > 0 ? 1 : 0;
}
