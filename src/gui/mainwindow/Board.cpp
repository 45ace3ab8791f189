#include "gui/mainwindow/Board.h"

#include "gui/mainwindow/AfterPostedEvents.h"
#include "gui/mainwindow/SlotFrame.h"
#include "gui/mainwindow/TickTimer.h"
#include "gui/widgets/BgrColour.h"
#include "gui/widgets/BusyPointer.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Twips.h"
#include "platform/Sound.h"
#include "store/Recurrence.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kelvaro {

namespace {

constexpr int SlotsPerPage = 4;

// Where the board sits on the main window's client area, in twips. Its controls are placed in
// the client's twips too and converted edge by edge there, as the rest of that window is: they
// meet the left column to the pixel at any resolution.
constexpr int BoardLeft = 1410;
constexpr int BoardTop = 120;
constexpr int BoardRight = 9495;
constexpr int BoardBottom = 6015;

QColor captionColour(LabelColour colour)
{
    switch (colour) {
    case LabelColour::Red:
        return QColor(255, 0, 0);
    case LabelColour::Blue:
        return QColor(0, 0, 255);
    case LabelColour::Black:
        break;
    }
    return QColor(0, 0, 0);
}

QLineEdit* textBox(QWidget* parent, const QString& name, const QRect& place)
{
    auto* box = placed<QLineEdit>(parent, name, place);
    box->setReadOnly(true);
    return box;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QRect& place)
{
    return placed<QGroupBox>(parent, name, place);
}

void restoreNormalPointer()
{
    // Loading the messages leaves the hourglass up; the first page shown ends the wait.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

Board::Board(const StoreContext& ctx, Sound& sound, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_sound(sound),
      m_windowUp([this] { return !(window()->windowState() & Qt::WindowMinimized); })
{
    setObjectName(QStringLiteral("Board"));
    const Twips twips(logicalDpiY());
    setGeometry(twips.rect(BoardLeft, BoardTop, BoardRight - BoardLeft, BoardBottom - BoardTop));
    const QPoint origin = twips.point(BoardLeft, BoardTop);
    auto place = [&](int left, int top, int width, int height) {
        return twips.rect(left, top, width, height).translated(-origin);
    };

    static constexpr QPoint slotPlaces[] = {{1410, 120}, {5520, 120}, {1410, 2760}, {5520, 2760}};
    for (int s = 0; s < SlotsPerPage; ++s) {
        const QString n = QString::number(s + 1);
        MessageSlot& slot = Message[s];
        slot.Date = new SlotFrame(this);
        slot.Date->setObjectName(QStringLiteral("Message%1_Date").arg(n));
        slot.Date->setGeometry(place(slotPlaces[s].x(), slotPlaces[s].y(), 3975, 2550));
        slot.Title = textBox(slot.Date, QStringLiteral("Message%1_Title").arg(n),
                             twips.rect(120, 360, 3735, 420));
        QFont bold = slot.Title->font();
        bold.setBold(true);
        slot.Title->setFont(bold);
        slot.Body = new QPlainTextEdit(slot.Date);
        slot.Body->setObjectName(QStringLiteral("Message%1_Body").arg(n));
        slot.Body->setGeometry(twips.rect(120, 840, 3735, 1575));
        slot.Body->setReadOnly(true);
        slot.Title->installEventFilter(this);
        slot.Body->viewport()->installEventFilter(this);
    }
    Message[0].Body->setPlainText(QStringLiteral("Initializing..."));

    QGroupBox* pageFrame = frame(this, QStringLiteral("PageFrame"), place(1410, 5400, 3975, 615));
    PageNumber = new QLabel(QStringLiteral("Page 0 of 0"), pageFrame);
    PageNumber->setObjectName(QStringLiteral("PageNumber"));
    PageNumber->setGeometry(twips.rect(120, 240, 1935, 255));
    Back = new QPushButton(QStringLiteral("<<"), pageFrame);
    Back->setObjectName(QStringLiteral("Back"));
    Back->setGeometry(twips.rect(2445, 165, 660, 345));
    Forward = new QPushButton(QStringLiteral(">>"), pageFrame);
    Forward->setObjectName(QStringLiteral("Forward"));
    Forward->setGeometry(twips.rect(3195, 165, 660, 345));
    connect(Back, &QPushButton::clicked, this, &Board::Back_Click);
    connect(Forward, &QPushButton::clicked, this, &Board::Forward_Click);

    QGroupBox* countFrame = frame(this, QStringLiteral("CountFrame"), place(5520, 5400, 3975, 615));
    auto* label1 = new QLabel(QStringLiteral("Messages:"), countFrame);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(twips.rect(2040, 240, 1335, 285));
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Total_Messages =
        textBox(countFrame, QStringLiteral("Total_Messages"), twips.rect(3480, 240, 375, 285));
    Total_Messages->setText(QStringLiteral("0"));
    Total_Messages->setFocusPolicy(Qt::NoFocus);
    // How the calendar sync last went, left of the count; hidden without an account.
    Sync_Status = new QLabel(countFrame);
    Sync_Status->setObjectName(QStringLiteral("Sync_Status"));
    Sync_Status->setGeometry(twips.rect(120, 240, 1980, 285));
    Sync_Status->hide();

    Show_Delay = new TickTimer(this);
    Show_Delay->setObjectName(QStringLiteral("Show_Delay"));
    connect(Show_Delay, &TickTimer::tick, this, &Board::Show_Delay_Timer);
    applyTextBackColor();
}

void Board::showSyncStatus(const QString& brief, const QString& full)
{
    if (brief.isEmpty()) {
        Sync_Status->hide();
        return;
    }
    // The corner is small; the whole sentence is in the tooltip and the account dialog.
    Sync_Status->setText(
        Sync_Status->fontMetrics().elidedText(brief, Qt::ElideRight, Sync_Status->width()));
    Sync_Status->setToolTip(full);
    Sync_Status->show();
}

void Board::setWindowUp(std::function<bool()> windowUp)
{
    m_windowUp = std::move(windowUp);
}

void Board::applyTextBackColor()
{
    QList<QWidget*> boxes{Total_Messages};
    for (const MessageSlot& slot : Message)
        boxes << slot.Title << slot.Body;
    // Black set, not inherited: a slot's frame colours its caption red or blue.
    setTextColours(boxes, m_ctx.state.TextBackColor);
}

void Board::RefreshBoard()
{
    SharedState& s = m_ctx.state;
    const bool busy = beginBusyPointer(Qt::BusyCursor);
    BuildShownList(m_ctx);
    Total_Messages->setText(QString::number(s.ShownCount));
    s.PageCount = static_cast<qint16>((s.ShownCount + SlotsPerPage - 1) / SlotsPerPage);
    endBusyPointer(busy);
}

void Board::RestartScrollTimer()
{
    Show_Delay->restart(m_ctx.state.ScrollDelay);
}

void Board::fillPageNow()
{
    Show_Delay->tickNow();
}

void Board::UpdateBoard()
{
    m_ctx.state.JustLoaded = true;
    Show_Delay->stop();
    RefreshBoard();
    RestartScrollTimer();
    m_ctx.state.MessagesChanged = false;
}

void Board::applyScrollDelay()
{
    // Only a timer that turns pages with a real interval takes a new delay now; a stopped one,
    // or one about to give its single tick, takes it when the board restarts it. The interval is
    // the delay it last took: the same delay again leaves the page turning where it is, as every
    // write of the settings comes here.
    const int applied = Show_Delay->interval();
    if (m_ctx.state.ScrollDelay != applied && Show_Delay->isActive() && applied != 0 &&
        applied != 1)
        Show_Delay->setInterval(m_ctx.state.ScrollDelay);
}

void Board::Show_Delay_Timer()
{
    restoreNormalPointer();
    SharedState& s = m_ctx.state;
    if (s.JustLoaded) {
        if (s.CurrentPage == 0 && s.PageCount == 1)
            s.CurrentPage = 1;
        if (s.CurrentPage >= s.PageCount) {
            Show_Delay->stop();
            s.CurrentPage = 1;
            emit scrollEnded();
        } else if (!s.AutoScroll) {
            Show_Delay->stop();
            s.CurrentPage = 1;
        } else {
            ++s.CurrentPage;
        }
    }
    PageNumber->setText(QStringLiteral("Page %1 of %2").arg(s.CurrentPage).arg(s.PageCount));
    const int first = SlotsPerPage * (s.CurrentPage - 1) + 1;
    int warnings = 0;
    for (int slot = 1; slot <= SlotsPerPage; ++slot)
        warnings += fillSlot(slot, first + slot - 1) ? 1 : 0;
    Back->setEnabled(s.CurrentPage > 1);
    Forward->setEnabled(s.CurrentPage < s.PageCount);
    if (warnings > 0) {
        // Once the page is on the screen: the first sound of a run starts the sound system,
        // which takes longer than drawing the page, and the messages the warning is for should
        // be there when it sounds. Each slot due today sounds it, as it always has; not under an
        // alarm window or into a window minimized since.
        callAfterPostedEvents(this, [this, warnings] {
            for (int i = 0; i < warnings && warningHeard(); ++i)
                PlaySound(m_ctx.state, m_sound, m_ctx.state.SoundFile);
        });
    }
    emit pageFilled();

    if (s.FirstUse) {
        // Cleared before the box, so that a page turn while it is open cannot greet twice.
        s.FirstUse = false;
        m_ctx.ui.messageBox(
            QStringLiteral("Thank you for trying Kelvaro! In order to give you a good "
                           "impression of what Kelvaro can do a few example messages "
                           "have been created.\n\nThe examples can, of course, be "
                           "easily removed from the message list."),
            UserInterface::Ok | UserInterface::Information, QStringLiteral("Welcome to Kelvaro!"));
    }
}

bool Board::fillSlot(int slot, int row)
{
    const MessageSlot& controls = slotAt(slot);
    // Rows beyond the list (page 0, or a page past the end) show as empty rows.
    static const ShownTable::Row emptyRow = [] {
        ShownTable::Row r;
        r.fill(QString());
        return r;
    }();
    const bool inList = row >= 1 && row <= ShownTable::rows;
    const ShownTable::Row& shown = inList ? m_ctx.state.Shown.row(row) : emptyRow;

    const QDate today = m_ctx.clock.today();
    const DayLabel label = dayLabel(shown, today, m_ctx.locale);
    controls.Date->setTitle(label.caption);
    QPalette captionPalette = controls.Date->palette();
    captionPalette.setColor(QPalette::WindowText, captionColour(label.colour));
    captionPalette.setColor(QPalette::Text, captionColour(label.colour));
    controls.Date->setPalette(captionPalette);

    const Value& date = shown[ShownField::Date - 1];
    const bool dueToday = !date.isBlank() && today.daysTo(date.toDate(m_ctx.locale)) == 0;

    controls.Title->setText(shown[ShownField::Title - 1].toText(m_ctx.locale));
    // setText leaves the cursor at the end, and a box too narrow for its title scrolls to it:
    // the beginning of a title says more than its end.
    controls.Title->setCursorPosition(0);
    controls.Body->setPlainText(shown[ShownField::Body - 1].toText(m_ctx.locale));
    return dueToday && warningHeard();
}

bool Board::warningHeard() const
{
    return !m_ctx.state.AlarmShowing && m_windowUp();
}

void Board::Back_Click()
{
    const SharedState& s = m_ctx.state;
    turnTo(s.CurrentPage > 1 ? s.CurrentPage - 1 : s.PageCount);
}

void Board::Forward_Click()
{
    const SharedState& s = m_ctx.state;
    turnTo(s.CurrentPage < s.PageCount ? s.CurrentPage + 1 : 1);
}

void Board::turnTo(int page)
{
    // Turned by hand: the page stays until the next rebuild, and the window counts as used.
    Show_Delay->stop();
    m_ctx.state.AutoClose = false;
    m_ctx.state.JustLoaded = false;
    m_ctx.state.CurrentPage = static_cast<qint16>(page);
    Show_Delay->tickOnce();
}

const Board::MessageSlot& Board::slotAt(int slot) const
{
    Q_ASSERT(slot >= 1 && slot <= SlotsPerPage);
    return Message[static_cast<std::size_t>(slot - 1)];
}

QString Board::dateCaption(int slot) const
{
    return slotAt(slot).Date->title();
}

void Board::setDateCaption(int slot, const QString& caption)
{
    slotAt(slot).Date->setTitle(caption);
}

QString Board::title(int slot) const
{
    return slotAt(slot).Title->text();
}

bool Board::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int s = 1; s <= SlotsPerPage; ++s) {
            if (watched == slotAt(s).Title || watched == slotAt(s).Body->viewport()) {
                emit messageDoubleClicked(s);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvaro
