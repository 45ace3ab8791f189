// What the options dialog changes on the main window.
#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/IconClock.h"
#include "gui/mainwindow/MainForm.h"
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
    if (scrollDelayChanged)
        m_board->applyScrollDelay();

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
