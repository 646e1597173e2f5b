#pragma once

#include <QString>
#include <QStringList>

class BookCheck;
class IniReader;

// Reports the keys of the book file that no reader of the program uses, in the groups and array
// entries the program reads: Info, the table of contents, the page groups, their arrays and their
// entries. The known keys are the readers' own key constants, so a key a reader learns is known
// here at once. A typo ("anwser") would otherwise lose its value in silence; the finding names the
// nearest known key when one is close.
class KeyCheck
{
public:
    // The page groups are those the checker read as page groups.
    static void run(BookCheck *check, IniReader &settings, const QStringList &pageGroups);

    // The known key nearest to the typed one when it is close (a letter or two off, or another
    // case); empty otherwise.
    static QString nearest(const QString &typed, const QStringList &known);

    // At most this many unknown keys are reported one by one; one finding counts the rest.
    static constexpr int MaxReported = 100;
};
