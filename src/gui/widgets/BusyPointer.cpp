/*
 * Pushes an override cursor only while a window is exposed, and pops it only when handed true, so
 * pushes and pops on Qt's cursor stack stay paired.
 */
#include "gui/widgets/BusyPointer.h"

#include <QApplication>
#include <QWindow>
#include <algorithm>

namespace kelvaro {

namespace {

bool anyWindowOnScreen()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    // A window that is shown but fully hidden may not count.
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWindow* window) { return window->isExposed(); });
}

} // namespace

bool beginBusyPointer(Qt::CursorShape shape)
{
    if (!anyWindowOnScreen())
        return false;
    QApplication::setOverrideCursor(shape);
    return true;
}

void endBusyPointer(bool wasSet)
{
    if (wasSet)
        QApplication::restoreOverrideCursor();
}

} // namespace kelvaro
