// Linked into every test: the tests lay the program out for the design screen, 1920 × 1080, so that
// they prove the design's pixel sizes, whatever the size of the offscreen platform's screen (800 ×
// 600). A test of other screens sets its own size.

#include "base/screenscale.h"

#include <QCoreApplication>
#include <QSize>

namespace {

void useDesignScreen()
{
    ScreenScale::setScreenSize(QSize(ScreenScale::DesignWidth, ScreenScale::DesignHeight));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useDesignScreen)
