#pragma once

#include "export/exportsheet.h"
#include "export/sheetcollector.h"

#include <QObject>
#include <QVector>

class IniReader;
class PresentationView;
class View;

// The lesson as the saved files of the book folder in the current directory hold it, read with the
// viewer's own readers into scenes of its own: the book's content of ./data/data.ini and the
// drawings of ./user/pdf.ini, scribble.ini and presentation.ini. Each page is read at the zoom and
// resolution its drawings were saved at, so strokes keep their width against the page as the
// teacher saw it. For the export command; the book's document must be loaded.
class SavedLesson : public QObject
{
    Q_OBJECT

public:
    explicit SavedLesson(QObject *parent = nullptr);
    ~SavedLesson() override;

    // Reads the files; the book pages read are those with drawings and those chosen.
    void read(const SheetCollector::PageChoice &choice);
    // What the export holds, in book order: book pages, board sheets, slides.
    QVector<ExportSheet> sheets(const SheetCollector::PageChoice &choice) const;

private:
    // One view per saved resolution, each owning the scenes of the pages saved at it.
    struct Views
    {
        QList<View *> views;
    };
    static void readPages(IniReader &file, const QList<int> &pages, bool withContent,
                          Views *into);

    Views book;
    Views board;
    PresentationView *slides = nullptr;
};
