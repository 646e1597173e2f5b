/*
 * Decides whether a link may be opened and where it goes. open() first asks mayOpen(), then checks
 * that a local file can be read, and then chooses between the built-in viewer and DesktopOpener. A
 * rule refusal is logged by mayOpen() and shown by open(), while later failures found here go
 * through fail(), which does both.
 */
#include "media/linkopener.h"

#include "base/outsidefile.h"
#include "media/desktopopener.h"
#include "media/mediaformats.h"
#include "media/mediaviewer.h"
#include "tools/notelabel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

// LinkOpener is no QObject, so the translation context is named by hand.
QString tr(const char *text)
{
    return QCoreApplication::translate("LinkOpener", text);
}

// A folder of the book by its resolved path (its cleaned path while it does not exist, since a
// missing folder cannot hide behind a link).
QString bookFolder(const char *name)
{
    const QFileInfo folder(QDir::current().absoluteFilePath(QLatin1String(name)));
    return folder.exists() ? folder.canonicalFilePath()
                           : QDir::cleanPath(folder.absoluteFilePath());
}

const char *sourceName(LinkOpener::Source source)
{
    return source == LinkOpener::Source::Book ? "book link" : "teacher's link";
}

void say(QString *note, const QString &text)
{
    if (note) {
        *note = text;
    }
}

} // namespace

bool LinkOpener::mayOpen(const QUrl &url, Source source, QString *note)
{
    const QString kind = QLatin1String(sourceName(source));
    if (url.isLocalFile()) {
        const QFileInfo target(url.toLocalFile());
        // Links and ".." are resolved before the comparison: in a book at /book,
        // ./data/../notes.txt becomes /book/notes.txt and is refused.
        const QString path = target.exists() ? target.canonicalFilePath()
                                             : QDir::cleanPath(target.absoluteFilePath());
        for (const char *folder : {"data", "user"}) {
            // The added slash keeps out neighbours with the same beginning: /book/data2/a.pdf does
            // not start with /book/data/.
            if (path.startsWith(bookFolder(folder) + QLatin1Char('/'))) {
                return true;
            }
        }
        qDebug().noquote() << QStringLiteral("Refused a %1 outside ./data/ and ./user/: ").arg(kind)
                                  + url.toLocalFile();
        say(note, tr("“%1” açılmadı: dosya kitabın klasörlerinin dışında.")
                      .arg(target.fileName()));
        return false;
    }
    if (!url.isValid() || url.isEmpty()) {
        // An address that does not parse keeps its text only in the error string.
        qDebug().noquote() << QStringLiteral("Refused a %1 that is no valid address: ").arg(kind)
                                  + (url.isEmpty() ? QStringLiteral("(empty)") : url.errorString());
        say(note, tr("Bağlantı açılmadı: adres okunamıyor."));
        return false;
    }
    // An address without a scheme, such as "page.html", arrives here with an empty one and is
    // refused below.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return true;
    }
    qDebug().noquote() << QStringLiteral("Refused a %1 with the scheme \"%2\": ").arg(kind, scheme)
                              + url.toDisplayString();
    say(note, tr("Bağlantı açılmadı: yalnızca http ve https adresleri açılır."));
    return false;
}

bool LinkOpener::open(const QUrl &url, Source source, QWidget *over)
{
    QString note;
    if (!mayOpen(url, source, &note)) {
        // mayOpen() wrote the log line.
        if (over) {
            NoteLabel::showOver(over, note);
        }
        return false;
    }
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        // mayOpen() judges the location and accepts missing files, so the file itself is checked
        // here, before a viewer or the desktop gets it.
        const QString refused = OutsideFile::refusal(path);
        if (!refused.isEmpty()) {
            fail(over, tr("Açılamadı: %1").arg(refused),
                 QStringLiteral("Could not open the linked file %1: no readable regular file")
                     .arg(QFileInfo(path).fileName()));
            return false;
        }
        if (MediaFormats::viewerFor(path) != MediaFormats::Viewer::None) {
            // A link pressed on an item outside any view still shows in the window in front.
            QWidget *host = over ? over : QApplication::activeWindow();
            if (!host) {
                // The note may be empty: with no active window, fail() has nowhere to show it and
                // just logs.
                fail(nullptr, QString(),
                     QStringLiteral("Could not show %1: no window to show it in")
                         .arg(QFileInfo(path).fileName()));
                return false;
            }
            return MediaViewer::open(path, host) != nullptr;
        }
    }
    // Reached by web addresses and by files without a viewer. True means the link was handed over;
    // a program that fails later is reported by DesktopOpener.
    return DesktopOpener::open(url, over);
}

// The log line is written first, so it is kept even when there is neither a given widget nor an
// active window to carry the note.
void LinkOpener::fail(QWidget *over, const QString &note, const QString &logLine)
{
    qDebug().noquote() << logLine;
    QWidget *target = over;
    if (!target) {
        target = QApplication::activeWindow();
    }
    if (target) {
        NoteLabel::showOver(target, note);
    }
}
