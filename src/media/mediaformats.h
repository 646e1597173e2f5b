#pragma once

#include <QString>

// Which files the program shows itself, told by their name's suffix: pictures that Qt reads, PDF
// documents, and the video and sound formats that the installed GStreamer plugins play. Everything
// else (office documents and the like) goes to the desktop's programs. Shared by the link opener and
// the authors' checker, so both give the same answer.
namespace MediaFormats {

enum class Viewer { None, Picture, Document, Player };

Viewer viewerFor(const QString &path);
// A sound file: played without a picture, so it needs the computer's sound output.
bool isSoundOnly(const QString &path);
// The suffixes of one viewer, lower case and without the dot, for the README and the checker's text.
QString suffixList(Viewer viewer);

} // namespace MediaFormats
