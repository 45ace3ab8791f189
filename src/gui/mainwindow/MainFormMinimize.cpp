// Minimizing: the window leaves the screen and the taskbar for the tray, the clock icon or both,
// as MinimizeMode says, and comes back from them.
#include "gui/mainwindow/IconClock.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/TickTimer.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace kelvaro {

namespace {

const QString NoTrayNotice = QStringLiteral(
    "This desktop has no system tray. Kelvaro is minimized to the clock icon instead.");

} // namespace

void MainForm::Form_Resize()
{
    if (windowState() & Qt::WindowMinimized) {
        const QString& mode = m_state.MinimizeMode;
        const bool toTray = mode == u"TASKBAR";
        const bool toIcon = mode == u"ICON" || mode == u"ICON AND TASKBAR";
        // Any other mode: minimized like any window, to the taskbar.
        if (!toTray && !toIcon)
            return;
        const bool trayHere =
            m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
        m_hiddenByMinimize = true;
        hide();
        // Never into a tray that is not there: the window would be out of reach.
        if (toIcon || !trayHere)
            showClockIcon();
        if (!toIcon && !trayHere)
            sayNoTray();
        return;
    }
    m_hiddenByMinimize = false;
    if (clockIconShown())
        m_iconClock->close();
    // Back from minimized: the clock shows seconds again, starting now.
    Klok->restart(1000);
}

void MainForm::restoreWindow()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    else if (m_hiddenByMinimize)
        // The window system put the hidden window back to normal by itself: still hidden, so
        // come back as from minimized.
        Form_Resize();
    show();
    raise();
    activateWindow();
}

void MainForm::showClockIcon()
{
    if (!m_iconClock)
        m_iconClock = new IconClock(m_ctx, [this] { restoreWindow(); });
    m_iconClock->show();
}

void MainForm::sayNoTray()
{
    if (m_noTraySaid)
        return;
    m_noTraySaid = true;
    // Once the window has gone: the notice stays two seconds, and minimizing should not wait.
    QTimer::singleShot(0, this, [this] { m_ui.showNotice(NoTrayNotice); });
}

} // namespace kelvaro
