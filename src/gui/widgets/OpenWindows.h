#pragma once

#include "gui/widgets/WindowRoutines.h"

#include <QApplication>
#include <QWidget>

namespace kelvaro {

// The open window of type Window, or nullptr. A window that has been closed but not yet deleted
// does not count: it is hidden, waiting to go.
template <typename Window> Window* openWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace kelvaro
