// What the main window follows of a change of the settings (the options dialog's OK, a sound
// chosen, the clock icon moved): each window follows it by itself.
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/TickTimer.h"

#include <QSystemTrayIcon>

namespace kelvaro {

void MainForm::followSettings()
{
    // Only a timer that turns pages with a real interval takes a new delay now; a stopped one,
    // or one about to give its single tick, takes it when the board restarts it. The interval is
    // the delay it last took: the same delay again leaves the page turning where it is.
    const int applied = Show_Delay->interval();
    if (m_state.ScrollDelay != applied && Show_Delay->isActive() && applied != 0 && applied != 1)
        Show_Delay->setInterval(m_state.ScrollDelay);

    IconUpdate(m_state.MinimizeMode != u"ICON");
    // Hidden in the tray that the new mode just took away: the clock icon is the way back.
    const bool trayHere =
        m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    if (m_hiddenByMinimize && !clockIconShown() && !(IconIsOn && trayHere))
        showClockIcon();
    applyTextBackColor();
}

} // namespace kelvaro
