#pragma once

// Small PDF books made on the fly for the tests: plain pages written with QPdfWriter, a book
// without pages written by hand, and encrypted copies made with qpdf. Every page carries a black
// mark whose place depends on the page number, so a test can tell rendered pages apart.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace PdfFixture {

// A test-only document password in the book's form; never the password of a real book.
inline QByteArray ownerPassword()
{
    return QByteArrayLiteral("C0FFEE0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789");
}

inline QByteArray userPassword()
{
    return QByteArrayLiteral("test-user-password");
}

// A4 in points.
inline QSizeF a4()
{
    return QSizeF(595, 842);
}

// The mark of a page: a 40 × 40 point square, further right and down for later pages.
inline QRectF markRect(int page)
{
    return QRectF(40 + 20 * (page % 10), 40 + 20 * (page / 10 % 10), 40, 40);
}

// Writes a book of `pages` pages of the given size in points. With rasterHeavy, every page also
// holds a large photograph-like picture, the kind of page that costs most to render.
inline bool writePdf(const QString &path, int pages, const QSizeF &size = a4(),
                     bool rasterHeavy = false)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(size, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QImage picture;
    if (rasterHeavy) {
        picture = QImage(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                const unsigned noise = (unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u);
                line[x] = qRgb((x + (noise & 63)) & 255, (y + (noise >> 8 & 63)) & 255,
                               (x ^ y ^ int(noise >> 16)) & 255);
            }
        }
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        painter.fillRect(markRect(page), Qt::black);
        painter.setPen(QPen(Qt::darkBlue, 2));
        painter.drawRect(QRectF(20, 20, size.width() - 40, size.height() - 40));
        painter.drawText(QRectF(40, size.height() - 80, size.width() - 80, 40), Qt::AlignLeft,
                         QStringLiteral("Sayfa %1 — Öğrenci çalışması").arg(page + 1));
        if (rasterHeavy) {
            painter.drawImage(QRectF(40, 140, size.width() - 80, size.height() - 280), picture);
        }
    }
    return painter.end();
}

// A valid PDF whose page tree is empty.
inline bool writeEmptyPdf(const QString &path)
{
    const QByteArray objects[] = {
        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
        "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (const QByteArray &object : objects) {
        offsets << pdf.size();
        pdf += object;
    }
    const int xref = pdf.size();
    pdf += "xref\n0 3\n0000000000 65535 f \n";
    for (int offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf +=
        "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
}

// A book of `pages` empty A4 pages written by hand, since the PDF writer cannot write page labels.
// With labels, the first two pages are "i" and "ii" and the others are numbered from 10.
inline bool writeLabelledPdf(const QString &path, int pages, bool labelled)
{
    QByteArray catalog = "<< /Type /Catalog /Pages 2 0 R";
    if (labelled) {
        catalog += " /PageLabels << /Nums [0 << /S /r >> 2 << /S /D /St 10 >>] >>";
    }
    catalog += " >>";
    QByteArray kids;
    for (int page = 0; page < pages; ++page) {
        kids += QByteArray::number(page + 3) + " 0 R ";
    }
    QList<QByteArray> objects = {catalog, "<< /Type /Pages /Kids [" + kids + "] /Count "
                                              + QByteArray::number(pages) + " >>"};
    for (int page = 0; page < pages; ++page) {
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>";
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
           + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
}

// AES-256 copy of `in` that opens only with one of the two passwords, as the book's PDF does.
inline bool encrypt(const QString &in, const QString &out, const QByteArray &user = userPassword(),
                    const QByteArray &owner = ownerPassword())
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
               {QStringLiteral("--encrypt"), QString::fromLatin1(user), QString::fromLatin1(owner),
                QStringLiteral("256"), QStringLiteral("--"), in, out});
    return qpdf.waitForFinished(60000) && qpdf.exitStatus() == QProcess::NormalExit
           && qpdf.exitCode() == 0;
}

// A book folder as the program opens it: data/book.pdf, `pages` pages encrypted with the test
// passwords, and data/data.ini naming it with the owner password in its Info group, followed by
// `groups` (the book's page groups, as INI text).
inline bool writeBook(const QString &folder, int pages, const QByteArray &groups = QByteArray())
{
    const QString plain = folder + QStringLiteral("/plain.pdf");
    if (!QDir().mkpath(folder + QStringLiteral("/data")) || !writePdf(plain, pages)
        || !encrypt(plain, folder + QStringLiteral("/data/book.pdf"))) {
        return false;
    }
    QFile ini(folder + QStringLiteral("/data/data.ini"));
    const QByteArray text =
        "[Info]\npdfName=book.pdf\ndocumentPassword=" + ownerPassword() + "\n" + groups;
    return ini.open(QIODevice::WriteOnly) && ini.write(text) == text.size();
}

} // namespace PdfFixture
