#pragma once

// Qt Multimedia and its GStreamer backend report what they meet (a sound server that is not
// running, a stream they cannot decode) as plain warnings of their own, without a category, many
// per film. The log holds the program's own lines only: once a player is made, those warnings and
// the "qt.multimedia" categories go to the quiet category "boardbook.media" instead (off unless
// QT_LOGGING_RULES turns it on). The program's own lines are plain debug lines or categorised, so
// they pass. What the player fails at is said by the player pane in one line of its own.
namespace MediaNoise {

// Puts the filter in front of the message handler installed now; again after another handler took
// its place, never twice.
void keepOutOfLog();

} // namespace MediaNoise
