#include "gui/alarms/Alarm.h"

#include "gui/widgets/BgrColour.h"
#include "gui/widgets/ClockBox.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "platform/DesktopNotifications.h"
#include "platform/Sound.h"
#include "store/MessageFile.h"
#include "store/PathRoutines.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace kelvaro {

namespace {

constexpr int ClientWidth = 4215;
constexpr int ClientHeight = 4320;
constexpr int BoardSlots = 4;
constexpr int SnoozeSeconds = 5 * 60;
// How long after a new second the clocks' timer looks: a timer may fire a little early.
constexpr int SecondMargin = 5;

// An alarm time as a row or record holds it ("9:05", "09:05"), written "hh:mm"; a text that is no
// time stays as it is.
QString hhmm(const QString& text)
{
    for (const QString& format : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")}) {
        const QTime t = QTime::fromString(text.trimmed(), format);
        if (t.isValid())
            return t.toString(QStringLiteral("hh:mm"));
    }
    return text;
}

// The spelling of the alarm time that a date line shows: "hh:mm", which a snooze writes, or the
// row's own text, which the page tick writes. Empty when the line shows neither.
QString shownTime(const QString& caption, const QString& rowTime)
{
    for (const QString& time : {hhmm(rowTime), rowTime}) {
        if (!time.isEmpty() && caption.contains(time))
            return time;
    }
    return {};
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    return placed<QGroupBox>(parent, name, place, caption);
}

template <typename Box = QLineEdit>
QLineEdit* boldBox(QWidget* parent, const QString& name, const QRect& place)
{
    auto* box = placed<Box>(parent, name, place);
    box->setReadOnly(true);
    QFont bold = box->font();
    bold.setPointSize(12);
    bold.setBold(true);
    box->setFont(bold);
    return box;
}

} // namespace

Alarm::Alarm(SharedState& state, const Clock& clock, const DateLocale& locale, Sound& sound,
             DesktopNotifications& notifications, UserInterface& ui, AlarmBoard& board,
             QWidget* parent)
    : QDialog(parent), m_state(state), m_clock(clock), m_locale(locale), m_sound(sound),
      m_notifications(notifications), m_ui(ui), m_board(board), m_ctx{state, clock, locale, ui}
{
    setObjectName(QStringLiteral("Alarm"));
    setWindowTitle(QStringLiteral("Alarm!"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    buildControls();

    if (m_state.AlarmRow >= 1 && m_state.AlarmRow <= ShownTable::rows)
        m_row = m_state.Shown.row(m_state.AlarmRow);
    else
        m_row.fill(QString());
    const Value& date = m_row[ShownField::Date - 1];
    m_date = date.isBlank() ? QDate() : date.toDate(m_locale);
    m_dateText = m_date.isValid() ? date.toText(m_locale) : QString();
    m_title = m_row[ShownField::Title - 1].toText(m_locale);

    Snoozed = false;
    const QColor back = colourFromBgr(m_state.TextBackColor);
    for (QWidget* box :
         std::initializer_list<QWidget*>{Alarm_Time_Text, This_Time, Alarm_Title, Alarm_Message}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, back);
        box->setPalette(p);
    }
    CenterForm(this);
    SetOnTop(this, true);

    Alarm_Title->setText(m_title);
    Alarm_Message->setPlainText(m_row[ShownField::Body - 1].toText(m_locale));
    Alarm_Time_Text->setText(m_row[ShownField::AlarmTime - 1].toText(m_locale));
    This_Time->setText(clockText(m_clock.now().time()));

    // Once: the sound is neither repeated nor stopped when the window closes.
    PlaySound(m_state, m_sound, m_row[ShownField::AlarmSound - 1].toText(m_locale));

    Timer1->start();

    // A notice the user closed in the desktop's notification list leaves the window as it is;
    // it answers nothing more, and withdrawing it asks nothing of the service.
    connect(&m_notifications, &DesktopNotifications::actionInvoked, this, &Alarm::noticeAnswered);
}

Alarm::~Alarm()
{
    // Destroyed while up without being closed (the program ending): later alarms must still ring.
    if (m_shown && !m_unloaded)
        m_state.AlarmShowing = false;
    withdrawNotice();
}

void Alarm::buildControls()
{
    const Twips twips(logicalDpiY());
    setFixedSize(twips.size(ClientWidth, ClientHeight));

    QGroupBox* alarmFrame = frame(this, QStringLiteral("AlarmTimeFrame"),
                                  QStringLiteral("Alarm time"), twips.rect(120, 120, 1935, 795));
    Alarm_Time_Text =
        boldBox(alarmFrame, QStringLiteral("Alarm_Time_Text"), twips.rect(120, 300, 1695, 390));
    QGroupBox* nowFrame = frame(this, QStringLiteral("CurrentTimeFrame"),
                                QStringLiteral("Current time"), twips.rect(2160, 120, 1935, 795));
    // The time changes every second: its box repaints itself alone.
    This_Time =
        boldBox<ClockBox>(nowFrame, QStringLiteral("This_Time"), twips.rect(120, 300, 1695, 390));
    for (QLineEdit* box : {Alarm_Time_Text, This_Time})
        box->setAlignment(Qt::AlignCenter);

    QGroupBox* messageFrame = frame(this, QStringLiteral("MessageFrame"), QStringLiteral("Message"),
                                    twips.rect(120, 1020, 3975, 2490));
    Alarm_Title =
        boldBox(messageFrame, QStringLiteral("Alarm_Title"), twips.rect(120, 300, 3735, 450));
    Alarm_Message = new QPlainTextEdit(messageFrame);
    Alarm_Message->setObjectName(QStringLiteral("Alarm_Message"));
    Alarm_Message->setGeometry(twips.rect(120, 840, 3735, 1530));
    Alarm_Message->setReadOnly(true);
    Alarm_Message->setTabChangesFocus(true);

    Snooze_Button = new QPushButton(QStringLiteral("&Snooze (5 minutes)"), this);
    Snooze_Button->setObjectName(QStringLiteral("Snooze_Button"));
    Snooze_Button->setGeometry(twips.rect(120, 3630, 2775, 555));
    Command2 = new QPushButton(QStringLiteral("&OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips.rect(3015, 3630, 1080, 555));
    for (QPushButton* button : {Snooze_Button, Command2})
        button->installEventFilter(this);
    connect(Snooze_Button, &QPushButton::clicked, this, &Alarm::Snooze_Button_Click);
    connect(Command2, &QPushButton::clicked, this, &Alarm::Command2_Click);

    setTabOrder(Snooze_Button, Command2);
    setTabOrder(Command2, Alarm_Time_Text);
    setTabOrder(Alarm_Time_Text, This_Time);
    setTabOrder(This_Time, Alarm_Title);
    setTabOrder(Alarm_Title, Alarm_Message);
    Snooze_Button->setFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The first look within a tenth of a second of opening; from then on at each new second.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Alarm::Timer1_Timer);
}

void Alarm::showEvent(QShowEvent* event)
{
    // Up from the moment it shows, not only once the window manager activates it: the main
    // window's clock keeps ticking under a modal window, and must neither open a second alarm nor
    // play the today sound meanwhile.
    m_state.AlarmShowing = true;
    m_shown = true;
    QDialog::showEvent(event);
    if (m_notice == 0 && !m_unloaded) {
        const QString time = hhmm(Alarm_Time_Text->text());
        const QString body = Alarm_Message->toPlainText();
        m_notice = m_notifications.notify(m_title, body.isEmpty() ? time : time + u'\n' + body,
                                          DesktopNotifications::Buttons::SnoozeAndOk);
    }
}

void Alarm::noticeAnswered(uint id, const QString& key)
{
    if (id == 0 || id != m_notice || m_unloaded)
        return;
    if (key == DesktopNotifications::Snooze) {
        Snooze_Button_Click();
    } else if (key == DesktopNotifications::Ok) {
        Command2_Click();
    } else if (key == DesktopNotifications::Clicked) {
        bringForward(this);
    }
}

void Alarm::withdrawNotice()
{
    const uint notice = std::exchange(m_notice, 0);
    if (notice != 0)
        m_notifications.withdraw(notice);
}

bool Alarm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        if (auto* button = qobject_cast<QPushButton*>(watched))
            button->setFocus(Qt::MouseFocusReason);
    }
    return QDialog::eventFilter(watched, event);
}

void Alarm::keyPressEvent(QKeyEvent* event)
{
    // Closing the window spends the alarm, and the window comes up over whatever the user is
    // typing in: one stray Escape must not be the end of it. There is no cancel button to press.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Alarm::Timer1_Timer()
{
    const QTime now = m_clock.now().time();
    // Woken just after the next second begins, rather than ten times a second: the window may
    // stay open for hours. A tick that came early finds the same second and changes nothing.
    Timer1->setInterval(1000 - now.msec() + SecondMargin);
    const QString time = clockText(now);
    if (time == m_clockText)
        return;
    m_clockText = time;
    This_Time->setText(time);
    // The main window's clock tick that opened this window waits for it to close; its clock
    // shows the time on meanwhile.
    m_board.setClockText(time);
}

void Alarm::Command2_Click()
{
    Snoozed = false;
    accept();
}

void Alarm::Snooze_Button_Click()
{
    const QString next =
        m_clock.now().addSecs(SnoozeSeconds).time().toString(QStringLiteral("hh:mm"));
    const QString rowTime = m_row[ShownField::AlarmTime - 1].toText(m_locale);
    // As texts "hh:mm" compare as times do; five minutes past a late alarm is early tomorrow.
    if (next > hhmm(rowTime)) {
        for (int slot = 1; slot <= BoardSlots && !m_dateText.isEmpty(); ++slot) {
            QString caption = m_board.dateCaption(slot);
            const QString old =
                caption.contains(m_dateText) ? shownTime(caption, rowTime) : QString();
            if (old.isEmpty())
                continue;
            caption.replace(caption.indexOf(old), old.size(), next);
            m_board.setDateCaption(slot, caption);
            break;
        }
        for (int i = 1; i <= recordCount(); ++i) {
            if (isRingingRecord(i)) {
                m_state.Messages(i, Field::AlarmTime) = next;
                saveMessageChange(m_ctx, MessageChange::alarmTime(m_date, m_title, next, true));
                break;
            }
        }
        if (rowStillShown()) {
            m_state.Shown(m_state.AlarmRow, ShownField::AlarmTime) =
                QTime::fromString(next, QStringLiteral("hh:mm")).toString(QStringLiteral("H:mm"));
        }
    } else {
        m_sound.beep();
        m_ui.messageBox(QStringLiteral("Cannot delay because of date change at twelve 'o clock. "
                                       "Please edit message date manually."),
                        UserInterface::Ok | UserInterface::Exclamation);
    }
    Snoozed = true;
    accept();
}

void Alarm::done(int result)
{
    // Every way out comes here once: the buttons and the close box.
    if (!m_unloaded) {
        m_unloaded = true;
        withdrawNotice();
        Form_Unload();
    }
    QDialog::done(result);
}

void Alarm::Form_Unload()
{
    if (!Snoozed) {
        const QString rowTime = m_row[ShownField::AlarmTime - 1].toText(m_locale);
        for (int slot = 1; slot <= BoardSlots && !m_dateText.isEmpty(); ++slot) {
            const QString caption = m_board.dateCaption(slot);
            const QString time =
                caption.contains(m_dateText) ? shownTime(caption, rowTime) : QString();
            if (!time.isEmpty())
                m_board.setDateCaption(
                    slot, RemoveText(caption, QStringLiteral("/ ") + time + QStringLiteral(" h ")));
        }
        bool cleared = false;
        for (int i = 1; i <= recordCount(); ++i) {
            if (!isRingingRecord(i))
                continue;
            cleared = cleared || !m_state.Messages(i, Field::AlarmTime).isBlank();
            m_state.Messages(i, Field::AlarmTime) = QString();
        }
        if (rowStillShown())
            m_state.Shown(m_state.AlarmRow, ShownField::AlarmTime) = QString();
        if (cleared)
            saveMessageChange(m_ctx, MessageChange::alarmTime(m_date, m_title, QString(), false));
    }
    m_state.AlarmShowing = false;
}

int Alarm::recordCount() const
{
    return std::min<int>(m_state.MessageCount, MessageTable::rows);
}

bool Alarm::isRingingRecord(int i) const
{
    // Dates compare as dates: as texts a short date such as 1/1/2026 also occurs in 11/1/2026.
    return m_date.isValid() && m_state.Messages(i, Field::Date).toDate(m_locale) == m_date &&
           m_state.Messages(i, Field::Title).toText(m_locale) == m_title;
}

bool Alarm::rowStillShown() const
{
    if (m_state.AlarmRow < 1 || m_state.AlarmRow > ShownTable::rows)
        return false;
    const ShownTable::Row& row = m_state.Shown.row(m_state.AlarmRow);
    return m_date.isValid() && row[ShownField::Date - 1].toDate(m_locale) == m_date &&
           row[ShownField::Title - 1].toText(m_locale) == m_title;
}

} // namespace kelvaro
