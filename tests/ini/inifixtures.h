#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QSettings;
class IniReader;

// Files and values for the tests of the INI reader and writer: values of every type these files
// hold, drawn at random from a seed, and a small annotation file written by the settings class.
namespace IniFixtures {

struct Value
{
    QString group;
    QString key;
    QVariant value;
};

// count random values in a few groups, reproducible from seed: texts with Turkish letters, quotes,
// commas, escapes and line ends, numbers, pens, points, rectangles, lines, polygons, web and file
// addresses, point lists of 0, 1 and many points and text lists.
QList<Value> randomValues(quint32 seed, int count);
QVariant randomValue(quint32 seed);

// Two page groups as the annotation writer stores them (pen, points, rectangle, polygon, zoom and
// resolution), written by QSettings.
QByteArray annotationFile(const QString &dir);

// The columns from, to (bytes replaced once in Page1 of annotationFile()) and kind (of
// IniFinding): one row per kind of damage.
void addDamageRows();
// good with from replaced by to, or empty when from is not in its first group.
QByteArray damaged(const QByteArray &good, const QByteArray &from, const QByteArray &to);

// Writes bytes to a new file in dir and returns its path.
QString writeFile(const QString &dir, const QByteArray &bytes);

// Compares every group, key and value that the reader gives with what the settings class gives;
// fails the running test on the first difference.
void compareWithSettings(QSettings &settings, IniReader &reader);

} // namespace IniFixtures
