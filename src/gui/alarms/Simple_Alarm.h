#pragma once

#include "gui/widgets/WindowOpener.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kelvaro {

class Clock;
class DesktopNotifications;
class Sound;
class UserInterface;
struct SharedState;

// The countdown alarm, a kitchen timer: minutes and seconds, "&Go", and when the time is up the
// window comes back in front of every other, stays there and plays the default alarm sound, with
// a five-minute snooze on offer. It may be hidden while it counts; closing it ends the countdown.
//
// The time left is measured from a deadline set at "&Go" on the clock's monotonic reading, so a
// tick that comes late on a busy machine never makes the alarm late (the display counts down a
// second a tick and the tick at or after the deadline rings), and setting the time of day, by
// hand or by a time sync, neither hastens nor delays it.
//
// When it rings a notice of the desktop stands beside it, with the snooze and an OK that exits;
// its click brings the window back. The notice goes when the ringing ends: a snooze, a new
// countdown typed in, or the window closed.
//
// Controls carry the program's names as object names ("M_Entry", "S_Entry", "Command1",
// "Command2", "Frame2", "S_Alarm_Timer").
class Simple_Alarm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Simple_Alarm)
public:
    // The text boxes take TextBackColor again: the settings changed.
    void applyTextBackColor();
    // Each box holds at most this many characters: a countdown of up to 99999 minutes.
    static constexpr int EntryLength = 5;

    Simple_Alarm(SharedState& state, const Clock& clock, Sound& sound,
                 DesktopNotifications& notifications, UserInterface& ui, QWidget* parent = nullptr);
    ~Simple_Alarm() override;

    // A countdown runs, shown or hidden.
    bool countingDown() const { return m_countingDown; }

public slots:
    void Command1_Click();
    void Command2_Click();
    void S_Alarm_Timer_Timer();
    // Escape presses Command2, whatever it reads.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Action { Go, Hide, Snooze };

    void startCountdown();
    void ring();
    void showTimeLeft(qint64 seconds);
    void setAction(Action action);
    void lockEntries(bool locked);
    void noticeAnswered(uint id, const QString& key);
    void withdrawNotice();

    SharedState& m_state;
    const Clock& m_clock;
    Sound& m_sound;
    DesktopNotifications& m_notifications;
    UserInterface& m_ui;
    // The desktop's notice of the last ringing, 0 when there is none.
    uint m_notice = 0;

    qint32 m_secondsTotal = 0;
    qint64 m_deadlineMs = 0; // on the clock's monotonic reading
    bool m_countingDown = false;
    Action m_action = Action::Go;

    QGroupBox* Frame2;
    QLineEdit* M_Entry;
    QLineEdit* S_Entry;
    QPushButton* Command1;
    QPushButton* Command2;
    QTimer* S_Alarm_Timer;
};

// How the main window opens the countdown alarm from its "&Simple Alarm" button and menu entry:
// keep one opener for the life of the program and call show(). The first call makes the window;
// while it is open (also hidden while it counts) a call brings it back, countdown and all.
//
//     SimpleAlarmOpener m_simpleAlarm{m_state, m_clock, m_sound, m_notifications, m_ui};
//     m_simpleAlarm.show();
class SimpleAlarmOpener final : public WindowOpener<Simple_Alarm> {
public:
    SimpleAlarmOpener(SharedState& state, const Clock& clock, Sound& sound,
                      DesktopNotifications& notifications, UserInterface& ui)
        : WindowOpener([&state, &clock, &sound, &notifications, &ui] {
              return new Simple_Alarm(state, clock, sound, notifications, ui);
          })
    {
    }
};

} // namespace kelvaro
