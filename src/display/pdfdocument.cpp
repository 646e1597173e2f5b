#include "display/pdfdocument.h"

#include "display/pdfpage.h"

#include <poppler-qt5.h>

#include <QLoggingCategory>

#include <atomic>

static Q_LOGGING_CATEGORY(lc, "boardbook.pdf", QtWarningMsg)

    namespace
{

    std::atomic<int> errorsReported{0};

    // Poppler reports parse errors of its own; they go to a quiet category instead of the log, and
    // are counted: a damaged file still loads, and only its errors tell that its pages are blank.
    void popplerMessage(const QString &message, const QVariant &)
    {
        ++errorsReported;
        qCDebug(lc) << message;
    }

    // A one-page PDF with nothing on its page, its cross-reference table at the right offsets.
    QByteArray blankPdf()
    {
        const QByteArrayList objects = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>",
        };
        QByteArray pdf("%PDF-1.4\n");
        QByteArray table =
            "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (int i = 0; i < objects.size(); ++i) {
            table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
        }
        const QByteArray start = QByteArray::number(pdf.size());
        pdf += table + "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
               + " /Root 1 0 R >>\nstartxref\n" + start + "\n%%EOF\n";
        return pdf;
    }

    // The library keeps process-wide state that it sets up, without a lock, the first time anything
    // is drawn: its error handler and its sRGB colour profile. Two workers drawing their first pages
    // at the same moment race on it (one profile is lost, and a reader may see it half written).
    // It is set up here once, on one thread, before any document of this process can draw.
    void setUpLibraryOnce()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            Poppler::setDebugErrorFunction(popplerMessage, QVariant());
            const std::unique_ptr<Poppler::Document> blank(
                Poppler::Document::loadFromData(blankPdf()));
            const std::unique_ptr<Poppler::Page> page(blank ? blank->page(0) : nullptr);
            if (page) {
                page->renderToImage(72, 72, 0, 0, 1, 1);
            }
        });
    }

} // namespace

PdfDocument &PdfDocument::instance()
{
    static PdfDocument service;
    return service;
}

PdfDocument::PdfDocument()
{
    setUpLibraryOnce();
}

PdfDocument::~PdfDocument() = default;

int PdfDocument::libraryErrors()
{
    return errorsReported.load();
}

bool PdfDocument::load(const QString &path, const QByteArray &password)
{
    std::unique_ptr<Poppler::Document> loaded(
        Poppler::Document::load(path, password, QByteArray()));
    // A locked document crashes on numPages() or page(): refuse it before anything else touches it.
    // A failed load leaves no document at all, not an earlier one the caller did not ask for.
    labelIndexes.clear();
    labels.clear();
    labelsRead = false;
    const bool opened = loaded && !loaded->isLocked();
    lockedAtLoad = loaded && loaded->isLocked();
    if (opened) {
        loaded->setRenderHint(Poppler::Document::Antialiasing, true);
        loaded->setRenderHint(Poppler::Document::TextAntialiasing, true);
        document = std::move(loaded);
    } else {
        document.reset();
    }
    const std::lock_guard<std::mutex> locker(sourceMutex);
    sourcePath = opened ? path : QString();
    sourcePassword = opened ? password : QByteArray();
    ++serial;
    return opened;
}

bool PdfDocument::isLoaded() const
{
    return document != nullptr;
}

int PdfDocument::pageCount() const
{
    return document ? document->numPages() : -1;
}

std::unique_ptr<PdfPage> PdfDocument::page(int index) const
{
    if (!document || index < 0 || index >= document->numPages()) {
        return nullptr;
    }
    std::unique_ptr<Poppler::Page> page(document->page(index));
    if (!page) {
        return nullptr;
    }
    return std::make_unique<PdfPage>(std::move(page));
}

std::unique_ptr<PdfDocument> PdfDocument::openInstance(int *openedSerial) const
{
    QString path;
    QByteArray password;
    {
        const std::lock_guard<std::mutex> locker(sourceMutex);
        path = sourcePath;
        password = sourcePassword;
        *openedSerial = serial;
    }
    if (path.isEmpty()) {
        return nullptr;
    }
    std::unique_ptr<PdfDocument> copy(new PdfDocument);
    if (!copy->load(path, password)) {
        return nullptr;
    }
    return copy;
}

std::unique_ptr<PdfDocument> PdfDocument::openSeparate(const QString &path, bool *locked)
{
    std::unique_ptr<PdfDocument> separate(new PdfDocument);
    const bool opened = separate->load(path, QByteArray());
    if (locked) {
        *locked = separate->lastLoadWasLocked();
    }
    return opened ? std::move(separate) : nullptr;
}

int PdfDocument::loadSerial() const
{
    const std::lock_guard<std::mutex> locker(sourceMutex);
    return serial;
}

int PdfDocument::pageIndexOfLabel(const QString &label) const
{
    if (!document || label.isEmpty()) {
        return -1;
    }
    readLabels();
    return labelIndexes.value(label, -1);
}

QString PdfDocument::pageLabel(int index) const
{
    if (!document) {
        return QString();
    }
    readLabels();
    return labels.value(index);
}

void PdfDocument::readLabels() const
{
    if (labelsRead || !document) {
        return;
    }
    labelsRead = true;
    const int count = document->numPages();
    labels.reserve(count);
    for (int index = 0; index < count; ++index) {
        const std::unique_ptr<Poppler::Page> page(document->page(index));
        labels.append(page ? page->label() : QString());
    }
    // From the last page down, so that the first page of a repeated label wins.
    for (int index = count - 1; index >= 0; --index) {
        if (!labels.at(index).isEmpty()) {
            labelIndexes.insert(labels.at(index), index);
        }
    }
}
