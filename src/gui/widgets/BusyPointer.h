#pragma once

#include <Qt>

namespace kelvaro {

// The busy pointer over the program's windows while a long operation runs, set only where it can
// be seen: over a window on the screen. Before the main window's first paint, or with every window
// hidden in the tray, the pointer is over none of the program's windows and nothing is set. Making
// a busy pointer reads the cursor theme's animated pictures and sends every frame to the display
// server, which cost the start-up's first board build (a few milliseconds of sorting) more than
// the build itself, for a pointer nobody could see.
//
// Returns whether the pointer was set: the same answer goes to endBusyPointer, so that only what
// was set is taken back even when a window has come up in between.
bool beginBusyPointer(Qt::CursorShape shape);
void endBusyPointer(bool wasSet);

} // namespace kelvaro
