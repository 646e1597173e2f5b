#pragma once

#include <QList>
#include <QString>

// A list of page numbers as an author types it: "0-3,7" gives 0, 1, 2, 3, 7.
namespace PageList {

// The numbers in ascending order without repeats; false for anything else than numbers and ranges
// separated by commas, or a range of more pages than any book holds.
bool parse(const QString &text, QList<int> *pages);

} // namespace PageList
