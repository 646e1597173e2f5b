/*
 * Passes a link to an external opener process and reports when that process fails early. open()
 * notes the widget and goes through QDesktopServices, which calls back into openUrl() while an
 * opener is installed; openUrl() starts the process and watches its signals. The static functions
 * share one installed opener and one program name.
 */
#include "media/desktopopener.h"

#include "media/linkopener.h"

#include <QDebug>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

#include <memory>

namespace {

const char *const Schemes[] = {"file", "http", "https"};

// The QPointer turns null by itself when the parent deletes the opener, so the static functions
// never meet a dangling pointer.
QPointer<DesktopOpener> &installed()
{
    static QPointer<DesktopOpener> opener;
    return opener;
}

QString &programName()
{
    static QString name = QStringLiteral("xdg-open");
    return name;
}

} // namespace

DesktopOpener::DesktopOpener(QObject *parent) : QObject(parent) {}

void DesktopOpener::install(QObject *parent)
{
    uninstall();
    installed() = new DesktopOpener(parent);
    for (const char *scheme : Schemes) {
        QDesktopServices::setUrlHandler(QLatin1String(scheme), installed(), "openUrl");
    }
}

void DesktopOpener::uninstall()
{
    if (!installed()) {
        return;
    }
    // The schemes are released before the delete, so QDesktopServices keeps no handler that is
    // gone.
    for (const char *scheme : Schemes) {
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    delete installed().data();
}

void DesktopOpener::setProgram(const QString &program)
{
    programName() = program;
}

QString DesktopOpener::program()
{
    return programName();
}

bool DesktopOpener::open(const QUrl &url, QWidget *over)
{
    if (DesktopOpener *opener = installed()) {
        // Stored before the hand-off: the handler receives the address alone, and openUrl() picks
        // the widget up from here.
        opener->pendingOver = over;
    }
    if (QDesktopServices::openUrl(url)) {
        return true;
    }
    // Without our handler the platform's own opener refused at once.
    reportFailure(url, over);
    return false;
}

void DesktopOpener::openUrl(const QUrl &url)
{
    // Taken and cleared at once, so a later link that arrives without open() does not show its
    // note over this widget.
    QPointer<QWidget> over = pendingOver;
    pendingOver.clear();
    // The process object lives until the opener ends: deleting it would kill the opener. An opener
    // that stays (one that waits for the program it started) is simply no longer watched.
    auto *process = new QProcess(this);
    auto clock = std::make_shared<QElapsedTimer>();
    auto reported = std::make_shared<bool>(false);
    const auto failOnce = [this, url, over, reported] {
        if (!*reported) {
            *reported = true;
            reportFailure(url, over);
        }
    };
    connect(process, &QProcess::errorOccurred, this, [process, failOnce](QProcess::ProcessError e) {
        // A process that could not start sends no finished signal, so it is deleted here; a crash
        // is left to the finished handler.
        if (e == QProcess::FailedToStart) {
            failOnce();
            process->deleteLater();
        }
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [process, clock, failOnce](int code, QProcess::ExitStatus status) {
                // Exit code 3 after 200 ms is reported; the same code after 6000 ms is not, as the
                // 5000 ms watch is over.
                if ((code != 0 || status != QProcess::NormalExit)
                    && clock->elapsed() < WatchMilliseconds) {
                    failOnce();
                }
                process->deleteLater();
            });
    // The opener reads no input and its output is of no use to the teacher.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    clock->start();
    // The link is one element of an argument list and passes through no shell, so a path with
    // spaces stays whole.
    process->start(programName(), {url.isLocalFile() ? url.toLocalFile()
                                                     : url.toString(QUrl::FullyEncoded)});
}

void DesktopOpener::reportFailure(const QUrl &url, QWidget *over)
{
    if (url.isLocalFile()) {
        const QString name = QFileInfo(url.toLocalFile()).fileName();
        LinkOpener::fail(over, tr("“%1” dosyasını açacak bir program yok.").arg(name),
                         QStringLiteral("No program opened the linked file %1").arg(name));
    } else {
        LinkOpener::fail(over, tr("Adres açılamadı: bu bilgisayarda açacak bir tarayıcı yok."),
                         QStringLiteral("No program opened the address %1")
                             .arg(url.toDisplayString()));
    }
}
