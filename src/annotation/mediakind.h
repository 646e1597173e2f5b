#pragma once

#include <QString>

// The kind of a media link; stored as "fileType" in the annotation files and picked by the link keys of
// the book file (file, image, audio, video, youtube, url in this order).
using MediaKind = int;

namespace Media {
enum : int { File = 0, Image = 1, Audio = 2, Video = 3, Youtube = 4, Url = 5, Count = 6 };

// The resource path of a kind's icon in one of its sizes (24 for the book's media buttons, 32 for
// the teacher's links), or an empty string for an unknown kind.
inline QString iconPath(int kind, int size)
{
    static const char *const names[Count] = {"file", "image", "audio", "video", "youtube", "url"};
    if (kind < 0 || kind >= Count) {
        return QString();
    }
    return QStringLiteral(":/images/%1_%2.png").arg(QLatin1String(names[kind])).arg(size);
}
} // namespace Media
