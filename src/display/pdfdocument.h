#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace Poppler {
class Document;
}

class PdfPage;

// The one place that talks to the PDF library: holds the book's document for the whole process and
// hands out pages. The render workers each open their own instance of the same file through here:
// poppler renders from several threads only when no document is used by two threads at once.
class PdfDocument
{
public:
    static PdfDocument &instance();

    // Opens the file with the owner password. A missing, damaged or locked document leaves the service
    // without a document and returns false.
    bool load(const QString &path, const QByteArray &password);
    bool isLoaded() const;
    // Whether the last load found an encrypted document that the password did not open (rather
    // than a file the library could not read at all).
    bool lastLoadWasLocked() const { return lockedAtLoad; }
    int pageCount() const;
    // A new handle owned by the caller, or null when there is no such page.
    std::unique_ptr<PdfPage> page(int index) const;
    // How many errors the PDF library has reported in this process, from any document and thread:
    // a load or render that adds to it met damage the library worked around.
    static int libraryErrors();
    // The index of the first page printed with this label (the document's page labels, such as
    // "iv" or "12"), or -1 when no page carries it. On the thread that loaded the document.
    int pageIndexOfLabel(const QString &label) const;
    // The label printed on a page, or empty when the document gives none or has no such page. On the
    // thread that loaded the document.
    QString pageLabel(int index) const;

    // A document of its own beside the book's, such as a PDF the book links to, opened without any
    // password; owned by the caller. Null when the file cannot be read or needs a password to open,
    // which locked then tells.
    static std::unique_ptr<PdfDocument> openSeparate(const QString &path, bool *locked = nullptr);

    // Another instance of the loaded file for one render worker, or null without a document. Any
    // thread may call it; the file and its password come from the last successful load, in memory.
    // serial receives the load the instance belongs to.
    std::unique_ptr<PdfDocument> openInstance(int *serial) const;
    // Grows with every load, so a worker sees that its instance belongs to an earlier document.
    int loadSerial() const;

    ~PdfDocument();

private:
    PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    std::unique_ptr<Poppler::Document> document;
    // Both ways between labels and pages, read from the document at the first lookup after a load.
    void readLabels() const;
    mutable QHash<QString, int> labelIndexes;
    mutable QStringList labels;
    mutable bool labelsRead = false;
    // What openInstance() opens; guarded because workers read it while a load may write it.
    mutable std::mutex sourceMutex;
    QString sourcePath;
    QByteArray sourcePassword;
    int serial = 0;
    bool lockedAtLoad = false;
};
