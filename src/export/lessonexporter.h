#pragma once

#include "export/exportsheet.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QVector>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class PdfView;
class PresentationView;
class ScribbleView;

// The export button of the running lesson: asks for a USB stick, takes the sheets from the live
// scenes (unsaved drawings and curtains as they stand included), writes the PDF on a worker thread
// while the window goes on, with a finger-sized "İptal" once it takes a while, and says on screen
// how it ended. The folder question and the closing notice can be replaced by tests.
class LessonExporter
{
    Q_DECLARE_TR_FUNCTIONS(LessonExporter)

public:
    // Returns the chosen folder, empty when the teacher gave up.
    using FolderChooser = std::function<QString(QWidget *over)>;
    using Notice = std::function<void(QWidget *over, const QString &text)>;
    static void setFolderChooser(FolderChooser chooser);
    static void setNotice(Notice notice);

    // The whole button: folder, export, notice.
    static void run(QWidget *over, PdfView *book, ScribbleView *board, PresentationView *slides);
    // Writes the lesson as "Ders-YYYY-MM-DD.pdf" (a number added when taken) into folder and says
    // how it went; returns the file written, or empty.
    static QString exportTo(const QString &folder, const QDate &date, QWidget *over,
                            PdfView *book, ScribbleView *board, PresentationView *slides);
    // The sheets of the running lesson in book order: book pages, board sheets, slides.
    static QVector<ExportSheet> lessonSheets(PdfView *book, ScribbleView *board,
                                             PresentationView *slides);

    // A shorter export shows no progress at all.
    static constexpr int ProgressDelayMilliseconds = 500;
};
