#pragma once

#include "gui/mainwindow/WindowOpening.h"

#include <QStringList>
#include <functional>

namespace kelvaro::test {

// Opens no window: records every one the main window asks for, in order, and plays the user's
// part in the modal ones, so that no test meets a window it did not make itself.
class FakeWindowOpening final : public WindowOpening {
public:
    void showEditor(Editor& filled) override
    {
        asked(QStringLiteral("editor"));
        if (editor)
            editor(filled);
    }
    void showFilePicker() override
    {
        asked(QStringLiteral("picker"));
        if (filePicker)
            filePicker();
    }
    void showAlarm(AlarmBoard& board) override
    {
        asked(QStringLiteral("alarm"));
        if (alarm)
            alarm(board);
    }
    void showMissedAlarms(const QList<MissedAlarm>& alarms) override
    {
        missedAlarms << alarms;
        asked(QStringLiteral("missed alarms"));
    }
    QString askCalendarFile(CalendarFileUse use, QWidget*) override
    {
        asked(QStringLiteral("calendar file"));
        return calendarFile ? calendarFile(use) : QString();
    }
    void showMessageList(MainForm&) override { asked(QStringLiteral("list")); }
    void showOptions() override { asked(QStringLiteral("options")); }
    void showCountdown() override { asked(QStringLiteral("countdown")); }
    void showNotes() override { asked(QStringLiteral("notes")); }
    void showHelp() override { asked(QStringLiteral("help")); }
    void showAbout() override { asked(QStringLiteral("about")); }
    void showSync() override { asked(QStringLiteral("sync")); }

    // The windows asked for, by kind: "editor", "picker", "alarm", "missed alarms",
    // "calendar file", "list", "options", "countdown", "notes", "help", "about", "sync".
    QStringList opened;
    // Each batch of missed alarms the window was asked to show, in order.
    QList<QList<MissedAlarm>> missedAlarms;
    // Runs as each window is asked for, before the user's part: what a test looks at then.
    std::function<void(const QString& kind)> whenAsked;

    // What the user does in the editor, the file picker and the alarm window, and the calendar
    // file the user names (none: cancelled).
    std::function<void(Editor&)> editor;
    std::function<void()> filePicker;
    std::function<void(AlarmBoard&)> alarm;
    std::function<QString(CalendarFileUse)> calendarFile;

private:
    void asked(const QString& kind)
    {
        opened << kind;
        if (whenAsked)
            whenAsked(kind);
    }
};

} // namespace kelvaro::test
