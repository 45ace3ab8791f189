// Alarms that came while the program was off, the computer asleep or the clock moved on: found
// before the board rolls repeating dates past them, shown once in a list of their own.
#include "gui/mainwindow/AfterPostedEvents.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/WindowOpening.h"

#include <QWindow>
#include <utility>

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
    m_alarmCheckUnsaved = true;
}

void MainForm::showMissedAlarms()
{
    // Written as the list is shown: a program that ends without its exit sequence must not show
    // them again. At a start that is the board's first build, so the write does not hold up the
    // window's first appearance; and as that build now comes before the first paint, the write,
    // which waits for the disk, follows the paint (a crash in between shows the same alarms
    // once more, no worse).
    if (std::exchange(m_alarmCheckUnsaved, false)) {
        if (isVisible() && windowHandle() && !windowHandle()->isExposed())
            callAfterPostedEvents(this, [this] { saveAlarmCheck(); });
        else
            saveAlarmCheck();
    }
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
