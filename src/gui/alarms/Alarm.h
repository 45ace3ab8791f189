#pragma once

#include "gui/alarms/AlarmBoard.h"
#include "store/StoreContext.h"
#include "store/Table.h"

#include <QDialog>

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kelvaro {

class DesktopNotifications;
class Sound;

// The window that rings a message's alarm: row AlarmRow of the display list, its title, body and
// alarm time, and the current time ticking. "OK" (or the close box) spends the alarm; "Snooze"
// moves it five minutes on. Escape does nothing here. Either way the message file is saved, so the
// alarm does not ring again, or rings at its new time, after a restart.
//
// Opened modally by the main window's clock; it writes the board's date lines and clock while it
// is up. While it is up a notice of the desktop stands beside it, whose buttons answer as the
// window's own do and whose click brings the window to the front; the window's closing takes the
// notice back.
class Alarm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Alarm)
public:
    Alarm(SharedState& state, const Clock& clock, const DateLocale& locale, Sound& sound,
          DesktopNotifications& notifications, UserInterface& ui, AlarmBoard& board,
          QWidget* parent = nullptr);
    ~Alarm() override;

    // Set by the snooze button just before it closes the window; closing tells a snooze from a
    // dismissal by it.
    bool Snoozed = false;

public slots:
    void Timer1_Timer();
    void Command2_Click();
    void Snooze_Button_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void Form_Unload();
    void noticeAnswered(uint id, const QString& key);
    void withdrawNotice();
    // Whether display row AlarmRow still holds the entry this window rings: the board may have
    // been rebuilt under the window (the clock rolls it over at midnight).
    bool rowStillShown() const;
    // Whether record i is the entry this window rings: the same title, dated on its date.
    bool isRingingRecord(int i) const;
    int recordCount() const;

    SharedState& m_state;
    const Clock& m_clock;
    const DateLocale& m_locale;
    Sound& m_sound;
    DesktopNotifications& m_notifications;
    UserInterface& m_ui;
    AlarmBoard& m_board;
    StoreContext m_ctx;
    // The row as it was when the window opened.
    ShownTable::Row m_row;
    QDate m_date;
    QString m_dateText;
    QString m_title;
    bool m_shown = false;
    bool m_unloaded = false;
    // The desktop's notice, 0 when there is none.
    uint m_notice = 0;

    QLineEdit* Alarm_Time_Text = nullptr;
    QLineEdit* This_Time = nullptr;
    QLineEdit* Alarm_Title = nullptr;
    QPlainTextEdit* Alarm_Message = nullptr;
    QPushButton* Snooze_Button = nullptr;
    QPushButton* Command2 = nullptr;
    QTimer* Timer1 = nullptr;
    // The time both clocks were last given: the timer's other looks change nothing.
    QString m_clockText;
};

} // namespace kelvaro
