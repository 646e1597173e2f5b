#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

class PdfPage;

// The one place that talks to the PDF library: holds the book's document for the whole process and
// hands out pages. Every render goes through here, so that moving renders off the GUI thread later
// touches only this service.
class PdfDocument
{
public:
    static PdfDocument &instance();

    // Opens the file with the owner password. A missing, damaged or locked document leaves the service
    // without a document and returns false.
    bool load(const QString &path, const QByteArray &password);
    bool isLoaded() const;
    int pageCount() const;
    // A new handle owned by the caller, or null when there is no such page.
    std::unique_ptr<PdfPage> page(int index) const;

private:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    std::unique_ptr<Poppler::Document> document;
};
