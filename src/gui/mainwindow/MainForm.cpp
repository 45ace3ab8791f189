#include "gui/mainwindow/MainForm.h"

#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/TickTimer.h"
#include "gui/mainwindow/TrayMinimizer.h"
#include "gui/widgets/BgrColour.h"
#include "gui/widgets/ClockBox.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Twips.h"
#include "platform/FileWatch.h"
#include "store/StoreEvents.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

namespace kelvaro {

namespace {

// The client area, in twips; a menu bar goes above it and does not take from it.
constexpr int ClientWidth = 9570;
constexpr int ClientHeight = 6105;
const QColor WindowGrey(192, 192, 192);

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    return placed<QGroupBox>(parent, name, place, caption);
}

template <typename Box = QLineEdit>
QLineEdit* textBox(QWidget* parent, const QString& name, const QRect& place)
{
    auto* box = placed<Box>(parent, name, place);
    box->setReadOnly(true);
    return box;
}

// A caption as the button shows it: "&&" is an ampersand, a single "&" marks the access key.
QString shownCaption(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// Breaks a caption into lines at its spaces so that each line fits width; a push button does not
// wrap by itself, and the command buttons are narrower than most of their captions.
QString wrapCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& word : caption.split(u' ')) {
        if (!lines.isEmpty() &&
            metrics.horizontalAdvance(shownCaption(lines.last() + u' ' + word)) <= width)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    return lines.join(u'\n');
}

} // namespace

MainForm::MainForm(const StoreContext& ctx, Sound& sound, WindowOpening& windows,
                   CalendarService& calendars, QWidget* parent)
    : QMainWindow(parent), m_state(ctx.state), m_clock(ctx.clock), m_locale(ctx.locale),
      m_sound(sound), m_ui(ctx.ui), m_ctx(ctx), m_windows(windows), m_calendars(calendars),
      // Ending at once means nothing else runs: no close handling, no saving, no destructors.
      m_endProcess([] { std::_Exit(EXIT_SUCCESS); }),
      m_systemDateFormat([] { return QLocale::system().dateFormat(QLocale::ShortFormat); }),
      m_startDateFormat(m_systemDateFormat())
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kelvaro v1.0 Beta"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, WindowGrey);
    grey.setColor(QPalette::Button, WindowGrey);
    setPalette(grey);
    setAutoFillBackground(true);

    const Twips twips(logicalDpiY());
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(twips.size(ClientWidth, ClientHeight));
    setCentralWidget(client);
    // The window follows its client area, menu bar included, and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_minimizer = new TrayMinimizer(m_ctx, this);
    buildMenus();
    buildTrayMenu();
    buildLeftColumn(client, twips);
    m_board = new Board(m_ctx, m_sound, client);
    m_board->setWindowUp([this] { return isNormalState(); });
    connect(m_board, &Board::messageDoubleClicked, this, &MainForm::Message_DblClick);
    connect(m_board, &Board::scrollEnded, this, [this] {
        if (m_state.AutoClose && isEnabled())
            Auto_Close_Timer->start();
    });
    // The board's buttons too: focus follows the mouse over every button (eventFilter).
    for (QPushButton* button : client->findChildren<QPushButton*>())
        button->installEventFilter(this);
    applyTextBackColor();

    Klok = new TickTimer(this);
    Klok->setObjectName(QStringLiteral("Klok"));
    connect(Klok, &TickTimer::tick, this, &MainForm::Klok_Timer);
    // Back from minimized: the clock shows seconds again, starting now.
    connect(m_minimizer, &TrayMinimizer::restored, this, [this] { Klok->restart(1000); });
    Update_Delay = new QTimer(this);
    Update_Delay->setObjectName(QStringLiteral("Update_Delay"));
    Update_Delay->setSingleShot(true);
    Update_Delay->setInterval(1);
    connect(Update_Delay, &QTimer::timeout, this, &MainForm::Update_Delay_Timer);
    Auto_Close_Timer = new QTimer(this);
    Auto_Close_Timer->setObjectName(QStringLiteral("Auto_Close_Timer"));
    Auto_Close_Timer->setSingleShot(true);
    Auto_Close_Timer->setInterval(30000);
    connect(Auto_Close_Timer, &QTimer::timeout, this, &MainForm::Auto_Close_Timer_Timer);

    m_messageWatch = new FileWatch(this);
    m_messageWatch->setObjectName(QStringLiteral("MessageFileWatch"));
    connect(m_messageWatch, &FileWatch::changed, this, &MainForm::MessageFile_Changed);

    // Without the store's announcements the board would not follow a file read again.
    Q_ASSERT(m_ctx.events);
    connect(m_ctx.events, &StoreEvents::settingsChanged, this, &MainForm::followSettings);
    connect(m_ctx.events, &StoreEvents::messagesChanged, this, &MainForm::showLoadedMessages);
}

MainForm::~MainForm() = default;

void MainForm::buildLeftColumn(QWidget* client, const Twips& twips)
{
    QGroupBox* timeFrame = frame(client, QStringLiteral("TimeFrame"), QStringLiteral("time"),
                                 twips.rect(90, 120, 1215, 615));
    // The column is narrow: a condensed face where the system has one.
    QFont narrow = font();
    narrow.setStretch(QFont::Condensed);
    timeFrame->setFont(narrow);
    // The time changes every second: its box repaints itself alone.
    The_Time =
        textBox<ClockBox>(timeFrame, QStringLiteral("The_Time"), twips.rect(75, 255, 900, 285));
    The_Time->setAlignment(Qt::AlignCenter);
    auto* timeLabel = new QLabel(QStringLiteral("h"), timeFrame);
    timeLabel->setObjectName(QStringLiteral("TimeLabel"));
    timeLabel->setGeometry(twips.rect(1020, 270, 150, 255));

    QGroupBox* dateFrame = frame(client, QStringLiteral("DateFrame"), QStringLiteral("date"),
                                 twips.rect(90, 735, 1215, 615));
    dateFrame->setFont(narrow);
    Datum_Box = textBox(dateFrame, QStringLiteral("Datum_Box"), twips.rect(60, 255, 1095, 285));
    Datum_Box->setAlignment(Qt::AlignCenter);
    // Neither box is typed into: the date box is also the remembered date of today.
    The_Time->setFocusPolicy(Qt::NoFocus);
    Datum_Box->setFocusPolicy(Qt::NoFocus);

    QGroupBox* buttonFrame =
        frame(client, QStringLiteral("ButtonFrame"), QString(), twips.rect(90, 1320, 1215, 4695));
    buttonFrame->setFont(narrow);
    const QFontMetrics metrics(narrow);
    struct ButtonPlace {
        const char* name;
        const char* caption;
        int top;
    };
    static constexpr ButtonPlace places[] = {
        {"New_Message", "&New Message", 240}, {"Edit_Message", "&List && Edit Messages", 960},
        {"Simple", "&Simple Alarm", 1680},    {"Edit_Notes", "N&otes", 2400},
        {"Options_Button", "O&ptions", 3240}, {"Command4", "&Minimize", 3960},
    };
    for (std::size_t i = 0; i < std::size(places); ++i) {
        const QRect place = twips.rect(120, places[i].top, 975, 615);
        auto* button = new QPushButton(
            wrapCaption(QString::fromLatin1(places[i].caption), metrics, place.width() - 6),
            buttonFrame);
        button->setObjectName(QString::fromLatin1(places[i].name));
        button->setGeometry(place);
        m_commandButtons[i] = button;
    }
    const std::array<void (MainForm::*)(), 6> handlers{
        &MainForm::New_Message_Click, &MainForm::Edit_Message_Click,   &MainForm::Simple_Click,
        &MainForm::Edit_Notes_Click,  &MainForm::Options_Button_Click, &MainForm::Command4_Click};
    for (std::size_t i = 0; i < handlers.size(); ++i)
        connect(m_commandButtons[i], &QPushButton::clicked, this, handlers[i]);
    // Alt+O belongs to the menu "&Options": one key, one action. The button keeps its underline
    // and stays a click, Tab or "Edit, Notes..." away.
    m_commandButtons[3]->setShortcut(QKeySequence());
}

void MainForm::setEndProcess(std::function<void()> endProcess)
{
    m_endProcess = std::move(endProcess);
}

void MainForm::applyTextBackColor()
{
    setTextColours({The_Time, Datum_Box}, m_state.TextBackColor);
    m_board->applyTextBackColor();
}

bool MainForm::isNormalState() const
{
    return m_minimizer->windowUp();
}

void MainForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Form_Activate();
        else
            Form_Deactivate();
    }
    // A change of the window's state is the minimizer's: it watches this window for it.
    QMainWindow::changeEvent(event);
}

void MainForm::mousePressEvent(QMouseEvent* event)
{
    m_state.AutoClose = false;
    QMainWindow::mousePressEvent(event);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Focus follows the mouse over the buttons while the window is the active one.
    if (event->type() == QEvent::Enter && FormActive) {
        if (auto* button = qobject_cast<QPushButton*>(watched))
            button->setFocus(Qt::MouseFocusReason);
    }
    return QMainWindow::eventFilter(watched, event);
}

// The board's and the minimizer's own, here for the windows and tests that know this window.

void MainForm::UpdateBoard()
{
    // Every way to another message file ends here.
    watchMessageFile();
    m_board->UpdateBoard();
}

void MainForm::Show_Delay_Timer()
{
    m_board->Show_Delay_Timer();
}

void MainForm::IconUpdate(bool show)
{
    m_minimizer->IconUpdate(show);
}

void MainForm::restoreWindow()
{
    m_minimizer->restoreWindow();
}

QMenu* MainForm::trayMenu() const
{
    return m_minimizer->trayMenu();
}

} // namespace kelvaro
