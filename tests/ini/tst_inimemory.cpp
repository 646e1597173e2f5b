// The INI reader's memory on hostile files: at no moment of a whole read does it hold more than
// four times the file's size, beside a small fixed allowance. The C library's allocation calls are
// replaced in this test program to follow the live heap bytes of every thread (the parallel parse
// of a large file included) and their peak. Not run under the sanitizers, which replace them too.

#include "../../fuzz/savecheck.h"

#include "ini/inireader.h"

#include <QtTest>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BOARDBOOK_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BOARDBOOK_SANITIZED
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<qint64> live{0};
std::atomic<qint64> peak{0};

} // namespace

#ifndef BOARDBOOK_SANITIZED
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *pointer);
}

namespace {

void *counted(void *pointer)
{
    if (pointer && counting.load(std::memory_order_relaxed)) {
        const qint64 now =
            live.fetch_add(qint64(malloc_usable_size(pointer)), std::memory_order_relaxed)
            + qint64(malloc_usable_size(pointer));
        qint64 seen = peak.load(std::memory_order_relaxed);
        while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
        }
    }
    return pointer;
}

void uncounted(void *pointer)
{
    if (pointer && counting.load(std::memory_order_relaxed)) {
        live.fetch_sub(qint64(malloc_usable_size(pointer)), std::memory_order_relaxed);
    }
}

} // namespace

// A block freed here that was allocated before counting began lowers live below the start; the
// peak is still measured from the start, so such frees can only hide nothing of the read's own.
extern "C" {
void *malloc(size_t size)
{
    return counted(__libc_malloc(size));
}
void *calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}
void *realloc(void *pointer, size_t size)
{
    uncounted(pointer);
    return counted(__libc_realloc(pointer, size));
}
void *memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void *aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
int posix_memalign(void **pointer, size_t alignment, size_t size)
{
    *pointer = counted(__libc_memalign(alignment, size));
    return *pointer ? 0 : ENOMEM;
}
void free(void *pointer)
{
    uncounted(pointer);
    __libc_free(pointer);
}
}
#endif

namespace {

// What a read may take beside four times the file: the reader lets its tables take 1 MB however
// small the file, which costs up to twice that with the key lists it hands out, and it keeps at
// most a thousand findings of a few short texts each.
constexpr qint64 Allowance = 2560 * 1024;

QByteArray repeated(const QByteArray &head, const QByteArray &item, int count)
{
    QByteArray bytes = head;
    bytes.reserve(head.size() + item.size() * count);
    for (int i = 0; i < count; ++i) {
        bytes += item;
    }
    return bytes;
}

QByteArray numbered(const char *pattern, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes += QByteArray(pattern).replace("%1", QByteArray::number(i, 36));
    }
    return bytes;
}

} // namespace

class TestIniMemory : public QObject
{
    Q_OBJECT

private slots:
    void peakWithinFourTimesTheFile_data();
    void peakWithinFourTimesTheFile();
};

void TestIniMemory::peakWithinFourTimesTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Whether the file is one the program may meet, which is read whole.
    QTest::addColumn<bool>("whole");

    const QByteArray point = "@Variant(\\0\\0\\0\\x1a@Y\\0\\0\\0\\0\\0\\0@Y\\0\\0\\0\\0\\0\\0)";
    QTest::newRow("long text list") << repeated("[Page1]\nk=a", ",a", 500000) << false;
    QTest::newRow("long list of empty texts") << repeated("[Page1]\nk=", ",", 1000000) << false;
    QTest::newRow("long point list")
        << repeated("[Page1]\n1\\points=" + point, ", " + point, 40000) << true;
    QTest::newRow("huge counts") << repeated(
        "",
        "[Page1]\nquestionItem\\size=2000000000\n1\\points=@Variant(\\0\\0\\0\\t"
        "\\x7f\\xff\\xff\\xff)\nk=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\tQPolygonF"
        "\\0\\x7f\\xff\\xff\\xff)\n",
        2000) << true;
    QTest::newRow("many tiny entries") << "[P]\n" + numbered("%1=\n", 200000) << false;
    QTest::newRow("many lines without =") << repeated("[P]\n", "x\n", 500000) << false;
    // Every finding of a key names its group.
    QTest::newRow("long group name without ]")
        << "[" + QByteArray(100000, 'g') + "\n" + numbered("%1=@Rect(1)\n", 2000) << false;
    QTest::newRow("many tiny groups") << numbered("[%1]\n", 200000) << false;
    QTest::newRow("many tiny array entries") << "[P]\n" + numbered("a\\%1\\b=1\n", 150000) << false;
    // A book file of 600 pages (the sample book's pages fifty times over) is read whole.
    QFile book(QFINDTESTDATA("../../fuzz/corpus/bookfile/samplebook.ini"));
    QVERIFY(book.open(QIODevice::ReadOnly));
    const QByteArray pages = book.readAll();
    QByteArray books;
    for (int i = 0; i < 50; ++i) {
        books += QByteArray(pages).replace("[Page", "[Book" + QByteArray::number(i) + "Page");
    }
    QTest::newRow("large book file") << books << true;
    // A big book of some 2000 pages of short lines, 2 MB, is read whole too.
    QByteArray bigBook;
    for (int i = 0; i < 170; ++i) {
        bigBook += QByteArray(pages).replace("[Page", "[Book" + QByteArray::number(i) + "Page");
    }
    QTest::newRow("book file of 2000 pages") << bigBook << true;
    // Four megabytes and more are parsed on several threads.
    QTest::newRow("large file in parts")
        << numbered("[Page%1]\n1\\points=a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w\n", 150000)
        << false;
}

void TestIniMemory::peakWithinFourTimesTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
#ifdef BOARDBOOK_SANITIZED
    QSKIP("the sanitizer replaces the allocation calls itself");
#endif

    live = 0;
    peak = 0;
    bool cut = false;
    counting = true;
    {
        IniReader reader(bytes, QStringLiteral("pdf.ini"));
        SaveCheck::readEveryValue(reader);
        reader.checkAllValues();
        for (const IniFinding &finding : reader.findings()) {
            cut = cut || finding.kind == IniFinding::TooLarge;
        }
    }
    counting = false;
    const qint64 limit = 4 * qint64(bytes.size()) + Allowance;
    qInfo("peak %lld bytes for a file of %d (%.2f times)", peak.load(), int(bytes.size()),
          double(peak.load()) / bytes.size());
    QVERIFY(!whole || !cut);
    QVERIFY2(peak <= limit, qPrintable(QStringLiteral("peak %1 over %2").arg(peak).arg(limit)));
}

QTEST_GUILESS_MAIN(TestIniMemory)
#include "tst_inimemory.moc"
