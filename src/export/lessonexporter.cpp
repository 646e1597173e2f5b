/*
 * Takes the live scenes as plain sheets on the GUI thread, writes them on a std::thread and keeps
 * a nested event loop turning until that thread is done. run() guards against a second start, asks
 * for the folder and hands over to exportTo(), which ends in a notice. While the worker runs, the
 * GUI side touches only the writer's atomics and the finished flag; outcome, failure text and file
 * name are read after the join. The folder question and the notice go through stored functions,
 * with a dialog and a message box as the fallback.
 */
#include "export/lessonexporter.h"

#include "base/fingerbuttons.h"
#include "base/screenscale.h"
#include "display/pdfview.h"
#include "display/scribbleview.h"
#include "export/exportdialog.h"
#include "export/exportfile.h"
#include "export/lessonpdfwriter.h"
#include "export/sheetcollector.h"
#include "presentation/presentationscene.h"
#include "presentation/presentationview.h"

#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

namespace {

// Returned by reference so that setFolderChooser() can assign to it; while it is empty,
// chooseFolder() shows the dialog.
LessonExporter::FolderChooser &folderChooser()
{
    static LessonExporter::FolderChooser function;
    return function;
}

LessonExporter::Notice &notice()
{
    static LessonExporter::Notice function;
    return function;
}

QString chooseFolder(QWidget *over)
{
    if (folderChooser()) {
        return folderChooser()(over);
    }
    ExportDialog dialog(over);
    // A rejected dialog gives the same empty string as a chooser that gave up, and run() ends
    // quietly on it.
    return dialog.exec() == QDialog::Accepted ? dialog.folder() : QString();
}

void tell(QWidget *over, const QString &text)
{
    if (notice()) {
        notice()(over, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, over);
    box.setFont(ScreenScale::scaledFont(box.font(), 14));
    makeButtonsFingerSized(&box);
    box.exec();
}

} // namespace

void LessonExporter::setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

void LessonExporter::setNotice(Notice function)
{
    notice() = std::move(function);
}

// A null view adds no sheets, so an empty result covers both missing views and a lesson without
// drawings.
QVector<ExportSheet> LessonExporter::lessonSheets(PdfView *book, ScribbleView *board,
                                                  PresentationView *slides)
{
    QVector<ExportSheet> sheets;
    if (book) {
        sheets += SheetCollector::bookPages(book->scenes, book->screenDpiX, book->screenDpiY, {});
    }
    if (board) {
        sheets += SheetCollector::boardSheets(board->scenes, board->screenDpiX, board->screenDpiY);
    }
    if (slides) {
        QList<PresentationScene *> list;
        for (int i = 0; i < slides->scenes.size(); ++i) {
            list.append(slides->slideAt(i));
        }
        sheets += SheetCollector::slides(list);
    }
    return sheets;
}

void LessonExporter::run(QWidget *over, PdfView *book, ScribbleView *board,
                         PresentationView *slides)
{
    // The window goes on while an export runs; a second press of the button meanwhile waits for
    // none and does nothing.
    static bool running = false;
    if (running) {
        return;
    }
    // Set before the first notice or dialog, because those run event loops in which the button can
    // be pressed again. Done clears it on every way out.
    running = true;
    struct Done
    {
        ~Done() { running = false; }
    } done;
    // Asked first so that nobody picks a folder for nothing. These sheets are dropped: exportTo()
    // collects them anew and so writes the drawings as they stand after the folder was chosen.
    if (lessonSheets(book, board, slides).isEmpty()) {
        tell(over, tr("Bu derste çizim yapılmış sayfa yok; kaydedilecek bir şey yok."));
        return;
    }
    const QString folder = chooseFolder(over);
    if (folder.isEmpty()) {
        return;
    }
    exportTo(folder, QDate::currentDate(), over, book, board, slides);
}

QString LessonExporter::exportTo(const QString &folder, const QDate &date, QWidget *over,
                                 PdfView *book, ScribbleView *board, PresentationView *slides)
{
    // Taken on this thread, where the scenes live; the worker gets plain values.
    const QVector<ExportSheet> sheets = lessonSheets(book, board, slides);
    if (sheets.isEmpty()) {
        tell(over, tr("Bu derste çizim yapılmış sayfa yok; kaydedilecek bir şey yok."));
        return QString();
    }
    // Has to come before the writer runs, whose own temporary file would otherwise be removed too.
    ExportFile::removeLeftovers(folder);
    // The name is free only at this moment. If it is taken during the export, the writer lands on
    // another one, so the notice and the result use writtenPath().
    LessonPdfWriter writer(sheets, ExportFile::freeLessonPath(folder, date));

    // The copy's pattern: a dialog of its own (label, bar, finger-sized İptal), shown only when the
    // export takes a while; Escape or closing it cancels too.
    QDialog progress(over);
    progress.setObjectName(QStringLiteral("exportProgress"));
    progress.setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&progress);
    layout->addWidget(new QLabel(tr("Ders PDF olarak kaydediliyor…"), &progress));
    auto *bar = new QProgressBar(&progress);
    bar->setRange(0, writer.sheetCount());
    bar->setMinimumWidth(ScreenScale::px(420));
    layout->addWidget(bar);
    auto *cancel = new QPushButton(tr("İptal"), &progress);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    makeButtonsFingerSized(&progress);
    std::atomic<bool> finished{false};
    QObject::connect(cancel, &QPushButton::clicked, &progress, &QDialog::reject);
    // cancel() only sets a flag. The dialog goes away at once, while the loop below runs on until
    // the worker has noticed the flag and returned.
    QObject::connect(&progress, &QDialog::rejected, &progress, [&writer] { writer.cancel(); });
    QTimer::singleShot(ProgressDelayMilliseconds, &progress, [&progress, &finished] {
        if (!finished.load()) {
            progress.open();
        }
    });

    // The window keeps answering while the worker writes: this loop runs the GUI thread's events.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    // The worker never touches a widget or the loop; this timer reads its atomics instead, so the
    // loop ends within about 50 ms of the finish.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished.load()) {
            loop.quit();
            return;
        }
        bar->setValue(writer.sheetsDone());
    });
    LessonPdfWriter::Outcome outcome = LessonPdfWriter::Failed;
    std::thread worker([&] {
        outcome = writer.run();
        // Set last, after outcome has its value, since it is what ends the loop.
        finished = true;
    });
    poll.start();
    loop.exec();
    // The join makes the worker's plain writes (outcome, reason, file name) visible here, and a
    // std::thread destroyed unjoined would end the program.
    worker.join();
    progress.hide();

    switch (outcome) {
    case LessonPdfWriter::Written:
        tell(over, tr("Ders kaydedildi: %1\nDosya belleğe tamamen yazıldı; USB bellek "
                      "çıkarılabilir.")
                       .arg(QFileInfo(writer.writtenPath()).fileName()));
        return writer.writtenPath();
    case LessonPdfWriter::Cancelled:
        tell(over, tr("Kaydetme iptal edildi; dosya yazılmadı."));
        return QString();
    case LessonPdfWriter::Failed:
        break;
    }
    tell(over, writer.failure());
    return QString();
}
