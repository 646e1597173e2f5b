#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

class BookCheck;
struct CheckedGroup;

QT_BEGIN_NAMESPACE
class QPainter;
class QRectF;
QT_END_NAMESPACE

// Pictures for authoring: each page rendered at a stated zoom and resolution with the book's content
// drawn on as the viewer places it (question regions outlined with their index, the buttons where
// they will stand, curtains and covers hatched, regions with a finding in red), and each question's
// slide as the viewer cuts it for a classroom screen. An author measures new rectangles on the page
// pictures: one pixel of a picture is one unit of a group written with the same zoomFactor and dpi.
class AuthoringPictures
{
public:
    // The screen the slides are cut for.
    static constexpr int SlideScreenWidth = 1920;
    static constexpr int SlideScreenHeight = 1080;
    // A picture side beyond this many pixels is not rendered.
    static constexpr int MaxSide = 16384;
    // How long a slide's picture may take to render before it is left out.
    static constexpr int SlideRenderTimeout = 120000;

    AuthoringPictures(BookCheck *check, double zoom, int dpi);

    // "page-003-z1-96dpi.png": the page counted from 0, as the groups count it.
    static QString pageFileName(int page, double zoom, int dpi);
    // "slide-007.png"; the n-th slide of a repeated index gets "slide-007-n.png".
    static QString slideFileName(int index, int repeat);
    // "slide-007-answer.png": the answer display of the slide's question.
    static QString answerFileName(int index, int repeat);
    // The viewer's answer display showing the answer on a 1920 × 1080 screen, framed in red when
    // the answer does not fit.
    static QImage answerPicture(const QString &answer);

    // Writes the pictures of the pages (all when the list is empty) and of every slide into the
    // folder, making it when needed. False with the reason when the folder or a file cannot be
    // written; pages outside the book become findings.
    bool write(const QString &folder, const QList<int> &pages, QString *error);

private:
    bool writePages(const QString &folder, const QList<int> &pages, QString *error);
    bool writeSlides(const QString &folder, QString *error);
    void drawContent(QPainter &painter, const CheckedGroup &group) const;
    static void hatch(QPainter &painter, const QRectF &rect, bool cover);
    static bool save(const QImage &image, const QString &path, QString *error);

    BookCheck *check;
    double zoom;
    int dpi;
};
