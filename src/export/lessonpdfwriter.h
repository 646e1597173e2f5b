#pragma once

#include "export/exportsheet.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <atomic>

// Writes an exported lesson as a PDF: each sheet a page of its own size, the book page's picture
// rendered at the chosen resolution (never the book's own text or vector content) and the
// teacher's items painted over it as vector paths, then the outline and page labels. Runs on a
// thread of its own, never the GUI thread, with two workers that take the sheets in turn: one
// renders its picture while the other writes its page, each through a document instance of its
// own, so at most two page pictures are held at once.
class LessonPdfWriter
{
    Q_DECLARE_TR_FUNCTIONS(LessonPdfWriter)

public:
    enum Outcome { Written, Cancelled, Failed };

    LessonPdfWriter(QVector<ExportSheet> sheets, const QString &finalPath, int dpi = DefaultDpi);

    // Replace a file at the final name (the command's OUT.pdf) instead of taking the next free
    // lesson name.
    void setReplaceExisting(bool replace) { replaceExisting = replace; }

    Outcome run();
    // From any thread: the export stops at the next page or inside the render running.
    void cancel() { cancelled = true; }

    int sheetCount() const { return sheets.size(); }
    int sheetsDone() const { return done.load(); }
    // Why it failed, in Turkish, for the screen; empty otherwise.
    QString failure() const { return reason; }
    // Where the file landed.
    QString writtenPath() const { return written; }
    // The most page pictures that were held at one moment.
    int peakPictures() const { return peak.load(); }

    static constexpr int DefaultDpi = 150;
    // Two pictures at most, one for each.
    static constexpr int Workers = 2;
    // A picture side beyond this many pixels is rendered at a lower resolution.
    static constexpr int MaxPictureSide = 12000;

private:
    Outcome fail(const QString &text, const QString &detail);
    void pictureTaken();
    void pictureDropped() { --pictures; }

    QVector<ExportSheet> sheets;
    QString finalPath;
    int dpi;
    bool replaceExisting = false;
    std::atomic<bool> cancelled{false};
    std::atomic<int> done{0};
    std::atomic<int> pictures{0};
    std::atomic<int> peak{0};
    QString reason;
    QString written;
};
