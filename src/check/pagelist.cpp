/*
 * Splits the typed text at commas and each part at hyphens, and writes the caller's list only once
 * every part has parsed.
 */
#include "check/pagelist.h"

#include <QStringList>

#include <algorithm>

namespace PageList {

bool parse(const QString &text, QList<int> *pages)
{
    constexpr int MaxPages = 100000;
    QList<int> result;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        if (ends.size() > 2) {
            return false;
        }
        bool okFirst = false;
        bool okLast = false;
        // A single number has one end, so first and last both read it; "-3" has an empty first end
        // and fails.
        const int first = ends.first().trimmed().toInt(&okFirst);
        const int last = ends.last().trimmed().toInt(&okLast);
        // The limit counts repeats too, as they are dropped only after the loop.
        if (!okFirst || !okLast || first < 0 || last < first || last - first >= MaxPages
            || result.size() + (last - first) >= MaxPages) {
            return false;
        }
        for (int page = first; page <= last; ++page) {
            result.append(page);
        }
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    *pages = result;
    return true;
}

} // namespace PageList
