#pragma once

#include <QPixmap>
#include <QString>

// An image of the compiled-in resource bundle, loaded once per process. A book page can hold hundreds
// of buttons and curtains, and loading the same icon for each one reads the resource anew (with a
// look-up of its time stamp) every time.
QPixmap resourcePixmap(const QString &path);
