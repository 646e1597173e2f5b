#pragma once

#include <QPixmap>
#include <QString>

// An image of the compiled-in resource bundle, loaded once per process. A book page can hold hundreds
// of buttons and curtains, and loading the same icon for each one reads the resource anew (with a
// look-up of its time stamp) every time.
QPixmap resourcePixmap(const QString &path);

// The same image at its size on the program's screen: its pixel size is its design size, scaled by
// the screen's scale. Scaled up, it is made from the bundle's large picture of the same name without
// the size suffix ("file_24.png" from "file.png") where there is one, so it stays sharp on a 4K
// board. Loaded once per process and size.
QPixmap screenPixmap(const QString &path);
