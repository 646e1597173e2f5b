#pragma once

#include <QHash>
#include <QString>
#include <QVector>

class IniReader;

// The order in which the book's questions become slides, shared by the presentation, which builds
// the slides, and the book content loader, which tells each zoom button the slide of its own entry.
// Questions are taken from every "questionItem" array of the groups whose name contains "Page",
// except entries whose region is 0 by 0, and ordered by their index; entries of equal index keep the
// file's order (the group's page number, then the entry's number in its array), so their drawings
// never swap between runs however the settings class lists the groups.
namespace QuestionSlides {

struct Entry
{
    QString group;
    // The entry's array index in its group (as given to setArrayIndex).
    int entry = 0;
    int index = 0;
    // 1 for the first slide of its index, n for the n-th one.
    int repeat = 1;
};

// The book's questions in slide order: position k of the result is slide k.
QVector<Entry> read(IniReader &settings);

// Slide positions by group and entry, for the zoom buttons.
using Positions = QHash<QString, int>;
Positions positions(const QVector<Entry> &slides);
QString key(const QString &group, int entry);

// The slide's group in the teacher's slide drawings: "Page%1" of its index for the first slide of
// that index, "Page%1-n" for the n-th one, so two questions of one index never share their drawings.
QString groupName(int index, int repeat);

} // namespace QuestionSlides
