/*
 * Turns the question, curtain and cover entries of a book file into items on the page scenes. The
 * questions of the whole file are ranked into slide positions first; then each scene whose page
 * group is in the file is filled from that group. Regions are scaled from the group's measuring
 * units to scene pixels before anything is placed, and button positions follow from the scaled
 * region. One reader serves all steps, so a group is opened before its arrays are read, and each
 * array is closed before the next.
 */
#include "content/bookcontentloader.h"

#include "annotation/pagegroup.h"
#include "annotation/scene.h"
#include "content/answerbutton.h"
#include "content/editorcurtainitem.h"
#include "content/editorpermanentcurtainitem.h"
#include "content/filebutton.h"
#include "content/zoombutton.h"
#include "display/view.h"
#include "base/booksettings.h"

#include <QDir>
#include <QList>
#include <QStringList>

namespace {

// Measuring units of the group's page image to pixels of the scene, with the fallbacks of the
// annotation files for a group without its zoom or resolutions.
PageGroup::Scale scalesFor(const Scene *scene, const View *view, double zoom, int dpiX, int dpiY)
{
    return PageGroup::scale(scene->zoomFactor, view->screenDpiX, view->screenDpiY, zoom, dpiX,
                            dpiY);
}

// The book's curtains and covers: one item of the class per "rect" entry of the array.
template<typename Item>
void addRegions(Scene *scene, IniReader &settings, const QString &array,
                const PageGroup::Scale &scales)
{
    const QList<int> entries = settings.arrayEntries(array);
    for (const int i : entries) {
        settings.setArrayIndex(i);
        // A region that does not decode or lies beyond any page is missing.
        bool ok = false;
        // Only the ok flag decides here, whereas a question is skipped by the size of its region.
        const QRectF region = settings.rect(QLatin1String(BookKey::Rect), &ok);
        if (ok) {
            scene->addItem(new Item(scales.rect(region)));
        }
    }
    settings.endArray();
}

} // namespace

void BookContentLoader::load(View *view, const QString &path)
{
    if (!view) {
        return;
    }
    BookSettings settings(path);
    // Ranked before any scene is filled, because a question's slide depends on the questions of
    // all the other pages. The ranking opens and closes groups on the same reader, so it has to
    // run while no group is open.
    const QuestionSlides::Positions slides =
        QuestionSlides::positions(QuestionSlides::read(settings));
    const QStringList groups = settings.childGroups();
    for (Scene *scene : qAsConst(view->scenes)) {
        if (!scene) {
            continue;
        }
        const QString group = PageGroup::name(scene->pageIndex);
        if (!groups.contains(group, Qt::CaseSensitive)) {
            continue;
        }
        settings.beginGroup(group);
        loadGroup(scene, view, settings, slides);
        settings.endGroup();
    }
}

void BookContentLoader::loadGroup(Scene *scene, View *view, IniReader &settings,
                                  const QuestionSlides::Positions &slides)
{
    const QString group = PageGroup::name(scene->pageIndex);
    const PageGroup::Scale scales = scalesFor(
        scene, view, settings.zoom(QLatin1String(BookKey::ZoomFactor)),
        settings.dpi(QLatin1String(BookKey::DpiX)), settings.dpi(QLatin1String(BookKey::DpiY)));

    const QString questions = QLatin1String(BookKey::QuestionItem);
    const QList<int> questionEntries = settings.arrayEntries(questions);
    for (const int i : questionEntries) {
        settings.setArrayIndex(i);
        const int index = settings.value(QLatin1String(BookKey::Index)).toInt();
        // A value that is no number reads as 0, which puts the buttons in the column left of the
        // region.
        const int area = settings.value(QLatin1String(BookKey::Area)).toInt();
        const QRectF region = scales.rect(settings.rect(QLatin1String(BookKey::Rect)));
        // Both sides must be zero to skip the entry; a region with a single zero side still gets
        // its buttons. QuestionSlides::read leaves out entries by the same test.
        if (region.width() == 0 && region.height() == 0) {
            continue;
        }

        auto *zoomButton = new ZoomButton(index, view);
        // The index in the file may repeat or leave gaps, while the slide is the place in the
        // sorted sequence: indexes 1, 1 and 4 give slides 0, 1 and 2. An entry without a position
        // falls back to its index.
        zoomButton->slide = slides.value(QuestionSlides::key(group, i), index);
        scene->addItem(zoomButton);
        zoomButton->setPos(buttonPos(area, region, 0));

        QList<QGraphicsItem *> chain;
        if (settings.contains(QLatin1String(BookKey::Answer))) {
            chain.append(
                new AnswerButton(index, settings.value(QLatin1String(BookKey::Answer)).toString()));
            scene->addItem(chain.last());
        }
        for (int kind = 0; kind < Media::Count; ++kind) {
            const QString key = QLatin1String(BookKey::Links[kind]);
            if (settings.contains(key)) {
                chain.append(new FileButton(kind, linkUrl(kind, settings.value(key).toString())));
                scene->addItem(chain.last());
            }
        }
        // Only buttons that exist are in the chain, so a missing kind leaves no gap: an answer and
        // an audio link alone take places 1 and 2. Place 0 belongs to the zoom button.
        for (int c = 0; c < chain.size(); ++c) {
            chain.at(c)->setPos(buttonPos(area, region, c + 1));
        }
    }
    // The curtain arrays are siblings of this one in the page group, so it must be closed before
    // they are read.
    settings.endArray();

    addRegions<EditorCurtainItem>(scene, settings, QLatin1String(BookKey::CurtainItem), scales);
    addRegions<EditorPermanentCurtainItem>(scene, settings,
                                           QLatin1String(BookKey::PermanentCurtainItem), scales);
}

QUrl BookContentLoader::linkUrl(int kind, const QString &value)
{
    if (kind == Media::Youtube || kind == Media::Url) {
        // Spaces around the value would hide its scheme: " https://a" would read as a path.
        const QString trimmed = value.trimmed();
        const QUrl url(trimmed, QUrl::TolerantMode);
        // "www.example.org/page" has no scheme: read it as a secure web address, as the teacher's
        // address tool does, rather than as a path the desktop would look for on the disk.
        if (url.isValid() && url.scheme().isEmpty() && !trimmed.isEmpty()) {
            // Leading slashes are dropped because the prefix brings its own: "//host/page"
            // continues as "host/page" after the scheme.
            QString rest = trimmed;
            while (rest.startsWith(QLatin1Char('/'))) {
                rest.remove(0, 1);
            }
            return QUrl(QStringLiteral("https://") + rest, QUrl::TolerantMode);
        }
        return url;
    }
    // The path takes the working directory at the time of this call, so a later change of
    // directory does not move the link.
    return QUrl::fromLocalFile(QDir::currentPath() + QLatin1String("/data/") + value);
}

QPointF BookContentLoader::buttonPos(int area, const QRectF &region, int chainIndex)
{
    // For a region at (100, 200), 300 wide, place 2 gives a step of 70: area 0 puts the button at
    // (76, 275), area 1 at (424, 275) and any other at (175, 171).
    const qreal step = ChainPitch * chainIndex;
    if (area == 0) {
        return QPointF(region.x() - ButtonSize, region.y() + 5 + step);
    }
    if (area == 1) {
        return QPointF(region.x() + region.width() + ButtonSize, region.y() + 5 + step);
    }
    return QPointF(region.x() + 5 + step, region.y() - ButtonSize - 5);
}
