#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Joins the written PDFs into one in the order given and gives it page labels and an outline: page
// i is labelled labels[i] and has an outline entry of the same title that opens it. The PDF writer
// of the toolkit has neither, so the pages are copied through qpdf, their streams passed on as
// they are.
class PdfOutline
{
public:
    // Where a page of the joined file comes from: a page (counted from 0) of one of the sources.
    struct PageSource
    {
        int file = -1;
        int page = -1;
    };

    // Reads the sources and writes the joined, labelled copy to target. False with a reason in
    // English (for the log) when a source cannot be read or lacks a page named, when pages and
    // labels differ in number, or when target cannot be written.
    static bool write(const QStringList &sources, const QVector<PageSource> &pages,
                      const QString &target, const QStringList &labels, QString *reason);
};
