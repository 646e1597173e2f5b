#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

// One row of the benchmark table: what was measured, its value, the target and whether it was met.
struct Figure
{
    QString name;
    QString value;
    QString target;
    bool ok = true;
};

using BenchGroup = std::function<QList<Figure>()>;

// Registers a group of figures; main() runs every group (or the ones named on the command line) and
// prints one table. Use it at namespace scope: static const BenchRegistration reg("pages", &run);
class BenchRegistration
{
public:
    BenchRegistration(const char *name, BenchGroup group);
};

namespace Bench {
// Builds a book folder with the sample book generator; returns false (with a message on stderr) when
// the generator fails. extraArguments go to the generator as they are (for example "--pages", "300").
bool makeBook(const QString &folder, const QStringList &extraArguments = {});

// The password that makeBook gives its books.
QString bookPassword();

// Peak resident memory of this process in kB (VmHWM), and the current one (VmRSS).
long peakResidentKb();
long residentKb();

// The middle value of a set of timings (the upper of the two middle ones), 0 for none.
double median(std::vector<double> values);

// Wall-clock nanoseconds of the median of runs calls of f; prepare, when given, runs before each
// call, untimed.
double medianNs(int runs, const std::function<void()> &f,
                const std::function<void()> &prepare = {});

QString formatMs(double ns);

// The ink figures (one pen move at 100, 1,000 and 10,000 segments, their ratio, mean and worst
// moves, pen up) on a view of a whole screen of that size, the handwriting scaled to the screen;
// note is appended to every figure's name.
QList<Figure> inkFigures(const QSize &screen, const QString &note = {});
} // namespace Bench
