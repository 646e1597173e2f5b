#include "display/pdfdocument.h"

#include "display/pdfpage.h"

#include <poppler-qt5.h>

#include <QLoggingCategory>

static Q_LOGGING_CATEGORY(lc, "boardbook.pdf", QtWarningMsg)

    namespace
{

    // Poppler reports parse errors of its own; they go to a quiet category instead of the log.
    void popplerMessage(const QString &message, const QVariant &)
    {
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

bool PdfDocument::load(const QString &path, const QByteArray &password)
{
    std::unique_ptr<Poppler::Document> loaded(
        Poppler::Document::load(path, password, QByteArray()));
    // A locked document crashes on numPages() or page(): refuse it before anything else touches it.
    // A failed load leaves no document at all, not an earlier one the caller did not ask for.
    if (!loaded || loaded->isLocked()) {
        document.reset();
        return false;
    }
    loaded->setRenderHint(Poppler::Document::Antialiasing, true);
    loaded->setRenderHint(Poppler::Document::TextAntialiasing, true);
    document = std::move(loaded);
    return true;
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
