// Fuzz target: the book file data.ini read as the viewer reads it - the book's information, every
// page group with its zoom, resolutions, questions, answers, links, curtains and covers, the question
// slides and the table of contents - and every value decoded once, as the checker does.

#include "base/booksettings.h"
#include "ini/inireader.h"
#include "content/bookcontentloader.h"
#include "content/questionslides.h"
#include "peakcheck.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Every finding is logged; the fuzzer's own output is what matters here.
    QLoggingCategory::setFilterRules(QStringLiteral("boardbook.*=false"));
    PeakCheck::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    PeakCheck::begin();
    {
        IniReader reader(bytes, QStringLiteral("data.ini"), IniReader::Utf8WhenValid);

        BookSettings::isValidPassword(
            reader.value(QStringLiteral("Info/documentPassword")).toString().toLatin1());
        reader.text(QStringLiteral("Info/pdfName"));
        reader.text(QStringLiteral("Info/splashName"));

        const QStringList groups = reader.childGroups();
        for (const QString &group : groups) {
            reader.beginGroup(group);
            reader.zoom(QLatin1String(BookKey::ZoomFactor));
            reader.dpi(QLatin1String(BookKey::DpiX));
            reader.dpi(QLatin1String(BookKey::DpiY));
            const QList<int> questions = reader.arrayEntries(QLatin1String(BookKey::QuestionItem));
            for (const int i : questions) {
                reader.setArrayIndex(i);
                reader.integer(QLatin1String(BookKey::Index));
                reader.integer(QLatin1String(BookKey::Area));
                reader.rect(QLatin1String(BookKey::Rect));
                if (reader.contains(QLatin1String(BookKey::Answer))) {
                    reader.text(QLatin1String(BookKey::Answer));
                }
                for (const char *link : BookKey::Links) {
                    BookContentLoader::linkUrl(0, reader.text(QLatin1String(link)));
                }
            }
            reader.endArray();
            for (const char *array : {BookKey::CurtainItem, BookKey::PermanentCurtainItem}) {
                const QList<int> entries = reader.arrayEntries(QLatin1String(array));
                for (const int i : entries) {
                    reader.setArrayIndex(i);
                    reader.rect(QLatin1String(BookKey::Rect));
                }
                reader.endArray();
            }
            reader.endGroup();
        }
        QuestionSlides::positions(QuestionSlides::read(reader));

        const QList<int> toc = reader.arrayEntries(QStringLiteral("Toc"));
        for (const int i : toc) {
            reader.setArrayIndex(i);
            reader.integer(QStringLiteral("pageNumber"));
            reader.text(QStringLiteral("text"));
        }
        reader.endArray();

        reader.checkAllValues();
        for (const IniFinding &finding : reader.findings()) {
            finding.toString();
        }
    }
    // At no moment did the read take more than four times the file.
    PeakCheck::end(size);
    return 0;
}
