#pragma once

#include <Qt>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace kelvaro {

// A dialog of fixed size with a title and a close box, no minimize or maximize box.
constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                             Qt::MSWindowsFixedSizeDialogHint;

// Keeps window above all others (on) or puts it back among them (off). Only the stacking
// changes: position, size, visibility and a running exec() of a dialog stay as they are.
void SetOnTop(QWidget* window, bool on);

// Returns after milliseconds. While more than a second remains the window system's events are
// handled; the last second is waited out without them, so nothing the user does in it runs.
void Delay(qint32 milliseconds);
// The same wait measured by tick, a rising millisecond count; lets a test run it on its own clock.
void Delay(qint32 milliseconds, const std::function<qint64()>& tick);

// Out of the taskbar or from behind other windows to the front, as the active window.
void bringForward(QWidget* window);

// Whether the window system tells a program where its windows stand and lets it place them.
// Wayland does neither: every window reports the corner, so a place read there is not stored.
bool windowPlacesKnown();

// Centres window on its screen when it is neither minimized, maximized nor full screen.
void CenterForm(QWidget* window);

// Closes every window of the program except keep (the main window closing them from its own
// close). Each window gets its close event, so one with unsaved work can still ask about it.
// False when a window refused to close (its work could not be saved): the exit should stop then.
bool UnloadAllForms(const QWidget* keep = nullptr);

} // namespace kelvaro
