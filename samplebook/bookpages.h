#pragma once

#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

// What the sample book declares over one printed page, in PDF points (1/72 inch) from the page's
// top-left corner. The settings writer turns these into the measuring units of the page's group.
struct QuestionRegion
{
    QRectF rect;
    int area = 0;
    bool hasAnswer = false;
    QString answer;
    // Link key ("file", "image", "audio", "video", "youtube", "url") and value, in key order.
    QList<QPair<QString, QString>> links;
};

struct PageRegions
{
    QList<QuestionRegion> questions;
    QList<QRectF> curtains;
    QList<QRectF> covers;
};

struct TocLine
{
    int pageNumber = 0;
    QString text;
};

struct BookLayout
{
    QList<PageRegions> pages;
    QList<TocLine> toc;
};

// Draws the book's pages into an unencrypted PDF at path and returns what each page declares.
// pageCount pages of A4; the later pages repeat the lessons. rasterHeavy puts a page-filling
// picture on the second page. Returns false with a message in error when the PDF cannot be written.
bool writeBookPages(const QString &path, int pageCount, bool rasterHeavy, BookLayout *layout,
                    QString *error);
