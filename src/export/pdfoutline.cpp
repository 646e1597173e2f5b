/*
 * Joins pages of several PDFs into one through qpdf's C interface and gives the result page labels
 * and an outline. write() copies the pages in the order of its list, each from the file and page
 * it names, then hangs the label and outline objects on the document's root and writes the target.
 * QpdfSession owns one qpdf handle and turns its result codes into a reason. That reason is filled
 * in ahead of the qpdf steps that are checked, so a failure has a text even when qpdf offers none.
 */
#include "export/pdfoutline.h"

#include <QFile>

#include <memory>
#include <vector>

#include <qpdf/qpdf-c.h>

namespace {

// The C interface of qpdf reports failures as codes, so nothing here throws.
class QpdfSession
{
public:
    QpdfSession() : data(qpdf_init())
    {
        // Keeps qpdf from printing to stderr; errors still arrive through the result codes.
        qpdf_silence_errors(data);
        qpdf_set_suppress_warnings(data, QPDF_TRUE);
    }
    ~QpdfSession() { qpdf_cleanup(&data); }
    // A copy would hold the same handle, and both destructors would release it.
    QpdfSession(const QpdfSession &) = delete;
    QpdfSession &operator=(const QpdfSession &) = delete;

    bool failed(QPDF_ERROR_CODE code, QString *reason)
    {
        // The code is a set of flags, and warnings alone do not count as failure: a damaged but
        // recoverable file passes. The caller's preset reason is replaced only when qpdf has an
        // error of its own.
        if (!(code & QPDF_ERRORS)) {
            return false;
        }
        if (qpdf_has_error(data)) {
            *reason = QString::fromUtf8(qpdf_get_error_full_text(data, qpdf_get_error(data)));
        }
        return true;
    }

    qpdf_oh text(const QString &value)
    {
        return qpdf_oh_new_unicode_string(data, value.toUtf8().constData());
    }

    qpdf_data data;
};

} // namespace

bool PdfOutline::write(const QStringList &sources, const QVector<PageSource> &pages,
                       const QString &target, const QStringList &labels, QString *reason)
{
    // Entry i of both lists describes the same page, so their lengths must agree.
    if (pages.size() != labels.size() || pages.isEmpty()) {
        *reason = QStringLiteral("%1 pages for %2 labels").arg(pages.size()).arg(labels.size());
        return false;
    }
    // Pages copied from a source keep reading their streams from it until the copy is written,
    // so the sources are opened first and closed last.
    // qpdf keeps the file names it is given, not copies: they live as long as the sessions.
    std::vector<QByteArray> names;
    for (const QString &source : sources) {
        names.push_back(QFile::encodeName(source));
    }
    const QByteArray targetName = QFile::encodeName(target);
    // Locals are destroyed in reverse order: the joined PDF first, then these sources, then the
    // names. Moving the declarations would break that.
    std::vector<std::unique_ptr<QpdfSession>> inputs(size_t(sources.size()));
    QpdfSession pdf;
    qpdf_data q = pdf.data;
    *reason = QStringLiteral("an empty PDF could not be made");
    if (pdf.failed(qpdf_empty_pdf(q), reason)) {
        return false;
    }
    for (const PageSource &source : pages) {
        // Checked here because the index goes straight into inputs and names below.
        if (source.file < 0 || source.file >= sources.size()) {
            *reason = QStringLiteral("a page comes from no written PDF");
            return false;
        }
        std::unique_ptr<QpdfSession> &input = inputs[size_t(source.file)];
        // Each source is opened when its first page is needed and reused afterwards. One that no
        // page comes from is never read, so an empty part file does no harm.
        if (!input) {
            input = std::make_unique<QpdfSession>();
            *reason = QStringLiteral("the written PDF could not be read");
            const QByteArray &name = names.at(size_t(source.file));
            if (input->failed(qpdf_read(input->data, name.constData(), ""), reason)) {
                return false;
            }
        }
        // qpdf reports -1 pages on an error, and this comparison refuses that as well.
        if (source.page < 0 || source.page >= qpdf_get_num_pages(input->data)) {
            *reason = QStringLiteral("a written PDF lacks its page %1").arg(source.page);
            return false;
        }
        const qpdf_oh page = qpdf_get_page_n(input->data, size_t(source.page));
        *reason = QStringLiteral("a page could not be copied");
        // QPDF_FALSE appends at the end, so the pages end up in list order.
        if (pdf.failed(qpdf_add_page(q, input->data, page, QPDF_FALSE), reason)) {
            return false;
        }
    }
    const int count = qpdf_get_num_pages(q);
    if (count != labels.size()) {
        *reason = QStringLiteral("the joined PDF has %1 pages instead of %2")
                      .arg(count)
                      .arg(labels.size());
        return false;
    }
    const qpdf_oh root = qpdf_get_root(q);

    // A label of a prefix alone and no numbering style is the prefix itself.
    const qpdf_oh numbers = qpdf_oh_new_array(q);
    for (int i = 0; i < count; ++i) {
        const qpdf_oh label = qpdf_oh_new_dictionary(q);
        qpdf_oh_replace_key(q, label, "/P", pdf.text(labels.at(i)));
        // The array is flat, with ascending page index and label in turn: 0, label, 1, label. Each
        // entry opens a range that the next one ends, so each label covers a single page.
        qpdf_oh_append_item(q, numbers, qpdf_oh_new_integer(q, i));
        qpdf_oh_append_item(q, numbers, label);
    }
    const qpdf_oh pageLabels = qpdf_oh_new_dictionary(q);
    qpdf_oh_replace_key(q, pageLabels, "/Nums", numbers);
    qpdf_oh_replace_key(q, root, "/PageLabels", pageLabels);

    // One flat outline: an entry per page, in page order.
    const qpdf_oh outlines = qpdf_make_indirect_object(q, qpdf_oh_new_dictionary(q));
    qpdf_oh_replace_key(q, outlines, "/Type", qpdf_oh_new_name(q, "/Outlines"));
    // qpdf never hands out 0 as an object handle, so it can mean "no entry yet".
    qpdf_oh previous = 0;
    for (int i = 0; i < count; ++i) {
        const qpdf_oh entry = qpdf_make_indirect_object(q, qpdf_oh_new_dictionary(q));
        qpdf_oh_replace_key(q, entry, "/Title", pdf.text(labels.at(i)));
        qpdf_oh_replace_key(q, entry, "/Parent", outlines);
        const qpdf_oh destination = qpdf_oh_new_array(q);
        // Points at the page in the joined document, not in its source.
        qpdf_oh_append_item(q, destination, qpdf_get_page_n(q, size_t(i)));
        qpdf_oh_append_item(q, destination, qpdf_oh_new_name(q, "/Fit"));
        qpdf_oh_replace_key(q, entry, "/Dest", destination);
        // Links the entries both ways: for three pages /First is entry 0, each /Next leads one on,
        // and /Last, set after the loop, is entry 2.
        if (previous) {
            qpdf_oh_replace_key(q, entry, "/Prev", previous);
            qpdf_oh_replace_key(q, previous, "/Next", entry);
        } else {
            qpdf_oh_replace_key(q, outlines, "/First", entry);
        }
        previous = entry;
    }
    if (previous) {
        qpdf_oh_replace_key(q, outlines, "/Last", previous);
    }
    // A positive count shows the outline unfolded; with one level it equals the number of entries.
    qpdf_oh_replace_key(q, outlines, "/Count", qpdf_oh_new_integer(q, count));
    qpdf_oh_replace_key(q, root, "/Outlines", outlines);
    qpdf_oh_replace_key(q, root, "/PageMode", qpdf_oh_new_name(q, "/UseOutlines"));

    *reason = QStringLiteral("the PDF could not be written");
    // Creates the writer that the two settings below belong to, so they can only follow it.
    if (pdf.failed(qpdf_init_write(q, targetName.constData()), reason)) {
        return false;
    }
    // The pages' translucent strokes need the transparency of PDF 1.4.
    qpdf_set_minimum_pdf_version(q, "1.4");
    // The page pictures are already compressed: their streams are copied, not decoded again.
    qpdf_set_decode_level(q, qpdf_dl_none);
    // After success reason still holds the preset text, so callers must go by the returned value.
    return !pdf.failed(qpdf_write(q), reason);
}
