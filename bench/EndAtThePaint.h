#pragma once

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace kelvaro::bench {

// Ends a start-up figure's process once its paint has reached the display server, without the
// application's teardown: the figure is of the way to the first paint. The teardown would count
// for the yardstick most of all: an empty window that drew no text has not read the font
// configuration, and Qt's font database reads all of it on the way out only to release it
// (60 to 70 ms here, more than the window's whole start-up).
[[noreturn]] inline void endAtThePaint(int result)
{
    // Every request sent is handled before the connection closes with the process.
    QGuiApplication::sync();
    std::fflush(nullptr);
    std::_Exit(result);
}

} // namespace kelvaro::bench
