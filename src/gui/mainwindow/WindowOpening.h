#pragma once

#include "store/MissedAlarms.h"

#include <QList>
#include <QString>

class QWidget;

namespace kelvaro {

class AlarmBoard;
class Editor;
class MainForm;

// How the main window opens the other windows: the program's own (OneWindowEach) when it runs,
// a fake in tests. The modal ones return when they have closed. Of the others there is at most
// one of each kind: opening one that is open already brings it forward.
class WindowOpening {
public:
    enum class CalendarFileUse { Import, Export };

    virtual ~WindowOpening() = default;

    // The filled message editor.
    virtual void showEditor(Editor& editor) = 0;
    // The file picker, in the mode whose Pick flag is set in the shared state.
    virtual void showFilePicker() = 0;
    // The alarm window of Shown row AlarmRow, over the board it rings on.
    virtual void showAlarm(AlarmBoard& board) = 0;
    // The alarms that came while the program was not looking, oldest first; added to the list
    // when it is still open.
    virtual void showMissedAlarms(const QList<MissedAlarm>& alarms) = 0;
    // The calendar file to import from or export to, asked over parent; empty when the user
    // cancels.
    virtual QString askCalendarFile(CalendarFileUse use, QWidget* parent) = 0;

    // The message list of mainWindow: its New is the main window's new-message command.
    virtual void showMessageList(MainForm& mainWindow) = 0;
    virtual void showOptions() = 0;
    // The countdown alarm, hidden or not while it counts.
    virtual void showCountdown() = 0;
    virtual void showNotes() = 0;
    virtual void showHelp() = 0;
    virtual void showAbout() = 0;
    // The calendar account and its sync.
    virtual void showSync() = 0;
};

} // namespace kelvaro
