#pragma once

#include <QIcon>

namespace kelvaro {

// The program's icon, a calendar page with a bell, in every size it is drawn at (16 to 256
// pixels), from the resources linked into the program; the application's window icon once it
// holds every size.
QIcon ProgramIcon();

// The sizes a window's frame, a task bar and most window switchers draw (16 to 64 pixels): the
// windows' icon until the first page is on the screen. A window hands its icon to the display
// server with every pixel of every size before it can be shown, and the two large sizes (320 KB
// of pixels) more than doubled the time to the main window on the screen.
QIcon StartupProgramIcon();

// Gives the application's windows every size of the icon, for the desktops that draw it large:
// called once the first page is on the screen.
void completeProgramIcon();

} // namespace kelvaro
