#pragma once

#include <QString>

namespace kelvaro {

// What the alarm window changes on the board it rings over: the date line of board slot 1 to 4,
// where the alarm time shows, and the clock, which it keeps running while the clock's tick that
// opened it waits for it to close. The main window is one.
class AlarmBoard {
public:
    virtual ~AlarmBoard() = default;

    virtual QString dateCaption(int slot) const = 0;
    virtual void setDateCaption(int slot, const QString& caption) = 0;
    virtual void setClockText(const QString& text) = 0;
};

} // namespace kelvaro
