#pragma once

#include "check/checkedbook.h"
#include "check/finding.h"

#include <QList>
#include <QString>

class BookSettings;
class IniReader;

// Checks the book folder that is the current directory, reading it with the code the viewer reads it
// with, and lists every value that the viewer reads otherwise than its author meant: a missing file,
// a password of the wrong form, a rectangle the settings format cannot read, a question numbered
// twice, a curtain that no slide shows, and so on. Nothing is changed in the folder and the book's
// password is never part of a finding.
class BookCheck
{
public:
    static constexpr const char *SettingsFile = "data/data.ini";
    // A splash beyond the design screen is shown larger than the screen it is meant for.
    static constexpr int SplashMaxWidth = 1920;
    static constexpr int SplashMaxHeight = 1080;
    // Longer answers are too long without being laid out.
    static constexpr int MaxAnswerLength = 20000;
    // Region comparisons within one page group.
    static constexpr qint64 MaxComparisons = 20000000;

    // Runs every check; the findings come in the order of the file (Info, the page groups, Toc) with
    // the numbering of the questions across the book last but one.
    void run();

    // An array entry as findings name it: "questionItem/2" for the entry at index 1.
    static QString entryName(const QString &array, int index);

    void add(Finding::Severity severity, const QString &code, const QString &group,
             const QString &entry, const QString &key, const QString &message);
    // Whether a finding lies on the array entry of the group (for marking it on the page pictures).
    bool hasFinding(const QString &group, const QString &entry) const;

    QList<Finding> findings;
    CheckedBook book;

private:
    void checkEncoding(const IniReader &ini);
    // The damage the INI reader met (a line it cannot read, a quote that runs on, a value that does
    // not decode), where no finding of this checker lies already.
    void addReaderFindings(const IniReader &ini);
    void checkInfo(BookSettings &settings);
    void checkDocument(BookSettings &settings, const QString &pdfPath);
    // The splash and the icon decode as pictures the viewer can show.
    void checkPictures(BookSettings &settings);
    void checkGroups(BookSettings &settings);
    void checkGroup(BookSettings &settings, CheckedGroup &group);
    void checkQuestion(BookSettings &settings, CheckedGroup &group, const QString &entry);
    bool readRegion(BookSettings &settings, const CheckedGroup &group, const QString &entry,
                    QRectF *rect);
    // Whether the answer fits the answer display as the viewer lays it out.
    void checkAnswer(const QString &group, const QString &entry, const QString &answer);
    void checkLink(BookSettings &settings, const QString &group, const QString &entry, int kind);
    void checkIndices(BookSettings &settings);
    void checkToc(BookSettings &settings);

    // A text value; a value that the settings format read as a list (an unquoted comma) is reported.
    QString readText(BookSettings &settings, const QString &group, const QString &entry,
                     const QString &key);
    // A number the viewer reads with toDouble or toInt; missing or unreadable values are reported
    // (with their severity) and give 0, as they do in the viewer.
    double readNumber(BookSettings &settings, const QString &group, const QString &entry,
                      const QString &key, bool whole, bool *present);
};
