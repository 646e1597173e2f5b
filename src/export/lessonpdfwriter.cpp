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

#include <condition_variable>
#include <mutex>
#include <thread>

static Q_LOGGING_CATEGORY(lc, "boardbook.export", QtWarningMsg)

namespace {

// The pixels of a sheet's picture at dpi: the whole page, or its region for a slide.
QRect pictureRect(const ExportSheet &sheet, double dpi)
{
    const double k = dpi / 72.0;
    if (sheet.pageRegion.isNull()) {
        return QRect();
    }
    const QRectF r = sheet.pageRegion;
    return QRect(qRound(r.x() * k), qRound(r.y() * k), qMax(1, qRound(r.width() * k)),
                 qMax(1, qRound(r.height() * k)));
}

// The resolution at which the sheet's picture stays within the largest side.
double pictureDpi(const ExportSheet &sheet, int dpi)
{
    const QSizeF points = sheet.pageRegion.isNull() ? sheet.size : sheet.pageRegion.size();
    const double side = qMax(points.width(), points.height()) * dpi / 72.0;
    return side > LessonPdfWriter::MaxPictureSide ? dpi * LessonPdfWriter::MaxPictureSide / side
                                                  : double(dpi);
}

// The next picture, handed from the render thread to the writing one. The render thread starts a
// picture only once the slot is empty, so the two threads hold at most one picture each.
struct PictureSlot
{
    std::mutex mutex;
    std::condition_variable changed;
    bool full = false;
    bool finished = false;
    int sheet = -1;
    QImage image;
};

void paintShapes(QPainter &painter, const ExportSheet &sheet)
{
    for (const ExportShape &shape : sheet.shapes) {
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
    painter.resetTransform();
}

} // namespace

LessonPdfWriter::LessonPdfWriter(QVector<ExportSheet> sheets, const QString &finalPath, int dpi)
    : sheets(std::move(sheets)), finalPath(finalPath), dpi(qBound(36, dpi, 1200))
{
}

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

LessonPdfWriter::Outcome LessonPdfWriter::run()
{
    if (sheets.isEmpty()) {
        return fail(tr("Dışa aktarılacak çizim yok."), QStringLiteral("no sheets"));
    }
    const QString folder = QFileInfo(finalPath).absolutePath();
    const QString temporary = ExportFile::temporaryPath(finalPath);
    QFile::remove(temporary);

    // The pages are first written to a local file, then rewritten with their outline onto the
    // target: a slow stick is written once.
    QTemporaryFile pages(QDir::temp().filePath(QStringLiteral("boardbook-export-XXXXXX.pdf")));
    if (!pages.open()) {
        return fail(tr("Geçici dosya açılamadı; ders kaydedilmedi."), pages.errorString());
    }

    PictureSlot slot;
    // Set when the writing ends for any reason, so that the render thread ends too.
    std::atomic<bool> stop{false};
    const std::function<bool()> shouldAbort = [&] { return cancelled.load() || stop.load(); };
    std::thread renderer([&] {
        int serial = 0;
        const std::unique_ptr<PdfDocument> document = PdfDocument::instance().openInstance(&serial);
        for (int i = 0; i < sheets.size() && !shouldAbort(); ++i) {
            const ExportSheet &sheet = sheets.at(i);
            {
                std::unique_lock<std::mutex> locker(slot.mutex);
                slot.changed.wait(locker, [&] { return !slot.full || shouldAbort(); });
            }
            QImage image;
            if (sheet.pageIndex >= 0 && document) {
                if (const std::unique_ptr<PdfPage> page = document->page(sheet.pageIndex)) {
                    const double resolution = pictureDpi(sheet, dpi);
                    image = page->renderToImage(resolution, resolution, 0,
                                                pictureRect(sheet, resolution), shouldAbort);
                }
                if (!image.isNull()) {
                    pictureTaken();
                }
            }
            const std::lock_guard<std::mutex> locker(slot.mutex);
            slot.image = std::move(image);
            slot.sheet = i;
            slot.full = true;
            slot.changed.notify_all();
        }
        const std::lock_guard<std::mutex> locker(slot.mutex);
        slot.finished = true;
        slot.changed.notify_all();
    });
    // Whatever ends the writing below, the render thread is stopped and joined first.
    struct Join
    {
        std::thread &thread;
        PictureSlot &slot;
        std::atomic<bool> &stop;
        ~Join()
        {
            {
                const std::lock_guard<std::mutex> locker(slot.mutex);
                stop = true;
                slot.changed.notify_all();
            }
            thread.join();
        }
    };

    QString problem;
    QString detail;
    {
        Join join{renderer, slot, stop};
        QPdfWriter writer(&pages);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Boardbook"));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        for (int i = 0; i < sheets.size() && problem.isEmpty() && !cancelled; ++i) {
            const ExportSheet &sheet = sheets.at(i);
            QImage image;
            {
                std::unique_lock<std::mutex> locker(slot.mutex);
                slot.changed.wait(locker, [&] {
                    return (slot.full && slot.sheet == i) || slot.finished || cancelled;
                });
                if (!slot.full || slot.sheet != i) {
                    break;
                }
                image = std::move(slot.image);
                slot.image = QImage();
                slot.full = false;
                slot.changed.notify_all();
            }
            if (sheet.pageIndex >= 0 && image.isNull()) {
                if (!cancelled) {
                    problem = tr("Kitabın %1. sayfası çizilemedi; ders kaydedilmedi.")
                                  .arg(sheet.pageIndex + 1);
                    detail = QStringLiteral("page %1 did not render").arg(sheet.pageIndex);
                }
                break;
            }
            const QPageSize size(sheet.size, QPageSize::Point, QString(), QPageSize::ExactMatch);
            writer.setPageSize(size);
            if (i == 0 ? !painter.begin(&writer) : !writer.newPage()) {
                problem = tr("Geçici dosya yazılamadı; ders kaydedilmedi.");
                detail = QStringLiteral("the PDF writer refused a page");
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
                image = QImage();
                pictureDropped();
            } else {
                painter.fillRect(page, Qt::white);
            }
            paintShapes(painter, sheet);
            ++done;
        }
        if (painter.isActive() && !painter.end()) {
            problem = tr("Geçici dosya yazılamadı; ders kaydedilmedi.");
            detail = QStringLiteral("the PDF writer could not finish");
        }
    }
    if (cancelled && problem.isEmpty()) {
        return Cancelled;
    }
    if (!problem.isEmpty()) {
        return fail(problem, detail);
    }
    if (!pages.flush() || pages.error() != QFileDevice::NoError) {
        return fail(tr("Geçici dosya yazılamadı; ders kaydedilmedi."), pages.errorString());
    }

    QStringList labels;
    labels.reserve(sheets.size());
    for (const ExportSheet &sheet : qAsConst(sheets)) {
        labels.append(sheet.label);
    }
    QString why;
    const qint64 size = pages.size();
    if (!PdfOutline::write(pages.fileName(), temporary, labels, &why)
        || !ExportFile::syncFile(temporary)) {
        QFile::remove(temporary);
        return fail(ExportFile::failureReason(folder, size), why);
    }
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
