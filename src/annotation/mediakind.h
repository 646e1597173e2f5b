#pragma once

// The kind of a media link; stored as "fileType" in the annotation files and picked by the link keys of
// the book file (file, image, audio, video, youtube, url in this order).
using MediaKind = int;

namespace Media {
enum : int { File = 0, Image = 1, Audio = 2, Video = 3, Youtube = 4, Url = 5, Count = 6 };
} // namespace Media
