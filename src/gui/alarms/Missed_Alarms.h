#pragma once

#include "store/MissedAlarms.h"

#include <QWidget>

class QKeyEvent;
class QPushButton;
class QTreeWidget;

namespace kelvaro {

class DateLocale;
class DesktopNotifications;

// The alarms that came while the program was off or the computer asleep: a read-only list of
// their date, time and title, oldest first, and OK. Not modal: it waits beside the board until
// the user has read it. Escape and Enter close it as OK does. Nothing in it changes a message.
// Each batch is also told through the desktop's notifications, for a user who is in another
// program: a click there brings the list forward, and closing the list takes the notice back.
class Missed_Alarms final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Missed_Alarms)
public:
    Missed_Alarms(const DateLocale& locale, DesktopNotifications& notifications,
                  QWidget* parent = nullptr);
    ~Missed_Alarms() override;

    // Adds alarms to the list, which stays in time order, a later batch among the earlier ones.
    void addAlarms(const QList<MissedAlarm>& alarms);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const DateLocale& m_locale;
    DesktopNotifications& m_notifications;
    // The notice of the latest batch, 0 when none is up.
    uint m_notice = 0;
    QTreeWidget* Alarm_List;
    QPushButton* OK_Button;
};

} // namespace kelvaro
