// What the options dialog changes on the main window.
#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/TrayMinimizer.h"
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
    m_minimizer->applyOptions();

    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->metaObject()->indexOfMethod("applyTextBackColor()") >= 0)
            QMetaObject::invokeMethod(window, "applyTextBackColor");
    }
}

} // namespace kelvaro
