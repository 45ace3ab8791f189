#include "gui/alarms/Simple_Alarm.h"

#include "gui/widgets/BgrColour.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "platform/DesktopNotifications.h"
#include "platform/Sound.h"
#include "store/Clock.h"
#include "store/SharedState.h"
#include "store/UserInterface.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <optional>
#include <utility>

namespace kelvaro {

namespace {

// Wider than the controls need, so that a desktop's title bar shows the whole caption beside its
// buttons; the boxes stay centred in the frame.
constexpr int Widen = 900;
// The client area, in twips.
constexpr int ClientWidth = 2655 + Widen;
constexpr int ClientHeight = 1545;
constexpr int SnoozeSeconds = 300;
constexpr int TickMs = 1000;

// The number in a box: digits with an optional sign and fraction, the fraction after a point or
// the system's decimal sign. Nothing else, so that a box of five characters cannot hold a number
// too large to count down ("9e99").
std::optional<double> numberIn(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    trimmed.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool isTypingKey(const QKeyEvent* event)
{
    // Keys that move the focus, press a button or begin an Alt shortcut are not typing.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return false;
    default:
        return true;
    }
}

} // namespace

Simple_Alarm::Simple_Alarm(SharedState& state, const Clock& clock, Sound& sound,
                           DesktopNotifications& notifications, UserInterface& ui, QWidget* parent)
    : QDialog(parent, FixedDialogFlags), m_state(state), m_clock(clock), m_sound(sound),
      m_notifications(notifications), m_ui(ui)
{
    setObjectName(QStringLiteral("Simple_Alarm"));
    setWindowTitle(QStringLiteral("Simple Alarm"));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    const Twips twips(logicalDpiY());
    setFixedSize(twips.size(ClientWidth, ClientHeight));

    Frame2 = new QGroupBox(QStringLiteral("Set Alarm"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twips.rect(90, 30, 2475 + Widen, 855));

    auto entry = [&](const QString& name, int left) {
        auto* box = new QLineEdit(QStringLiteral("00"), Frame2);
        box->setObjectName(name);
        box->setGeometry(twips.rect(left + Widen / 2, 330, 615, 375));
        box->setMaxLength(EntryLength);
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        return box;
    };
    auto label = [&](const QString& name, const QString& caption, int left) {
        auto* text = new QLabel(caption, Frame2);
        text->setObjectName(name);
        text->setGeometry(twips.rect(left + Widen / 2, 330, 480, 375));
    };
    M_Entry = entry(QStringLiteral("M_Entry"), 120);
    label(QStringLiteral("Label1"), QStringLiteral("min."), 795);
    S_Entry = entry(QStringLiteral("S_Entry"), 1320);
    label(QStringLiteral("Label2"), QStringLiteral("sec."), 1995);
    applyTextBackColor();

    Command1 = new QPushButton(QStringLiteral("&Go"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips.rect(90, 1005, 1185 + Widen / 2, 435));
    // Enter starts what the boxes hold, as the main action.
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips.rect(1380 + Widen / 2, 1005, 1185 + Widen / 2, 435));
    connect(Command1, &QPushButton::clicked, this, &Simple_Alarm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Simple_Alarm::Command2_Click);

    setTabOrder(M_Entry, S_Entry);
    setTabOrder(S_Entry, Command1);
    setTabOrder(Command1, Command2);

    S_Alarm_Timer = new QTimer(this);
    S_Alarm_Timer->setObjectName(QStringLiteral("S_Alarm_Timer"));
    S_Alarm_Timer->setTimerType(Qt::PreciseTimer);
    S_Alarm_Timer->setInterval(TickMs);
    connect(S_Alarm_Timer, &QTimer::timeout, this, &Simple_Alarm::S_Alarm_Timer_Timer);

    // A notice the user closed in the desktop's notification list leaves the window ringing.
    connect(&m_notifications, &DesktopNotifications::actionInvoked, this,
            &Simple_Alarm::noticeAnswered);

    CenterForm(this);
    M_Entry->setFocus();
}

Simple_Alarm::~Simple_Alarm()
{
    withdrawNotice();
}

void Simple_Alarm::applyTextBackColor()
{
    setTextBackground({M_Entry, S_Entry}, m_state.TextBackColor);
}

void Simple_Alarm::Command1_Click()
{
    if (m_countingDown) {
        hide();
        return;
    }
    const std::optional<double> minutes = numberIn(M_Entry->text());
    const std::optional<double> seconds = numberIn(S_Entry->text());
    if (!minutes || !seconds) {
        M_Entry->setText(QStringLiteral("0"));
        S_Entry->setText(QStringLiteral("0"));
        S_Alarm_Timer->stop();
        m_ui.messageBox(QStringLiteral("Non numeric value entered, please try again"),
                        UserInterface::Ok);
        return;
    }
    if (m_action == Action::Snooze) {
        m_secondsTotal = SnoozeSeconds;
        SetOnTop(this, false);
    } else {
        if (*minutes <= 0 && *seconds <= 0)
            return;
        // Five characters a box keep this well inside 32 bits.
        m_secondsTotal = qint32(std::round(*minutes * 60 + std::round(*seconds)));
    }
    startCountdown();
}

void Simple_Alarm::startCountdown()
{
    m_deadlineMs = m_clock.monotonicMs() + qint64(m_secondsTotal) * 1000;
    S_Alarm_Timer->start(TickMs);
    m_countingDown = true;
    setAction(Action::Hide);
    Frame2->setTitle(QStringLiteral("Time left:"));
    lockEntries(true);
}

void Simple_Alarm::Command2_Click()
{
    close();
}

void Simple_Alarm::reject()
{
    Command2_Click();
}

void Simple_Alarm::S_Alarm_Timer_Timer()
{
    const qint64 remainingMs = m_deadlineMs - m_clock.monotonicMs();
    if (remainingMs <= 0) {
        showTimeLeft(0);
        ring();
        return;
    }
    // Whole seconds rounded up: the display changes as each second of the countdown runs out,
    // and the next tick is timed for that moment, however late this one came.
    showTimeLeft((remainingMs + TickMs - 1) / TickMs);
    const int toNextSecond = int(remainingMs % TickMs);
    S_Alarm_Timer->start(toNextSecond == 0 ? TickMs : toNextSecond);
}

void Simple_Alarm::ring()
{
    SetOnTop(this, true);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    S_Alarm_Timer->stop();
    PlaySound(m_state, m_sound, m_state.AlarmSoundFile);
    setAction(Action::Snooze);
    m_countingDown = false;
    lockEntries(false);
    // What the window says now: its caption, and no time left.
    if (m_notice == 0)
        m_notice = m_notifications.notify(windowTitle(), QStringLiteral("Time left: 0 min. 0 sec."),
                                          DesktopNotifications::Buttons::SnoozeAndOk);
}

void Simple_Alarm::noticeAnswered(uint id, const QString& key)
{
    if (id == 0 || id != m_notice)
        return;
    if (key == DesktopNotifications::Snooze) {
        Command1_Click();
    } else if (key == DesktopNotifications::Ok) {
        Command2_Click();
    } else if (key == DesktopNotifications::Clicked) {
        bringForward(this);
    }
}

void Simple_Alarm::withdrawNotice()
{
    const uint notice = std::exchange(m_notice, 0);
    if (notice != 0)
        m_notifications.withdraw(notice);
}

void Simple_Alarm::showTimeLeft(qint64 seconds)
{
    M_Entry->setText(QString::number(seconds / 60));
    S_Entry->setText(QString::number(seconds % 60));
}

void Simple_Alarm::setAction(Action action)
{
    // Only the ringing window offers the snooze: any other state ends the notice.
    if (action != Action::Snooze)
        withdrawNotice();
    m_action = action;
    switch (action) {
    case Action::Go:
        Command1->setText(QStringLiteral("&Go"));
        Command2->setText(QStringLiteral("&Cancel"));
        break;
    case Action::Hide:
        Command1->setText(QStringLiteral("&Hide"));
        Command2->setText(QStringLiteral("&Stop"));
        break;
    case Action::Snooze:
        Command1->setText(QStringLiteral("&Snooze"));
        Command2->setText(QStringLiteral("E&xit"));
        break;
    }
}

void Simple_Alarm::lockEntries(bool locked)
{
    for (QLineEdit* box : {M_Entry, S_Entry}) {
        box->setReadOnly(locked);
        // The minutes left of 99999 minutes and 99999 seconds take six digits.
        box->setMaxLength(locked ? 32767 : EntryLength);
    }
}

void Simple_Alarm::closeEvent(QCloseEvent* event)
{
    // Not QDialog's: it would call reject(), which closes.
    S_Alarm_Timer->stop();
    m_countingDown = false;
    withdrawNotice();
    event->accept();
}

bool Simple_Alarm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == M_Entry || watched == S_Entry) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            // After the mouse press that gave the focus, which would place the caret instead.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress && m_action == Action::Snooze &&
                   !S_Alarm_Timer->isActive() && isTypingKey(static_cast<QKeyEvent*>(event))) {
            // The user starts typing a new countdown.
            setAction(Action::Go);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvaro
