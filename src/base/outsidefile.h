#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Files that come from outside the program (the book's PDF, splash, icon and media, the teacher's
// linked files) are opened only when they are regular files: a FIFO would block the open for ever,
// a device could be read without end, a folder is no file. What is read whole is read with a size
// limit, and a picture's pixel size is checked from its header before it is decoded, so a tiny file
// that claims a huge picture cannot ask for gigabytes.
namespace OutsideFile {

// Empty when path names a regular file that can be read; otherwise the reason, in Turkish, naming
// the file by its name only.
QString refusal(const QString &path);

// The same, told by opening the file without blocking and asking the open file what it is, so that
// a FIFO put in its place after a look at its name cannot hold the program in open(). Nothing is
// read. For a file that another library opens by its name (the book's PDF).
QString openRefusal(const QString &path);

// The path "./data/<name>" of a file that the book's settings name (pdfName, splashName,
// iconName), when it lies inside ./data/ by its canonical path (".." and symbolic links resolved,
// as for the book's links); otherwise empty, with the reason. A name of a file that is not there
// gives its path while the path stays inside, so that the caller tells it missing.
QString insideData(const QString &name, QString *reason = nullptr);

// The whole file when it is a regular file of at most maxBytes; otherwise false, with the reason.
bool readAll(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *reason = nullptr);

// The decoded picture when the file passes refusal(), is at most maxBytes long and its header
// gives a size within maxPixels on both sides; otherwise a null image, with the reason. When
// scaledTo is valid, the picture is decoded straight at that size (keeping its proportions),
// which the formats that can (JPEG) do far faster and in far less memory.
QImage readImage(const QString &path, qint64 maxBytes, const QSize &maxPixels,
                 QString *reason = nullptr, const QSize &scaledTo = QSize());

} // namespace OutsideFile
