#pragma once

#include <QString>
#include <thread>

namespace kelvaro {

// Asks the session bus, on a thread of its own while the program starts, whether a global menu
// bar service is there. Qt asks the same when the main window's menu bar is made: on the main
// thread, connecting to the bus first and waiting for the answer, a few milliseconds before the
// window can be shown. Asked here, the connection is made beside the start-up and later users of
// the bus (Qt's accessibility, the tray, the notices) find it made. Like the font reader it reads
// the environment (the bus address), so it is started only once the environment stays as it is.
class GlobalMenuCheck {
public:
    // Asks on the desktop platforms (X11, Wayland), whose themes ask too; elsewhere (offscreen)
    // nothing touches the bus.
    explicit GlobalMenuCheck(const QString& platform);
    ~GlobalMenuCheck();
    GlobalMenuCheck(const GlobalMenuCheck&) = delete;
    GlobalMenuCheck& operator=(const GlobalMenuCheck&) = delete;

    // Waits for the answer. Without a global menu service the menu bar stays in the window, as Qt
    // would keep it, and Qt is told so before the menu bar is made, so that it does not ask again.
    void keepMenuBarsInWindowsWithoutService();

private:
    std::thread m_asker;
    bool m_serviceFound = false;
};

} // namespace kelvaro
