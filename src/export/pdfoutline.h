#pragma once

#include <QString>
#include <QStringList>

// Gives a written PDF its page labels and an outline: page i is labelled labels[i] and has an
// outline entry of the same title that opens it. The PDF writer of the toolkit has neither, so the
// file is rewritten through qpdf, its streams passed on as they are.
class PdfOutline
{
public:
    // Reads source and writes the labelled copy to target. False with a reason in English (for the
    // log) when source cannot be read, has another number of pages, or target cannot be written.
    static bool write(const QString &source, const QString &target, const QStringList &labels,
                      QString *reason);
};
