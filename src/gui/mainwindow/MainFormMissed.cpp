// Alarms that came while the program was off, the computer asleep or the clock moved on: found
// before the board rolls repeating dates past them, shown once in a list of their own.
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/WindowOpening.h"

namespace kelvaro {

void MainForm::collectMissedAlarms()
{
    const QDateTime now = m_clock.now();
    QList<MissedAlarm> found = missedAlarms(m_state.Messages, m_locale, m_lastAlarmCheck, now);
    // The alarm window still up over midnight rings its alarm itself: not missed.
    const int row = m_state.AlarmRow;
    if (m_state.AlarmShowing && row >= 1 && row <= ShownTable::rows) {
        const MissedAlarm ringing{
            m_state.Shown(row, ShownField::Date).toDate(m_locale),
            alarmMinute(m_state.Shown(row, ShownField::AlarmTime).toText(m_locale)),
            m_state.Shown(row, ShownField::Title).toText(m_locale)};
        found.removeOne(ringing);
    }
    m_missedAlarms += found;
    m_lastAlarmCheck = now;
    // Written at once: a program that ends without its exit sequence must not show them again.
    saveAlarmCheck();
}

void MainForm::showMissedAlarms()
{
    if (m_missedAlarms.isEmpty())
        return;
    const QList<MissedAlarm> alarms = std::exchange(m_missedAlarms, {});
    m_windows.showMissedAlarms(alarms);
}

void MainForm::saveAlarmCheck()
{
    // A file that cannot be written costs no more than seeing the same missed alarms once again
    // at the next start; the settings beside it report a folder that takes no files.
    QString ignored;
    writeLastAlarmCheck(alarmCheckFile(m_state.AppDir), m_lastAlarmCheck, &ignored);
}

} // namespace kelvaro
