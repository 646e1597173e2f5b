#pragma once

#include "ini/inireader.h"

#include <QList>
#include <QString>

// Reading a settings array whose "size" may not be true. A damaged or hand-edited file can claim far
// more entries than it holds (size=2000000000), and reading every claimed index would freeze the
// program, so an array is read only at the entries that are there, up to its size. A file written by
// the settings class holds every index from 1 to size, so it reads exactly as before.
namespace SettingsArray {

// Calls beginReadArray(name) and returns the indexes to visit with setArrayIndex, in ascending order.
// The caller ends the array with endArray() as usual.
QList<int> beginRead(IniReader &settings, const QString &name);

} // namespace SettingsArray
