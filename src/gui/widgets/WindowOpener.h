#pragma once

#include "gui/widgets/WindowRoutines.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvaro {

// Keeps a non-modal window of which the program has at most one: the first show() makes it, a
// later one brings back the window that is still open (also when hidden or minimized) instead of
// making a second. Closing the window discards it; the next show() makes a fresh one. The one way
// the program keeps a window of a kind.
template <typename Window> class WindowOpener {
public:
    explicit WindowOpener(std::function<Window*()> make) : m_make(std::move(make)) {}
    // A window still open when the program ends goes with its opener.
    ~WindowOpener() { delete m_window; }
    WindowOpener(const WindowOpener&) = delete;
    WindowOpener& operator=(const WindowOpener&) = delete;

    // Shows the window in front of the others and returns it.
    Window* show()
    {
        if (Window* open = window()) {
            bringForward(open);
            return open;
        }
        Window* made = windowOrNew();
        made->show();
        return made;
    }

    // The open window, or a new one not shown yet: for a caller that places it before it shows.
    Window* windowOrNew()
    {
        if (Window* open = window())
            return open;
        m_window = m_make();
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        return m_window;
    }

    // The open window, or null when there is none.
    Window* window() const
    {
        // A closed window is deleted only when the event loop next runs; Qt takes its
        // delete-on-close mark away as it schedules that, so such a window counts as gone.
        if (m_window && !m_window->testAttribute(Qt::WA_DeleteOnClose))
            return nullptr;
        return m_window;
    }

private:
    std::function<Window*()> m_make;
    QPointer<Window> m_window;
};

} // namespace kelvaro
