#pragma once

#include "store/MissedAlarms.h"

#include <QWidget>

class QKeyEvent;
class QPushButton;
class QTreeWidget;

namespace kelvaro {

class DateLocale;

// The alarms that came while the program was off or the computer asleep: a read-only list of
// their date, time and title, oldest first, and OK. Not modal: it waits beside the board until
// the user has read it. Escape and Enter close it as OK does. Nothing in it changes a message.
class Missed_Alarms final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Missed_Alarms)
public:
    explicit Missed_Alarms(const DateLocale& locale, QWidget* parent = nullptr);

    // Adds alarms to the list, which stays in time order, a later batch among the earlier ones.
    void addAlarms(const QList<MissedAlarm>& alarms);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const DateLocale& m_locale;
    QTreeWidget* Alarm_List;
    QPushButton* OK_Button;
};

} // namespace kelvaro
