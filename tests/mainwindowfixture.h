#pragma once

// The whole main window as the widget tests open it: built in the working folder (whose data/
// holds the book, if there is one), at a classroom board's size, shown and on screen.

#include "shell/mainwindow.h"

#include <QtTest>

#include <memory>

namespace MainWindowFixture {

// Builds a new main window into window and shows it; false when it never reaches the screen.
inline bool open(std::unique_ptr<MainWindow> &window)
{
    window = std::make_unique<MainWindow>();
    window->resize(1400, 800);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

} // namespace MainWindowFixture
