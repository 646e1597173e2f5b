/*
 * Puts the questions of all page groups into one slide sequence. read() collects the entries that
 * have a region, sorts them and counts those sharing an index; positions() then maps each entry's
 * key to its place, so it needs the vector in the order read() returned.
 */
#include "content/questionslides.h"

#include "base/settingsarray.h"
#include "content/bookcontentloader.h"

#include <QRectF>
#include <QStringList>

#include <algorithm>

namespace {

// The page number in a group's name ("Page12" gives 12), or -1 for a name without one ("TocPage").
int groupPageNumber(const QString &group)
{
    const QLatin1String page("Page");
    const int at = group.lastIndexOf(page);
    bool ok = false;
    // The whole rest of the name must be a number: "Page12-2" leaves "12-2" and gives -1, which
    // sorts before numbered pages of the same index.
    const int number = group.mid(at + page.size()).toInt(&ok);
    return ok ? number : -1;
}

} // namespace

namespace QuestionSlides {

QVector<Entry> read(IniReader &settings)
{
    QVector<Entry> slides;
    const QStringList groups = settings.childGroups();
    for (const QString &group : groups) {
        if (!group.contains(QLatin1String("Page"), Qt::CaseSensitive)) {
            continue;
        }
        settings.beginGroup(group);
        const QList<int> entries =
            SettingsArray::beginRead(settings, QLatin1String(BookKey::QuestionItem));
        for (const int i : entries) {
            settings.setArrayIndex(i);
            // A region that does not decode or lies beyond any page counts as missing.
            const QRectF region = settings.rect(QLatin1String(BookKey::Rect));
            if (region.width() == 0 && region.height() == 0) {
                continue;
            }
            Entry slide;
            slide.group = group;
            slide.entry = i;
            slide.index = settings.value(QLatin1String(BookKey::Index)).toInt();
            slides.append(slide);
        }
        settings.endArray();
        settings.endGroup();
    }

    // Pages compare as numbers, so "Page2" comes before "Page10". Group name and entry settle the
    // remaining ties, which keeps the order fixed although std::sort is not stable.
    std::sort(slides.begin(), slides.end(), [](const Entry &a, const Entry &b) {
        if (a.index != b.index) {
            return a.index < b.index;
        }
        const int pageA = groupPageNumber(a.group);
        const int pageB = groupPageNumber(b.group);
        if (pageA != pageB) {
            return pageA < pageB;
        }
        if (a.group != b.group) {
            return a.group < b.group;
        }
        return a.entry < b.entry;
    });
    // Relies on the sort, which makes equal indexes neighbours; each repeat is one more than that
    // of the entry before it.
    for (int k = 1; k < slides.size(); ++k) {
        if (slides.at(k).index == slides.at(k - 1).index) {
            slides[k].repeat = slides.at(k - 1).repeat + 1;
        }
    }
    return slides;
}

Positions positions(const QVector<Entry> &slides)
{
    Positions result;
    for (int k = 0; k < slides.size(); ++k) {
        result.insert(key(slides.at(k).group, slides.at(k).entry), k);
    }
    return result;
}

QString key(const QString &group, int entry)
{
    return group + QLatin1Char('/') + QString::number(entry);
}

QString groupName(int index, int repeat)
{
    // Index 5 gives "Page5" for the first question and "Page5-2" for repeat 2.
    if (repeat <= 1) {
        return QStringLiteral("Page%1").arg(index);
    }
    return QStringLiteral("Page%1-%2").arg(index).arg(repeat);
}

} // namespace QuestionSlides
