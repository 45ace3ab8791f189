#pragma once

#include <QIcon>

namespace kelvaro {

// The program's icon, a calendar page with a bell, in every size it is drawn at (16 to 256
// pixels), from the resources linked into the program: for the clock icon and the About box.
QIcon ProgramIcon();

// The windows' and the tray's icon: the sizes a window's frame, a task bar, a window switcher and
// a tray draw (16 to 64 pixels). A window hands every pixel of every size of its icon to the
// display server before it can be shown, and the two large sizes (320 KB of pixels) more than
// doubled the time the main window took to appear; the tray icon holds its sizes as long as the
// program runs, and a tray that asks for the icon over D-Bus is sent all of them. Desktops that
// draw the program larger (menus, software centres, large switchers) take the installed theme
// icon the desktop entry names.
QIcon WindowIcon();

} // namespace kelvaro
