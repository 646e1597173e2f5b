#pragma once

#include <QString>

// Whether the viewer shows a book's media file itself: a picture, sound or video link whose file
// the program has no viewer for (it then goes to whatever program the classroom computer has, or
// to none), and a picture or PDF document that the viewer would refuse (damaged, too large, locked
// with a password). Used by the checker for every media link whose file is there.
namespace MediaCheck {

// Empty when the viewer shows the file (or when a document link is meant for the desktop's
// programs); otherwise what the teacher would meet, in Turkish, for a warning.
QString problem(int kind, const QString &path);

} // namespace MediaCheck
