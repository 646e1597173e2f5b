/*
 * Walks the groups of an open settings reader and adds a warning for a key or subgroup that is not
 * in the list of names expected at that place. run() moves the reader through the information
 * group, the page groups with their arrays, and the table of contents, while one Walker looks at
 * whatever group is current and passes unknown names to report(). report() asks nearest() for a
 * suggestion and counts, and finish() sums up what went over the limit, so it has to come last.
 */
#include "check/keycheck.h"

#include "base/booksettings.h"
#include "check/bookcheck.h"
#include "content/bookcontentloader.h"
#include "ini/inireader.h"

#include <QVector>

#include <algorithm>

namespace {

// The settings format's own key for an array's number of entries.
const char *const ArraySize = "size";

QStringList keys(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names) {
        list.append(QLatin1String(name));
    }
    return list;
}

QStringList questionKeys()
{
    QStringList list =
        keys({BookKey::Index, BookKey::Area, BookKey::Rect, BookKey::PageNumber, BookKey::Answer});
    for (const char *link : BookKey::Links) {
        list.append(QLatin1String(link));
    }
    return list;
}

// Edits from one text to the other (a letter added, dropped, changed, or two neighbours swapped),
// letters compared without case.
int distance(const QString &a, const QString &b)
{
    const QString s = a.toLower();
    const QString t = b.toLower();
    const int n = s.size();
    const int m = t.size();
    // d[i][j] is the cost of turning the first i letters of s into the first j of t; row and
    // column 0 are pure insertions and deletions.
    QVector<QVector<int>> d(n + 1, QVector<int>(m + 1, 0));
    for (int i = 0; i <= n; ++i) {
        d[i][0] = i;
    }
    for (int j = 0; j <= m; ++j) {
        d[0][j] = j;
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            const int cost = s.at(i - 1) == t.at(j - 1) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two swapped neighbours cost one edit instead of two: for "anwser" and "answer" the
            // cell at 4, 4 becomes d[2][2] + 1 = 1.
            if (i > 1 && j > 1 && s.at(i - 1) == t.at(j - 2) && s.at(i - 2) == t.at(j - 1)) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[n][m];
}

// Works on whichever group the reader stands in, so callers pair beginGroup() and endGroup()
// around the calls; the group and entry arguments only label the finding. One object serves the
// whole run, since the limit on findings is for the book file and not for one group.
class Walker
{
public:
    Walker(BookCheck *check, IniReader &settings) : check(check), settings(settings) {}

    // The keys of the current group or entry, and its groups, which a reader of plain keys never
    // enters: "questionItm\1\index" is the group "questionItm" of the page group.
    void checkKeys(const QString &group, const QString &entry, const QStringList &known)
    {
        for (const QString &key : settings.childKeys()) {
            if (!known.contains(key)) {
                report(group, entry, key, known);
            }
        }
    }
    void checkNoGroups(const QString &group, const QString &entry, const QStringList &known)
    {
        for (const QString &name : settings.childGroups()) {
            report(group, entry, name, known);
        }
    }

    // An array's own group: its size, then its entries numbered from 1.
    void checkArray(const QString &group, const QString &array, const QStringList &entryKeys,
                    bool topLevel)
    {
        // The finding's group already names a top-level array, so its entry part stays empty
        // instead of repeating the name.
        const QString arrayName = topLevel ? QString() : array;
        checkKeys(group, arrayName, keys({ArraySize}));
        for (const QString &name : settings.childGroups()) {
            bool ok = false;
            const int number = name.toInt(&ok);
            // Comparing with the number written back refuses spellings such as "01" or "+1", which
            // toInt() accepts; such a group is reported as a whole and not entered.
            if (!ok || number < 1 || name != QString::number(number)) {
                report(group, arrayName, name, keys({ArraySize}));
                continue;
            }
            // The table of contents is a top-level array: its entries are the group's numbers.
            const QString entry = topLevel ? name : BookCheck::entryName(array, number - 1);
            settings.beginGroup(name);
            checkKeys(group, entry, entryKeys);
            // Only plain keys are expected inside an entry, so any deeper group is unknown too.
            checkNoGroups(group, entry, entryKeys);
            settings.endGroup();
        }
    }

    void report(const QString &group, const QString &entry, const QString &key,
                const QStringList &known)
    {
        // Counting goes on past the limit because finish() needs the total: with 130 unknown keys
        // the first 100 are added one by one and the last finding speaks of 30.
        if (++count > KeyCheck::MaxReported) {
            return;
        }
        const QString near = KeyCheck::nearest(key, known);
        // Key and names go into one arg() call, which does not search the inserted text again, so
        // a key that contains "%2" is shown as typed.
        const QString message =
            near.isEmpty()
                ? QStringLiteral("%1: bilinmeyen anahtar; görüntüleyici onu okumaz (burada "
                                 "okunanlar: %2).")
                      .arg(key, known.join(QLatin1String(", ")))
                : QStringLiteral("%1: bilinmeyen anahtar; %2 mı?").arg(key, near);
        check->add(Finding::Warning, QStringLiteral("key-unknown"), group, entry, key, message);
    }

    void finish()
    {
        if (count <= KeyCheck::MaxReported) {
            return;
        }
        check->add(Finding::Warning, QStringLiteral("key-unknown"), QString(), QString(), QString(),
                   QStringLiteral("… ve %1 bilinmeyen anahtar daha; görüntüleyici onları okumaz.")
                       .arg(count - KeyCheck::MaxReported));
    }

private:
    BookCheck *check;
    IniReader &settings;
    int count = 0;
};

} // namespace

QString KeyCheck::nearest(const QString &typed, const QStringList &known)
{
    QString best;
    int bestDistance = 0;
    for (const QString &key : known) {
        // Long damaged names are not compared letter by letter.
        if (qAbs(key.size() - typed.size()) > 2) {
            continue;
        }
        const int d = distance(typed, key);
        // The strict comparison keeps the first of equally near keys, so the order of the known
        // list decides a tie.
        if (best.isEmpty() || d < bestDistance) {
            best = key;
            bestDistance = d;
        }
    }
    // A third of the letters may be off, at least one: "anwser" is answer, "idx" is nothing.
    const int allowed = qMax(1, int(typed.size()) / 3);
    // "anwser" has 6 letters and may be 2 off, and its distance is 1; "idx" may be 1 off, but
    // "index" is 2 away. A name that differs only in case has distance 0 and is suggested.
    return !best.isEmpty() && bestDistance <= allowed ? best : QString();
}

void KeyCheck::run(BookCheck *check, IniReader &settings, const QStringList &pageGroups)
{
    Walker walker(check, settings);
    const QStringList groups = settings.childGroups();

    const QString info = QLatin1String(InfoKey::Group);
    if (groups.contains(info)) {
        const QStringList infoKeys = keys(
            {InfoKey::PdfName, InfoKey::SplashName, InfoKey::IconName, InfoKey::DocumentPassword});
        settings.beginGroup(info);
        walker.checkKeys(info, QString(), infoKeys);
        walker.checkNoGroups(info, QString(), infoKeys);
        settings.endGroup();
    }

    const QStringList arrays =
        keys({BookKey::QuestionItem, BookKey::CurtainItem, BookKey::PermanentCurtainItem});
    const QStringList regionKeys = keys({BookKey::Rect});
    const QStringList questions = questionKeys();
    for (const QString &group : pageGroups) {
        if (!groups.contains(group)) {
            continue;
        }
        settings.beginGroup(group);
        // The array names belong to the known list so that a misspelt group such as "questionItm"
        // can get the proper name suggested.
        const QStringList groupKeys =
            keys({BookKey::ZoomFactor, BookKey::DpiX, BookKey::DpiY}) + arrays;
        walker.checkKeys(group, QString(), groupKeys);
        for (const QString &name : settings.childGroups()) {
            if (!arrays.contains(name)) {
                // An array under a name no reader reads, such as "questionItm\1\index".
                walker.report(group, QString(), name, groupKeys);
                continue;
            }
            settings.beginGroup(name);
            walker.checkArray(group, name,
                              name == QLatin1String(BookKey::QuestionItem) ? questions : regionKeys,
                              false);
            settings.endGroup();
        }
        settings.endGroup();
    }

    const QString toc = QLatin1String(TocKey::Array);
    if (groups.contains(toc)) {
        settings.beginGroup(toc);
        walker.checkArray(toc, toc, keys({TocKey::PageNumber, TocKey::Text}), true);
        settings.endGroup();
    }
    walker.finish();
}
