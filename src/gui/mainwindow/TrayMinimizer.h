#pragma once

#include "store/StoreContext.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace kelvaro {

class IconClock;

// Minimizing the main window. As MinimizeMode says, the minimized window leaves the screen and
// the taskbar for the tray icon ("TASKBAR"), the clock icon on the desktop ("ICON") or both
// ("ICON AND TASKBAR"); any other mode minimizes it as any window. It comes back by a double-click
// on the tray icon (a click, in a StatusNotifierItem tray), the tray menu or the clock icon.
//
// Never into a tray that is not there: on a desktop without one the clock icon takes its place,
// and the user is told so once a run.
//
// It follows the window's state by itself; the tray icon is named "TrayIcon" for tests.
class TrayMinimizer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayMinimizer)
public:
    // window is the main window, and the minimizer's parent.
    TrayMinimizer(const StoreContext& ctx, QWidget* window);
    ~TrayMinimizer() override;

    // Adds (true) or removes (false) the tray icon.
    void IconUpdate(bool show);
    bool iconIsOn() const { return IconIsOn; }
    // The tray icon's pop-up menu; its action named "mTrayOpen" shows as the default.
    void setTrayMenu(QMenu* menu);
    QMenu* trayMenu() const;
    // Whether the desktop has a system tray; asks Qt when not set.
    void setSystemTrayAvailable(std::function<bool()> available);

    // Brings the window back from minimized, or to the front when it is up; the clock icon
    // closes.
    void restoreWindow();
    // The tray icon for the minimize mode as it is now. A window hidden in a tray that the mode
    // took away comes back by the clock icon; a clock icon on the screen keeps to ClockOnTop.
    void applyOptions();

    // Neither minimized nor hidden by minimizing.
    bool windowUp() const;
    // The clock icon while it is on the screen, else nullptr.
    IconClock* clockIcon() const;

signals:
    // Every mouse event on the tray icon by its number (0x201 to 0x206), before it is handled.
    void trayMouseEvent(int message);
    // The window's state changed to anything but minimized: it is back, or was never gone.
    void restored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Resize();
    void TrayIcon_MouseEvent(int message);
    bool trayAvailable() const;
    void showClockIcon();
    void sayNoTray();
    void offerMenuToTray();

    StoreContext m_ctx;
    QWidget* m_window;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QPointer<QMenu> m_trayMenu;
    std::function<bool()> m_trayAvailable;
    QPointer<IconClock> m_iconClock;
    bool IconIsOn = false; // the tray icon is on the tray
    // The tray is a StatusNotifierItem host: a click restores, and the host shows the menu.
    bool m_notifierTray = false;
    bool TrayBusy = false;
    // Hidden from the screen and the taskbar by minimizing: minimized, whatever the window
    // system says of a window it no longer shows.
    bool m_hiddenByMinimize = false;
    bool m_noTraySaid = false;
};

} // namespace kelvaro
