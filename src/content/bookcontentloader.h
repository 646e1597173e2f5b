#pragma once

#include "annotation/mediakind.h"
#include "base/booksettings.h"
#include "content/questionslides.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUrl>

class Scene;
class View;


// Keys of the book file's page groups ("Page%1"), shared by every reader of them.
namespace BookKey {
constexpr const char *ZoomFactor = "zoomFactor";
constexpr const char *DpiX = "dpiX";
constexpr const char *DpiY = "dpiY";
constexpr const char *QuestionItem = "questionItem";
constexpr const char *CurtainItem = "curtainItem";
constexpr const char *PermanentCurtainItem = "permanentCurtainItem";
constexpr const char *Index = "index";
constexpr const char *Area = "area";
constexpr const char *Rect = "rect";
constexpr const char *PageNumber = "pageNumber";
constexpr const char *Answer = "answer";
// The link keys, indexed by media kind.
constexpr const char *const Links[Media::Count] = {"file",  "image",   "audio",
                                                   "video", "youtube", "url"};
} // namespace BookKey

// Puts the book's questions, answers, media links, curtains and covers of the book file on the
// pages of the book view, placed and scaled for each page's zoom: per question a zoom button and a
// chain of an answer tick and one button per medium beside the region. The items go to the page
// scenes, which own them; nothing is saved or undoable.
class BookContentLoader
{
public:
    // Reads the file once and fills every scene of the view whose "Page%1" group it holds.
    static void load(View *view,
                     const QString &path = QString::fromLatin1(BookSettings::DefaultPath));
    // The address a link key's value stands for: a file below ./data/ of the current directory for
    // the kinds File to Video, the text as a web address for Youtube and Url.
    static QUrl linkUrl(int kind, const QString &value);

    // Where a question's buttons go for its scaled region: area 0 a column left of the region, 1 a
    // column right of it, any other a row above it. The chain counts from 1; the zoom button is 0.
    static QPointF buttonPos(int area, const QRectF &region, int chainIndex);

    // Buttons are 24 pixels square and stand 35 pixels apart in their chain.
    static constexpr qreal ButtonSize = 24;
    static constexpr qreal ChainPitch = 35;

private:
    static void loadGroup(Scene *scene, View *view, IniReader &settings,
                          const QuestionSlides::Positions &slides);
};
