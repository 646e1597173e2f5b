/*
 * Chooses a viewer from a file name's suffix without reading the file. Fixed lists name the video
 * and sound suffixes, and the picture list is asked from Qt once and then kept. viewerFor() and
 * suffixList() use the same lists, so the text shown to people matches the choice made.
 */
#include "media/mediaformats.h"

#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

namespace {

const QStringList &videoSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("mp4"), QStringLiteral("m4v"),
                                         QStringLiteral("webm"), QStringLiteral("ogv")};
    return suffixes;
}

const QStringList &soundSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("mp3"), QStringLiteral("wav"),
                                         QStringLiteral("ogg"), QStringLiteral("oga"),
                                         QStringLiteral("m4a")};
    return suffixes;
}

const QStringList &pictureSuffixes()
{
    // Only the formats this Qt reads; a picture format without its plugin is none of ours.
    static const QStringList suffixes = [] {
        QStringList found;
        for (const QByteArray &format : QImageReader::supportedImageFormats()) {
            const QString suffix = QString::fromLatin1(format).toLower();
            // Vector and document-like formats are no pictures to fit to the screen.
            if (suffix != QLatin1String("svg") && suffix != QLatin1String("svgz")
                && suffix != QLatin1String("pdf")) {
                found.append(suffix);
            }
        }
        return found;
    }();
    return suffixes;
}

} // namespace

namespace MediaFormats {

Viewer viewerFor(const QString &path)
{
    // The part after the last dot, in lower case: "Plan.v2.PDF" gives "pdf".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty()) {
        return Viewer::None;
    }
    if (suffix == QLatin1String("pdf")) {
        return Viewer::Document;
    }
    if (videoSuffixes().contains(suffix) || soundSuffixes().contains(suffix)) {
        return Viewer::Player;
    }
    if (pictureSuffixes().contains(suffix)) {
        return Viewer::Picture;
    }
    return Viewer::None;
}

bool isSoundOnly(const QString &path)
{
    // Video and sound share Viewer::Player, so this is what tells them apart: "ogg" is sound,
    // "ogv" is not.
    return soundSuffixes().contains(QFileInfo(path).suffix().toLower());
}

QString suffixList(Viewer viewer)
{
    switch (viewer) {
    case Viewer::Picture:
        return pictureSuffixes().join(QStringLiteral(", "));
    case Viewer::Document:
        return QStringLiteral("pdf");
    case Viewer::Player:
        return (videoSuffixes() + soundSuffixes()).join(QStringLiteral(", "));
    case Viewer::None:
        break;
    }
    return QString();
}

} // namespace MediaFormats
