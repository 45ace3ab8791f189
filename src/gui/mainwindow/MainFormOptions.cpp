// What the main window follows of a change of the settings (the options dialog's OK, a sound
// chosen, the clock icon moved): each window follows it by itself.
#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/TrayMinimizer.h"

namespace kelvaro {

void MainForm::followSettings()
{
    m_board->applyScrollDelay();
    m_minimizer->applyOptions();
    applyTextBackColor();
}

} // namespace kelvaro
