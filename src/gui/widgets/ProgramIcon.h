#pragma once

#include <QIcon>

namespace kelvaro {

// The program's icon, a calendar page with a bell, in every size it is drawn at (16 to 256
// pixels), from the resources linked into the program; the application's window icon once the
// program has set it.
QIcon ProgramIcon();

} // namespace kelvaro
