// What the options dialog changes on the main window.
#include "gui/mainwindow/IconClock.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/TickTimer.h"
#include "gui/settings/Options.h"
#include "gui/widgets/WindowRoutines.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace kelvaro {

void MainForm::showOptions()
{
    ShowOptions(m_ctx, *this);
}

void MainForm::applyOptions(bool scrollDelayChanged)
{
    // Only a timer that turns pages with a real interval takes the new delay now; a stopped one,
    // or one about to give its single tick, takes it when the board restarts it.
    if (scrollDelayChanged && Show_Delay->isActive() && Show_Delay->interval() != 0 &&
        Show_Delay->interval() != 1)
        Show_Delay->setInterval(m_state.ScrollDelay);

    IconUpdate(m_state.MinimizeMode != u"ICON");
    // Hidden in the tray that the new mode just took away: the clock icon is the way back.
    const bool trayHere =
        m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    if (m_hiddenByMinimize && !clockIconShown() && !(IconIsOn && trayHere))
        showClockIcon();
    // A clock icon on the screen now keeps to "Clock icon always on top" as it is now.
    if (clockIconShown())
        SetOnTop(m_iconClock, m_state.ClockOnTop);

    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->metaObject()->indexOfMethod("applyTextBackColor()") >= 0)
            QMetaObject::invokeMethod(window, "applyTextBackColor");
    }
}

} // namespace kelvaro
