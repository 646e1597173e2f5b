#pragma once

#include <QImage>
#include <QString>

// The raster pictures of the sample book, drawn with QPainter and roughened with a little grain so
// that they compress like photographs. The same image objects are drawn on several pages, which the
// PDF writer stores once.
struct BookPictures
{
    QImage city;
    QImage fruit;
    // A page-filling picture at 300 dots per inch; only made for the raster-heavy book.
    QImage fullPage;

    static BookPictures make(bool withFullPage);
};

// The book folder's own images: the splash, the window icon and the picture a question links to.
QImage drawSplash();
QImage drawIcon();
QImage drawTimesTable();
// A one-page worksheet, the document that a question links to.
bool writeWorksheet(const QString &path);
