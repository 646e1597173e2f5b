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

} // namespace

PdfDocument &PdfDocument::instance()
{
    static PdfDocument service;
    return service;
}

PdfDocument::PdfDocument()
{
    Poppler::setDebugErrorFunction(popplerMessage, QVariant());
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
