#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

// A small book folder for the checker's tests: the fixture book's encrypted three-page PDF (A4, the
// test-only password), an unencrypted PDF beside it, a splash, an icon, one picture and one picture
// larger than the screen in data/, and
// a hand-typed data.ini that the checker finds nothing in. Each test changes one line of it.
namespace BookFixture {

inline QByteArray password()
{
    return qgetenv("BOARDBOOK_TESTBOOK_PASSWORD");
}

// Two questions on the first page (the second holding a curtain) and one entry in the table of
// contents; the page group comes last, so that lines appended to the text land in it.
inline QByteArray settings()
{
    return QByteArray("[Info]\n"
                      "pdfName=kitap.pdf\n"
                      "splashName=acilis.png\n"
                      "iconName=simge.png\n"
                      "documentPassword=")
           + password()
           + QByteArray("\n\n"
                        "[Toc]\n"
                        "size=1\n"
                        "1\\pageNumber=0\n"
                        "1\\text=Birinci b\xc3\xb6l\xc3\xbcm\n"
                        "\n"
                        "[Page0]\n"
                        "zoomFactor=1\n"
                        "dpiX=96\n"
                        "dpiY=96\n"
                        "questionItem\\size=2\n"
                        "questionItem\\1\\index=0\n"
                        "questionItem\\1\\area=0\n"
                        "questionItem\\1\\pageNumber=0\n"
                        "questionItem\\1\\rect=@Rect(100 200 300 150)\n"
                        "questionItem\\1\\answer=42\n"
                        "questionItem\\1\\image=resim.png\n"
                        "questionItem\\2\\index=1\n"
                        "questionItem\\2\\area=1\n"
                        "questionItem\\2\\pageNumber=0\n"
                        "questionItem\\2\\rect=@Rect(100 500 300 100)\n"
                        "questionItem\\2\\url=https://www.example.org/\n"
                        "curtainItem\\size=1\n"
                        "curtainItem\\1\\rect=@Rect(150 520 100 40)\n");
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes the folder's data/ with every file of the book and the given data.ini.
inline bool make(const QString &folder, const QByteArray &settingsText)
{
    const QDir data(folder + QStringLiteral("/data"));
    const QString testbook = qEnvironmentVariable("BOARDBOOK_TESTBOOK") + QStringLiteral("/data/");
    if (!QDir().mkpath(data.path())
        || !QFile::copy(testbook + QStringLiteral("Matematik-5-Sınıf.pdf"),
                        data.filePath(QStringLiteral("kitap.pdf")))) {
        return false;
    }
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    for (const char *name : {"acilis.png", "simge.png", "resim.png"}) {
        if (!picture.save(data.filePath(QLatin1String(name)))) {
            return false;
        }
    }
    // A picture larger than the screen, for the splash.
    QImage large(2000, 1200, QImage::Format_RGB32);
    large.fill(Qt::yellow);
    if (!large.save(data.filePath(QStringLiteral("buyuk.png")))) {
        return false;
    }
    {
        // The book cut by 100 bytes, as a stick pulled out during a copy leaves it.
        QFile book(data.filePath(QStringLiteral("kitap.pdf")));
        if (!book.open(QIODevice::ReadOnly)
            || !writeFile(data.filePath(QStringLiteral("kesik.pdf")), book.readAll().chopped(100))) {
            return false;
        }
        // The same cut with an end put back by hand: it loads, and its pages render blank.
        book.seek(0);
        if (!writeFile(data.filePath(QStringLiteral("onarilmis.pdf")),
                       book.readAll().chopped(100) + "\nstartxref\n0\n%%EOF\n")) {
            return false;
        }
        // Padded with zeros after its end, as a copy tool that failed half way leaves it.
        book.seek(0);
        if (!writeFile(data.filePath(QStringLiteral("dolgulu.pdf")),
                       book.readAll() + QByteArray(64 * 1024, '\0'))) {
            return false;
        }
    }
    // A FIFO under a PDF's name would hold a reader in open() for ever.
    if (::mkfifo(QFile::encodeName(data.filePath(QStringLiteral("boru.pdf"))).constData(), 0600)
        != 0) {
        return false;
    }
    {
        QPdfWriter plain(data.filePath(QStringLiteral("acik.pdf")));
        plain.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&plain);
        painter.drawText(100, 100, QStringLiteral("Şifresiz"));
    }
    return writeFile(data.filePath(QStringLiteral("data.ini")), settingsText);
}

// The fixture's data.ini with one change: the first occurrence of `from` replaced by `to`, or `to`
// appended when `from` is empty.
inline QByteArray changed(const QByteArray &from, const QByteArray &to)
{
    QByteArray text = settings();
    if (from.isEmpty()) {
        return text + to;
    }
    const int at = text.indexOf(from);
    return at < 0 ? QByteArray() : text.replace(at, from.size(), to);
}

} // namespace BookFixture
