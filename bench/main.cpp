// The benchmark program: builds its own fixture books, measures every figure side by side with its
// reference and prints one table (figure, value, target, verdict). It asserts nothing and always exits
// with 0 when it could measure; the verdict column says whether a target was met.
//     boardbook_bench [group...]      run only the named groups

#include "benchtable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The list is a local static, built on first use, because registrations at namespace scope run
// before main() and in no fixed order between source files.
std::vector<std::pair<QString, BenchGroup>> &groups()
{
    static std::vector<std::pair<QString, BenchGroup>> all;
    return all;
}

// Gives the number that follows key, or -1 when the file cannot be opened or no line starts with
// key. The key carries its colon, so it matches a whole field name.
long statusKb(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix(key);
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            // For "VmRSS:   1234 kB" the trimmed rest is "1234 kB", and its first part gives 1234.
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

} // namespace

BenchRegistration::BenchRegistration(const char *name, BenchGroup group)
{
    groups().emplace_back(QString::fromLatin1(name), std::move(group));
}

namespace Bench {

QString bookPassword()
{
    return QStringLiteral("89ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF01234567");
}

bool makeBook(const QString &folder, const QStringList &extraArguments)
{
    QProcess generator;
    // The generator's error messages reach the terminal, while its standard output stays out of
    // the table.
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    generator.start(
        QString::fromUtf8(BOARDBOOK_MAKEBOOK),
        QStringList{QStringLiteral("--out"), folder, QStringLiteral("--password"), bookPassword()}
            + extraArguments);
    // Waits at most ten minutes. A generator that never started also ends up here, and the exit
    // code means something only after a normal exit.
    if (!generator.waitForFinished(600000) || generator.exitStatus() != QProcess::NormalExit
        || generator.exitCode() != 0) {
        std::fprintf(stderr, "could not generate the book %s\n", qPrintable(folder));
        return false;
    }
    return true;
}

long peakResidentKb()
{
    return statusKb("VmHWM:");
}

long residentKb()
{
    return statusKb("VmRSS:");
}

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Four sorted values 1, 2, 3, 4 give index 2, so 3.
    return values[values.size() / 2];
}

double medianNs(int runs, const std::function<void()> &f, const std::function<void()> &prepare)
{
    std::vector<double> times;
    times.reserve(runs);
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        if (prepare) {
            prepare();
        }
        // Started only after prepare() has returned, which keeps the preparation out of the
        // timing.
        timer.start();
        f();
        times.push_back(double(timer.nsecsElapsed()));
    }
    return median(std::move(times));
}

QString formatMs(double ns)
{
    return QStringLiteral("%1 ms").arg(ns / 1e6, 0, 'f', 3);
}

} // namespace Bench

int main(int argc, char *argv[])
{
    // The platform is chosen while QApplication is constructed, so this must come first; a value
    // already set wins, which allows a run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);

    // Qt has already removed the options it handles itself. A name that matches no group is passed
    // over silently.
    QStringList wanted = app.arguments().mid(1);
    QList<Figure> figures;
    for (const auto &[name, group] : groups()) {
        if (wanted.isEmpty() || wanted.contains(name)) {
            // Progress goes to stderr so that stdout holds the table alone.
            std::fprintf(stderr, "measuring %s...\n", qPrintable(name));
            figures += group();
        }
    }

    // The starting widths are the lengths of the headings "figure", "value" and "target", so
    // columns fit them even without figures.
    int nameWidth = 6, valueWidth = 5, targetWidth = 6;
    for (const Figure &f : figures) {
        nameWidth = std::max(nameWidth, int(f.name.size()));
        valueWidth = std::max(valueWidth, int(f.value.size()));
        targetWidth = std::max(targetWidth, int(f.target.size()));
    }
    QTextStream out(stdout);
    out << QStringLiteral("figure").leftJustified(nameWidth) << "  "
        << QStringLiteral("value").leftJustified(valueWidth) << "  "
        << QStringLiteral("target").leftJustified(targetWidth) << "  verdict\n";
    for (const Figure &f : figures) {
        out << f.name.leftJustified(nameWidth) << "  " << f.value.leftJustified(valueWidth) << "  "
            << f.target.leftJustified(targetWidth) << "  " << (f.ok ? "ok" : "FAIL") << '\n';
    }
    return 0;
}
