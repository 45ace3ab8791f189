/*
 * Brings a window to the front, restoring a minimised one and keeping a maximised one maximised.
 */
#include "OpenWindows.h"

namespace kelvaro {

void bringForward(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace kelvaro
