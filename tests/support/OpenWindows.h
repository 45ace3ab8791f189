#pragma once

#include <QApplication>
#include <QWidget>

namespace kelvaro::test {

// The open window of type Window, or nullptr: for a test to find a window the program opened.
// A window that has been closed but not yet deleted does not count: it is hidden, waiting to go.
template <typename Window> Window* openWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace kelvaro::test
