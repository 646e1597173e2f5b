/*
 * Writes sheets as one PDF in stages: worker threads paint the pages into local part files,
 * PdfOutline joins the parts with labels and outline under a temporary name beside the target, and
 * ExportFile syncs and renames the result. An atomic counter hands out the sheets, and a placement
 * list records the part and page where each one landed, so the joined file keeps the sheets' order
 * whichever worker painted them. A cancel or a worker's problem stops both workers at the next
 * sheet or inside a render. Failures go through fail(), which keeps the text for the screen and
 * logs the detail.
 */
#include "export/lessonpdfwriter.h"

#include "display/pdfdocument.h"
#include "display/pdfpage.h"
#include "export/exportfile.h"
#include "export/pdfoutline.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

static Q_LOGGING_CATEGORY(lc, "boardbook.export", QtWarningMsg)

namespace {

// The pixels of a sheet's picture at dpi: the whole page, or its region for a slide.
QRect pictureRect(const ExportSheet &sheet, double dpi)
{
    // A point is 1/72 inch: at 144 dpi k is 2, so a region at x 50 with width 200 becomes x 100
    // with width 400.
    const double k = dpi / 72.0;
    if (sheet.pageRegion.isNull()) {
        return QRect();
    }
    const QRectF r = sheet.pageRegion;
    // A very thin region could round to 0 pixels; it keeps at least one each way.
    return QRect(qRound(r.x() * k), qRound(r.y() * k), qMax(1, qRound(r.width() * k)),
                 qMax(1, qRound(r.height() * k)));
}

// The resolution at which the sheet's picture stays within the largest side.
double pictureDpi(const ExportSheet &sheet, int dpi)
{
    // A 7200-point side at 150 dpi would be 15000 pixels, over the limit of 12000, so the result
    // is 150 * 12000 / 15000 = 120 dpi, which gives exactly 12000.
    const QSizeF points = sheet.pageRegion.isNull() ? sheet.size : sheet.pageRegion.size();
    const double side = qMax(points.width(), points.height()) * dpi / 72.0;
    return side > LessonPdfWriter::MaxPictureSide ? dpi * LessonPdfWriter::MaxPictureSide / side
                                                  : double(dpi);
}

void paintShapes(QPainter &painter, const ExportSheet &sheet)
{
    for (const ExportShape &shape : sheet.shapes) {
        // Replaces the previous item's transform rather than adding to it. The writer runs at 72
        // dpi, so the painter's unit is the point that the transforms lead to.
        painter.setTransform(shape.transform);
        if (!shape.icon.isNull()) {
            painter.drawImage(shape.iconRect, shape.icon);
            continue;
        }
        // One vector path per item; the PDF keeps a translucent pen as transparency.
        painter.setPen(shape.pen);
        painter.setBrush(shape.brush);
        painter.drawPath(shape.path);
    }
    // The painter lives on across pages; without this the next page's picture would be drawn with
    // the last item's transform.
    painter.resetTransform();
}

} // namespace

// A dpi outside 36 to 1200 is moved to the nearer bound without a message.
LessonPdfWriter::LessonPdfWriter(QVector<ExportSheet> sheets, const QString &finalPath, int dpi)
    : sheets(std::move(sheets)), finalPath(finalPath), dpi(qBound(36, dpi, 1200))
{
}

// Raises the peak without a lock. When the exchange fails, seen is reloaded with the current peak,
// so the loop ends once this count is stored or another thread has stored one at least as high.
void LessonPdfWriter::pictureTaken()
{
    const int now = ++pictures;
    int seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

LessonPdfWriter::Outcome LessonPdfWriter::fail(const QString &text, const QString &detail)
{
    qCWarning(lc).noquote() << "Export failed:" << detail;
    reason = text;
    return Failed;
}

// Serves one run per object: the cancel flag and the count of finished sheets are never reset.
LessonPdfWriter::Outcome LessonPdfWriter::run()
{
    if (sheets.isEmpty()) {
        return fail(tr("Dışa aktarılacak çizim yok."), QStringLiteral("no sheets"));
    }
    const QString folder = QFileInfo(finalPath).absolutePath();
    const QString temporary = ExportFile::temporaryPath(finalPath);
    QFile::remove(temporary);

    // Each worker writes its pages into a local file of its own; they are joined with their
    // outline onto the target afterwards, so a slow stick is written once.
    std::vector<std::unique_ptr<QTemporaryFile>> parts;
    QStringList partNames;
    for (int w = 0; w < Workers; ++w) {
        parts.push_back(std::make_unique<QTemporaryFile>(
            QDir::temp().filePath(QStringLiteral("boardbook-export-XXXXXX.pdf"))));
        if (!parts.back()->open()) {
            return fail(tr("Geçici dosya açılamadı; ders kaydedilmedi."),
                        parts.back()->errorString());
        }
        // The name is complete only after open() has filled in the template. Its index here is the
        // worker's number, which the placement uses as the file index.
        partNames.append(parts.back()->fileName());
    }

    // Where each sheet's page landed; each worker fills in only the sheets it took.
    QVector<PdfOutline::PageSource> placement(sheets.size());
    // Taking the pointer once detaches the implicitly shared vector before the threads start. Each
    // index belongs to one worker, so the writes need no lock.
    PdfOutline::PageSource *const landed = placement.data();
    std::atomic<int> next{0};
    // Set when a worker fails, so that the other stops too.
    std::atomic<bool> stop{false};
    std::mutex problemMutex;
    QString problem;
    QString detail;
    // Keeps the first problem only; what the other worker reports while stopping does not replace
    // it.
    const auto report = [&](const QString &text, const QString &why) {
        const std::lock_guard<std::mutex> locker(problemMutex);
        if (problem.isEmpty()) {
            problem = text;
            detail = why;
        }
        stop = true;
    };
    const std::function<bool()> shouldAbort = [&] { return cancelled.load() || stop.load(); };

    // The two workers take the sheets in turn, each rendering a sheet's picture and writing its
    // page, so that one renders while the other writes. Each holds one picture at a time: two in
    // all. Each reads the book through a document instance of its own.
    const auto work = [&](int w) {
        int serial = 0;
        // If no document can be opened, sheets without a book page can still be painted; the first
        // one with a book page is then reported as not rendered.
        const std::unique_ptr<PdfDocument> document = PdfDocument::instance().openInstance(&serial);
        QPdfWriter writer(parts.at(size_t(w)).get());
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Boardbook"));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        int written = 0;
        // Each fetch gives an index to exactly one worker. Both fetch once more past the end: with
        // 3 sheets the counter finishes at 5.
        for (int i = next++; i < sheets.size() && !shouldAbort(); i = next++) {
            const ExportSheet &sheet = sheets.at(i);
            QImage image;
            if (sheet.pageIndex >= 0) {
                if (document) {
                    if (const std::unique_ptr<PdfPage> page = document->page(sheet.pageIndex)) {
                        const double resolution = pictureDpi(sheet, dpi);
                        image = page->renderToImage(resolution, resolution, 0,
                                                    pictureRect(sheet, resolution), shouldAbort);
                    }
                }
                // A render stopped by a cancel or by the other worker's problem is no fault of the
                // page and is not reported as one.
                if (image.isNull()) {
                    if (!shouldAbort()) {
                        report(tr("Kitabın %1. sayfası çizilemedi; ders kaydedilmedi.")
                                   .arg(sheet.pageIndex + 1),
                               QStringLiteral("page %1 did not render").arg(sheet.pageIndex));
                    }
                    break;
                }
                pictureTaken();
            }
            // Set before begin() or newPage(), as it applies to the page started next. ExactMatch
            // keeps Qt from snapping an odd size to a similar standard one.
            const QPageSize size(sheet.size, QPageSize::Point, QString(), QPageSize::ExactMatch);
            writer.setPageSize(size);
            // begin() opens the first page itself, so newPage() is for the later ones. A worker
            // that gets no sheet never begins and leaves its part empty; no placement entry then
            // points to it.
            if (written == 0 ? !painter.begin(&writer) : !writer.newPage()) {
                if (!image.isNull()) {
                    pictureDropped();
                }
                report(tr("Geçici dosya yazılamadı; ders kaydedilmedi."),
                       QStringLiteral("the PDF writer refused a page"));
                break;
            }
            const QRectF page(QPointF(0, 0), writer.pageLayout().fullRectPoints().size());
            painter.setRenderHint(QPainter::Antialiasing, true);
            if (!image.isNull()) {
                // The paper is opaque: read as such, the picture gets no soft mask in the PDF.
                if (image.format() == QImage::Format_ARGB32
                    || image.format() == QImage::Format_ARGB32_Premultiplied) {
                    image.reinterpretAsFormat(QImage::Format_RGB32);
                }
                painter.drawImage(page, image);
                // Frees the pixels before the count drops, so that the peak reflects pictures
                // really held.
                image = QImage();
                pictureDropped();
            } else {
                painter.fillRect(page, Qt::white);
            }
            paintShapes(painter, sheet);
            // The page number counts from 0 within this worker's part and rises only for a page
            // that was painted.
            landed[i] = {w, written++};
            ++done;
        }
        // Also reached after a break. end() writes the closing part of the PDF, without which the
        // part could not be read for joining.
        if (painter.isActive() && !painter.end()) {
            report(tr("Geçici dosya yazılamadı; ders kaydedilmedi."),
                   QStringLiteral("the PDF writer could not finish"));
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < Workers; ++w) {
        workers.emplace_back(work, w);
    }
    // The threads use this function's locals by reference, so they must end before it returns;
    // after the joins, problem and detail can be read without the mutex.
    for (std::thread &worker : workers) {
        worker.join();
    }

    // A reported problem wins over a cancel. A cancel counts even when every sheet was already
    // painted.
    if (cancelled && problem.isEmpty()) {
        return Cancelled;
    }
    if (!problem.isEmpty()) {
        return fail(problem, detail);
    }
    qint64 size = 0;
    for (const std::unique_ptr<QTemporaryFile> &part : parts) {
        // PdfOutline opens the parts by name, so buffered bytes must be in the files first. The
        // summed sizes serve as the estimate of the space needed if writing to the target fails.
        if (!part->flush() || part->error() != QFileDevice::NoError) {
            return fail(tr("Geçici dosya yazılamadı; ders kaydedilmedi."), part->errorString());
        }
        size += part->size();
    }

    QStringList labels;
    labels.reserve(sheets.size());
    for (const ExportSheet &sheet : qAsConst(sheets)) {
        labels.append(sheet.label);
    }
    QString why;
    if (!PdfOutline::write(partNames, placement, temporary, labels, &why)
        || !ExportFile::syncFile(temporary)) {
        QFile::remove(temporary);
        return fail(ExportFile::failureReason(folder, size), why);
    }
    // The last point where a cancel takes effect; once the rename has begun it is ignored.
    if (cancelled) {
        QFile::remove(temporary);
        return Cancelled;
    }
    written = ExportFile::moveIntoPlace(temporary, finalPath, replaceExisting);
    if (written.isEmpty()) {
        QFile::remove(temporary);
        return fail(ExportFile::failureReason(folder, 0),
                    QStringLiteral("the file could not be renamed into place"));
    }
    if (!ExportFile::syncFolder(folder)) {
        return fail(ExportFile::failureReason(folder, 0),
                    QStringLiteral("the folder could not be synced"));
    }
    return Written;
}
