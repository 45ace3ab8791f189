// The clock and the timers around it: time and date, midnight, the minimized rate, alarms,
// the deferred rebuild, auto-minimize and what activation does.
#include "gui/mainwindow/AfterPostedEvents.h"
#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/ClockIconText.h"
#include "gui/mainwindow/IconClock.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/SyncSchedule.h"
#include "gui/mainwindow/TickTimer.h"
#include "gui/mainwindow/TrayMinimizer.h"
#include "gui/mainwindow/WindowOpening.h"
#include "gui/widgets/ClockBox.h"
#include "store/MissedAlarms.h"

#include <QLineEdit>
#include <QTimer>
#include <QWindow>

namespace kelvaro {

namespace {

constexpr int EverySecond = 1000;
constexpr int EveryMinute = 60000;
// How long after the minute begins the once-a-minute tick comes.
constexpr int MinuteMargin = 100;

} // namespace

void MainForm::Klok_Timer()
{
    const QDateTime now = m_clock.now();
    The_Time->setText(clockText(now.time()));

    const QString today = m_locale.shortDate(now.date());
    // Dates are held as text in the system's format of the program's start. Should that format
    // change while the program runs (where the system lets a running program see it), what the
    // program reads from the system no longer matches what it holds: it ends before they meet.
    if (m_systemDateFormat() != m_startDateFormat) {
        endForChangedDateFormat();
        return;
    }
    // Read only when it is not today's text: that is nearly always there, and the tick comes
    // every second.
    const QString datumText = Datum_Box->text();
    // A date that reads only leniently was written in another format; text that is no date at
    // all is left alone.
    if (datumText != today && !rollOverTo(today) && m_locale.parseTypedDate(datumText).isValid()) {
        endForChangedDateFormat();
        return;
    }

    if (IconClock* icon = m_minimizer->clockIcon()) {
        // A once-a-minute tick that drifted off the minute: tick every second until the next
        // minute boundary brings the slow rate back.
        if (Klok->interval() > EverySecond && now.time().second() != 0)
            Klok->restart(EverySecond);
        icon->setTexts(iconTimeText(now.time(), icon->timeText(), Klok->interval() == EverySecond),
                       iconDateText(now.date(), m_locale));
    }

    // Once a minute, a little after the minute begins: a tick that came late in the second would
    // let a later one slip past the minute, and the clock would fall back to every second.
    if (!isNormalState() && now.time().second() == 0 && Klok->interval() != EveryMinute)
        Klok->setInterval(EveryMinute, EveryMinute - now.time().msec() + MinuteMargin);

    if (m_state.AlarmToday && !m_state.AlarmShowing)
        checkAlarms(now);
}

void MainForm::endForChangedDateFormat()
{
    m_state.SaveBlocked = true;
    m_ui.messageBox(QStringLiteral("Attention! Dateformat or date changed unexpectedly. Cannot "
                                   "adjust without exiting first. Kelvaro will be closed to avoid "
                                   "possible loss of data or of data integrity."),
                    UserInterface::Ok | UserInterface::Exclamation);
    m_endProcess();
}

bool MainForm::rollOverTo(const QString& today)
{
    // A date written in this format reads back as the same text, whichever day it names.
    const QString datumText = Datum_Box->text();
    const QDate shown = m_locale.parseShortDate(datumText);
    if (datumText == today || !shown.isValid() || m_locale.shortDate(shown) != datumText)
        return false;
    Datum_Box->setText(today);
    m_state.AutoClose = false;
    // Before the board rolls repeating dates past the alarms the program slept through.
    collectMissedAlarms();
    UpdateBoard();
    showMissedAlarms();
    // A new day after a resume or a jump of the clock: the calendar may have moved on too.
    if (m_syncSchedule)
        m_syncSchedule->resumed();
    return true;
}

void MainForm::setSystemDateFormat(std::function<QString()> systemDateFormat)
{
    m_systemDateFormat = std::move(systemDateFormat);
    m_startDateFormat = m_systemDateFormat();
}

void MainForm::checkAlarms(const QDateTime& now)
{
    const QTime minute(now.time().hour(), now.time().minute());
    for (int i = 1; i <= m_state.ShownCount && i <= ShownTable::rows; ++i) {
        if (m_state.Shown(i, ShownField::Date).isBlank())
            break;
        const Value& alarm = m_state.Shown(i, ShownField::AlarmTime);
        if (alarm.isBlank())
            continue;
        const QTime due = m_alarmMinutes(alarm.toText(m_locale));
        if (due.isValid() && minute >= due) {
            m_state.AlarmRow = static_cast<quint8>(i);
            m_windows.showAlarm(*this);
            return;
        }
    }
}

void MainForm::Update_Delay_Timer()
{
    UpdateBoard();
    Update_Delay->stop();
    // The alarms missed before the start come once the board is up, and the first sync then.
    showMissedAlarms();
    if (m_trayIconDue) {
        m_trayIconDue = false;
        // The first page is filled at the page timer's first tick, which comes only after the
        // loop has waited once, or below for a window not yet painted: the tray icon waits for
        // that page, not just for the rebuild.
        connect(m_board, &Board::pageFilled, this, &MainForm::trayIconOnceIdle,
                Qt::SingleShotConnection);
    }
    if (m_syncSchedule)
        m_syncSchedule->start();
    // At the start the window is shown but not yet painted: its first page is filled now, so that
    // the first paint shows it. Filled at the page timer's first tick, which comes once the loop
    // is idle, after that paint, the page was painted twice, and the start-up's first page came
    // a whole window's paint later.
    if (isVisible() && windowHandle() && !windowHandle()->isExposed())
        m_board->fillPageNow();
}

void MainForm::trayIconOnceIdle()
{
    // After the page just filled has been painted.
    callAfterPostedEvents(this, [this] {
        // The mode as it is then, should the options have changed it meanwhile.
        if (m_state.MinimizeMode != u"ICON")
            IconUpdate(true);
    });
}

void MainForm::Auto_Close_Timer_Timer()
{
    if (m_state.AutoClose)
        setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
    Auto_Close_Timer->stop();
}

void MainForm::Form_Activate()
{
    applyTextBackColor();
    // Activated after a resume before the clock has ticked: the board moves on to the new day as
    // at the clock's tick, rather than the date box taking today and keeping the tick from
    // noticing.
    const QString today = m_locale.shortDate(m_clock.today());
    if (!rollOverTo(today))
        Datum_Box->setText(today);
    FormActive = true;
    if (m_state.MessagesChanged)
        Update_Delay->start();
}

void MainForm::Form_Deactivate()
{
    FormActive = false;
}

} // namespace kelvaro
