/*
 * Reads the saved pages into views and scenes that are never shown, then turns them into export
 * sheets. read has to run before sheets, and once per object, as it adds to the lists; sheets
 * alone changes nothing. Pages are spread over views by resolution, since a view has one
 * screenDpiX and screenDpiY for all its scenes, and sheets puts them back in page order. The same
 * page choice should go to both calls, because sheets can hold only what read has loaded.
 */
#include "export/savedlesson.h"

#include "annotation/annotationfile.h"
#include "annotation/pagegroup.h"
#include "annotation/scene.h"
#include "content/bookcontentloader.h"
#include "display/pdfdocument.h"
#include "display/view.h"
#include "ini/inireader.h"
#include "presentation/presentationscene.h"
#include "presentation/presentationview.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

// What a page's drawings are read at where its group names none: zoom 1 on a desktop screen.
constexpr int FallbackDpi = 96;

bool pageOrder(const ExportSheet &a, const ExportSheet &b)
{
    return a.sceneIndex < b.sceneIndex;
}

} // namespace

SavedLesson::SavedLesson(QObject *parent) : QObject(parent)
{
}

// The views and the presentation are made without a parent, so nothing but this destructor frees
// them.
SavedLesson::~SavedLesson()
{
    qDeleteAll(book.views);
    qDeleteAll(board.views);
    delete slides;
}

void SavedLesson::readPages(IniReader &file, const QList<int> &pages, bool withContent,
                            Views *into)
{
    // Scenes at the stored zoom in a view of the stored resolution read the drawings unscaled.
    QHash<QPair<int, int>, View *> byResolution;
    const QStringList groups = file.childGroups();
    const QSet<QString> stored(groups.cbegin(), groups.cend());
    for (const int page : pages) {
        const QString group = PageGroup::name(page);
        double zoom = 1.0;
        int dpiX = FallbackDpi;
        int dpiY = FallbackDpi;
        // A chosen page may have no group; it then keeps zoom 1 and the fallback resolution.
        if (stored.contains(group)) {
            file.beginGroup(group);
            zoom = file.zoom(QStringLiteral("zoomFactor"));
            dpiX = file.dpi(QStringLiteral("dpiX"));
            dpiY = file.dpi(QStringLiteral("dpiY"));
            file.endGroup();
        }
        // Replaced before the lookup, so a page stored with 0 by 0 shares the view of the pages at
        // 96 by 96.
        const QPair<int, int> resolution(dpiX > 0 ? dpiX : FallbackDpi,
                                         dpiY > 0 ? dpiY : FallbackDpi);
        // A reference into the hash: a missing key is inserted as null, and the assignment below
        // stores the new view for the next page of that resolution.
        View *&view = byResolution[resolution];
        if (!view) {
            view = new View(nullptr);
            view->screenDpiX = resolution.first;
            view->screenDpiY = resolution.second;
            into->views.append(view);
        }
        auto *scene = new Scene(page, view);
        scene->zoomFactor = zoom > 0 ? zoom : 1.0;
        view->scenes.append(scene);
    }
    // Runs once all scenes are in their views, as the content and the drawings are loaded for a
    // view's scenes together.
    for (View *view : qAsConst(into->views)) {
        if (withContent) {
            BookContentLoader::load(view);
        }
        AnnotationFile::readGroups(file, AnnotationFile::pageGroups(view->scenes),
                                   view->screenDpiX, view->screenDpiY);
    }
}

void SavedLesson::read(const SheetCollector::PageChoice &choice)
{
    const int count = PdfDocument::instance().pageCount();
    {
        IniReader file(QStringLiteral("./user/pdf.ini"));
        const QStringList groups = file.childGroups();
        const QSet<QString> stored(groups.cbegin(), groups.cend());
        QList<int> pages;
        for (int i = 0; i < count; ++i) {
            // Pages with drawings are read even when others were chosen: with page 3 chosen and a
            // group for page 5, both are read and bookPages later takes only page 3.
            if (choice.all || choice.pages.contains(i) || stored.contains(PageGroup::name(i))) {
                pages.append(i);
            }
        }
        readPages(file, pages, true, &book);
    }
    {
        IniReader file(QStringLiteral("./user/scribble.ini"));
        const QStringList groups = file.childGroups();
        const QSet<QString> stored(groups.cbegin(), groups.cend());
        QList<int> pages;
        for (int i = 0; i < count; ++i) {
            if (stored.contains(PageGroup::name(i))) {
                pages.append(i);
            }
        }
        readPages(file, pages, false, &board);
    }
    // The presentation builds its slides and reads their drawings as the viewer does.
    slides = new PresentationView(nullptr);
}

QVector<ExportSheet> SavedLesson::sheets(const SheetCollector::PageChoice &choice) const
{
    QVector<ExportSheet> pages;
    for (const View *view : book.views) {
        pages += SheetCollector::bookPages(view->scenes, view->screenDpiX, view->screenDpiY,
                                           choice);
    }
    // The views come one after another: pages 0 and 4 at 96 dpi and page 2 at 120 arrive as 0, 4,
    // 2 and leave as 0, 2, 4.
    std::stable_sort(pages.begin(), pages.end(), pageOrder);
    QVector<ExportSheet> sheets;
    for (const View *view : board.views) {
        sheets += SheetCollector::boardSheets(view->scenes, view->screenDpiX, view->screenDpiY);
    }
    std::stable_sort(sheets.begin(), sheets.end(), pageOrder);
    QList<PresentationScene *> slideScenes;
    // Null until read has run; the lesson then has no slides.
    if (slides) {
        for (int i = 0; i < slides->scenes.size(); ++i) {
            slideScenes.append(slides->slideAt(i));
        }
    }
    return pages + sheets + SheetCollector::slides(slideScenes);
}
