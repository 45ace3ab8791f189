#pragma once

namespace kelvaro {

// Whether the desktop's tray is a StatusNotifierItem host on the session bus (KDE Plasma, GNOME
// with its AppIndicator extension, and others), which Qt's tray icon then uses instead of an X11
// tray. Such a tray knows no double-click: a click activates the icon, and the host draws the
// icon's menu itself from what the program exports.
bool statusNotifierTray();

} // namespace kelvaro
