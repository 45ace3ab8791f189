// The editor's window: its controls, their places and order, and what it does on opening.
#include "gui/messages/Editor.h"

#include "gui/widgets/BgrColour.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/NewMessage.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace kelvaro {

namespace {

// The window's inner size in twips, 1440 to the inch, the unit of every place in this file. At 96
// dots per inch 15 twips make a pixel, so the editor is 305 by 439 pixels. The frames and buttons
// below are laid out by hand against these two numbers.
constexpr int ClientWidth = 4575;
constexpr int ClientHeight = 6585;

// This helper and the three below take a rectangle already converted by Twips and counted from the
// parent's corner, so a control inside a frame moves along with that frame.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    return placed<QLabel>(parent, name, place, text);
}

QLineEdit* lineBox(QWidget* parent, const QString& name, const QRect& place)
{
    return placed<QLineEdit>(parent, name, place);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& place)
{
    return placed<QPushButton>(parent, name, place, caption);
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& place)
{
    return placed<QRadioButton>(parent, name, place, caption);
}

// Whether the focus moved within the editor: another window taking it for a while, or giving it
// back, is no leaving or entering of a box.
bool movedByTheUser(const QEvent* event)
{
    // The cast holds only for a focus event: isLeaving and eventFilter both test the event's type
    // before they call this.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool isLeaving(const QEvent* event)
{
    return event->type() == QEvent::FocusOut && movedByTheUser(event);
}

// A key that types something into a box; moving on (Tab) and leaving (Escape) are no typing.
bool isTypedKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Keys without text, such as Shift or the arrows, drop out by the first test. Tab and Escape
    // do carry a control character as their text, so they have to be named. Backspace and Enter
    // carry one as well and count as typing.
    return !key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab &&
           key->key() != Qt::Key_Escape;
}

} // namespace

// Builds the controls first, because the tab order, the colours and the defaults all use control
// pointers that are null until then. The result is not ready to show: prepareNewMessage or
// loadRecord must still fill it.
Editor::Editor(StoreContext& ctx, Sound& sound, QWidget* parent)
    : QDialog(parent, FixedDialogFlags), m_state(ctx.state), m_ctx(ctx), m_sound(sound)
{
    setObjectName(QStringLiteral("Editor"));
    setWindowTitle(QStringLiteral("Message Editor"));
    setModal(true);
    // Set before the frames are built: the bold title and the condensed options frame start from
    // copies of the font in force at that moment.
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    const Twips twips(logicalDpiY());
    setFixedSize(twips.size(ClientWidth, ClientHeight));

    buildUpperFrame(twips);
    buildOptionsFrame(twips);
    buildButtons(twips);
    setTabOrders();
    withoutDefaultButton(this);

    // Loading: the defaults of a new message, which an existing one's record then replaces.
    Was_Visible = false;
    applyTextBackColor();
    showAdvanceDays(QString::number(m_state.DefaultAdvanceDays));
    // The options' toggled signals are already connected, so an option switched on here also runs
    // repeatSelected.
    selectRepeat(m_state.DefaultRepeat);
    CenterForm(this);
    Text1->setFocus();
}

Editor::~Editor() = default;

// Makes the upper half: date, step buttons, alarm time, title and body. The handlers of Text1 are
// connected last, when the other controls of this frame exist.
void Editor::buildUpperFrame(const Twips& twips)
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twips.rect(60, 0, 4455, 3660));

    label(frame, QStringLiteral("Label1"), QStringLiteral("Date"), twips.rect(120, 150, 1000, 240));
    Day_Box = lineBox(frame, QStringLiteral("Day_Box"), twips.rect(120, 390, 615, 345));
    Day_Box->setReadOnly(true);
    // Focus by click only keeps this read-only box out of the Tab round. The alarm time box below
    // gets the same treatment.
    Day_Box->setFocusPolicy(Qt::ClickFocus);
    Day_Box->setAlignment(Qt::AlignCenter);
    Text1 = lineBox(frame, QStringLiteral("Text1"), twips.rect(780, 390, 1815, 345));
    Alarm_Time_Text =
        lineBox(frame, QStringLiteral("Alarm_Time_Text"), twips.rect(3000, 390, 1335, 345));
    Alarm_Time_Text->setReadOnly(true);
    Alarm_Time_Text->setFocusPolicy(Qt::ClickFocus);
    Alarm_Time_Text->setAlignment(Qt::AlignCenter);
    Alarm_Time_Text->setText(QStringLiteral("00:00"));
    // loadRecord enables the box when the record has an alarm time.
    Alarm_Time_Text->setEnabled(false);

    struct Step {
        // The address of the member pointer, so that the loop can store the button it makes in the
        // editor itself.
        QPushButton** control;
        const char* name;
        const char* caption;
        void (Editor::*handler)();
    };
    const Step steps[] = {
        {&Command1, "Command1", "<<<", &Editor::Command1_Click},
        {&Command4, "Command4", "<<", &Editor::Command4_Click},
        {&Command5, "Command5", "<", &Editor::Command5_Click},
        {&Command6, "Command6", ">", &Editor::Command6_Click},
        {&Command7, "Command7", ">>", &Editor::Command7_Click},
        {&Command8, "Command8", ">>>", &Editor::Command8_Click},
    };
    // The count must match the table above. Each button is 435 wide and starts 465 after the one
    // before, leaving a gap of 30; the last starts at 120 + 5 * 465 = 2445 and ends at 2880, short
    // of Set Alarm at 3000.
    for (int i = 0; i < 6; ++i) {
        const Step& step = steps[i];
        *step.control =
            button(frame, QString::fromLatin1(step.name), QString::fromLatin1(step.caption),
                   twips.rect(120 + i * 465, 810, 435, 375));
        connect(*step.control, &QPushButton::clicked, this, step.handler);
    }
    Command2 = button(frame, QStringLiteral("Command2"), QStringLiteral("Set Alarm"),
                      twips.rect(3000, 810, 1335, 375));
    connect(Command2, &QPushButton::clicked, this, &Editor::Command2_Click);

    label(frame, QStringLiteral("Label2"), QStringLiteral("Title"),
          twips.rect(120, 1260, 1000, 240));
    Message_Title =
        lineBox(frame, QStringLiteral("Message_Title"), twips.rect(120, 1500, 4215, 345));
    QFont bold = Message_Title->font();
    bold.setBold(true);
    Message_Title->setFont(bold);
    // The limit holds for text set by the program too, so loadRecord shows a longer title cut to
    // this length.
    Message_Title->setMaxLength(MaxTitleLength);
    label(frame, QStringLiteral("Label3"), QStringLiteral("Message"),
          twips.rect(120, 1920, 1000, 240));
    Message_Body = new QPlainTextEdit(frame);
    Message_Body->setObjectName(QStringLiteral("Message_Body"));
    Message_Body->setGeometry(twips.rect(120, 2160, 4215, 1380));
    // Without this, Tab would be typed into the body and the keyboard could not move on to the
    // options.
    Message_Body->setTabChangesFocus(true);

    // textEdited comes from the user's edits only, textChanged also from setText. A date the
    // program puts into the box therefore runs Text1_Change but not Text1_KeyPress.
    connect(Text1, &QLineEdit::textEdited, this, &Editor::Text1_KeyPress);
    connect(Text1, &QLineEdit::textChanged, this, &Editor::Text1_Change);
    for (QWidget* box :
         {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Message_Title),
          static_cast<QWidget*>(Message_Body), static_cast<QWidget*>(Alarm_Time_Text)})
        box->installEventFilter(this);
}

// Makes the repeat options, the advance warning and the birthday group. Nothing is checked while
// it runs, so the option handlers cannot be called before the controls made further down exist.
void Editor::buildOptionsFrame(const Twips& twips)
{
    auto* frame = new QGroupBox(QStringLiteral("Message Options"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    frame->setGeometry(twips.rect(60, 3720, 4455, 2220));
    // Three columns share the frame's width: a condensed face where the system has one.
    QFont narrow = font();
    narrow.setStretch(QFont::Condensed);
    frame->setFont(narrow);

    label(frame, QStringLiteral("Label4"), QStringLiteral("Display"),
          twips.rect(120, 300, 660, 240));
    const QString captions[] = {QStringLiteral("For one date"), QStringLiteral("Every Day"),
                                QStringLiteral("Every Week"), QStringLiteral("Every Month"),
                                QStringLiteral("Every Year")};
    const QString names[] = {QStringLiteral("Once_Option"), QStringLiteral("Every_Day"),
                             QStringLiteral("Every_Week"), QStringLiteral("Every_Month"),
                             QStringLiteral("Every_Year")};
    // Runs parallel to captions and names: the same index must mean the same option in all three.
    QRadioButton** controls[] = {&Once_Option, &Every_Day, &Every_Week, &Every_Month, &Every_Year};
    for (int i = 0; i < 5; ++i) {
        // Radio buttons with the same parent exclude each other in Qt, so all five must stay
        // direct children of this frame.
        QRadioButton* o =
            option(frame, names[i], captions[i], twips.rect(780, 270 + i * 360, 1380, 300));
        *controls[i] = o;
        // A change of choice sends toggled twice, from the option going off and from the one
        // coming on. The test lets only the latter through, so repeatSelected runs once per
        // change.
        connect(o, &QRadioButton::toggled, this, [this, o](bool checked) {
            if (checked)
                repeatSelected(o);
        });
    }

    Advance_Days = lineBox(frame, QStringLiteral("Advance_Days"), twips.rect(2250, 270, 375, 345));
    // A plain setText would be cut by this limit as well, 365 becoming 36, which is why stored
    // values go through showAdvanceDays.
    Advance_Days->setMaxLength(AdvanceDaysTyped);
    Advance_Days->installEventFilter(this);
    QLabel* days = label(frame, QStringLiteral("Label5"), QStringLiteral("Days advance warning"),
                         twips.rect(2685, 240, 1680, 420));
    days->setWordWrap(true);

    Birthday_Frame = new QGroupBox(QStringLiteral("Calculate years"), frame);
    Birthday_Frame->setObjectName(QStringLiteral("Birthday_Frame"));
    Birthday_Frame->setGeometry(twips.rect(2190, 780, 2190, 1320));
    Is_Birthday = new QCheckBox(QStringLiteral("Birthday / anniversary"), Birthday_Frame);
    Is_Birthday->setObjectName(QStringLiteral("Is_Birthday"));
    Is_Birthday->setGeometry(twips.rect(90, 300, 2040, 300));
    Label7 = label(Birthday_Frame, QStringLiteral("Label7"), QStringLiteral("Year of birth: "),
                   twips.rect(90, 750, 1095, 285));
    Year_Of_Birth =
        lineBox(Birthday_Frame, QStringLiteral("Year_Of_Birth"), twips.rect(1230, 720, 735, 345));
    // Filled before textChanged is connected below, so this starting value does not run
    // Year_Of_Birth_Change.
    Year_Of_Birth->setText(QStringLiteral("1900"));
    // Qt keeps a child that was disabled by itself disabled when its parent is enabled again.
    // Switching this group on therefore takes enabling the frame and the controls in it.
    Birthday_Frame->setEnabled(false);
    Is_Birthday->setEnabled(false);
    Label7->setEnabled(false);
    Year_Of_Birth->setEnabled(false);
    // toggled also answers setChecked, so loadRecord ticking the box runs Is_Birthday_Click before
    // it fills in the year.
    connect(Is_Birthday, &QCheckBox::toggled, this, &Editor::Is_Birthday_Click);
    connect(Year_Of_Birth, &QLineEdit::textChanged, this, &Editor::Year_Of_Birth_Change);
}

void Editor::buildButtons(const Twips& twips)
{
    OK = button(this, QStringLiteral("OK"), QStringLiteral("&OK"), twips.rect(60, 6060, 1335, 420));
    Delete_Button = button(this, QStringLiteral("Delete_Button"), QStringLiteral("&Delete"),
                           twips.rect(1620, 6060, 1335, 420));
    // Form_Activate shows it again when an existing record is edited.
    Delete_Button->hide();
    Cancel = button(this, QStringLiteral("Cancel"), QStringLiteral("&Cancel"),
                    twips.rect(3180, 6060, 1335, 420));
    for (QPushButton* b : {OK, Delete_Button, Cancel})
        focusFollowsMouse(b);
    connect(OK, &QPushButton::clicked, this, &Editor::OK_Click);
    connect(Delete_Button, &QPushButton::clicked, this, &Editor::Delete_Button_Click);
    connect(Cancel, &QPushButton::clicked, this, &Editor::Cancel_Click);
}

// Links each control to the one before it, front to back, 21 controls in 20 links. A new control
// that Tab should reach in its proper place must be added to this list.
void Editor::setTabOrders()
{
    const QList<QWidget*> order{
        Text1,      Command1,      Command4,      Command5,     Command6,    Command7,
        Command8,   Command2,      Message_Title, Message_Body, Once_Option, Every_Day,
        Every_Week, Every_Month,   Every_Year,    Advance_Days, Is_Birthday, Year_Of_Birth,
        OK,         Delete_Button, Cancel};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Editor::applyTextBackColor()
{
    const QColor back = colourFromBgr(m_state.TextBackColor);
    for (QWidget* box :
         {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Day_Box),
          static_cast<QWidget*>(Alarm_Time_Text), static_cast<QWidget*>(Message_Title),
          static_cast<QWidget*>(Message_Body), static_cast<QWidget*>(Advance_Days),
          static_cast<QWidget*>(Year_Of_Birth)}) {
        // Changes a copy of the box's own palette, so its other colours stay as they are.
        QPalette p = box->palette();
        p.setColor(QPalette::Base, back);
        box->setPalette(p);
    }
}

void Editor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window returns. Only a
    // show by the program itself counts as opening.
    if (!event->spontaneous())
        Form_Activate();
}

// Runs as the editor is shown, so EditDate, EditAlarmTime and NewMessage must be right in the
// shared state by then. LoadEditor leaves NewMessage as it finds it; openNewMessage sets it to
// true.
void Editor::Form_Activate()
{
    m_state.AutoClose = false;
    showEditDate();
    Alarm_Time_Text->setText(m_state.EditAlarmTime);
    if (!m_state.NewMessage) {
        Delete_Button->show();
        // With a warning of 5 days, a date 3 days ahead sets the flag (3 <= 5) and one 10 days
        // ahead leaves it false.
        if (daysUntilEditDate() <= Value(Advance_Days->text()).leadingNumber())
            Was_Visible = true;
    }
}

bool Editor::eventFilter(QObject* watched, QEvent* event)
{
    // The alarm time box is left out because it is never typed into: a click or key there goes to
    // Set Alarm below.
    if (event->type() == QEvent::FocusIn && watched != Alarm_Time_Text && movedByTheUser(event)) {
        // Entering a box selects its text, so typing replaces it; after a click has placed the
        // caret, not before. Coming back to the editor from another window (an alarm that rang
        // over it) is no entering: the text stays as it was, so the next key cannot replace it.
        QTimer::singleShot(0, watched, [watched] {
            if (auto* line = qobject_cast<QLineEdit*>(watched))
                line->selectAll();
            else if (auto* text = qobject_cast<QPlainTextEdit*>(watched))
                text->selectAll();
        });
    }
    if (watched == Text1 && isLeaving(event)) {
        // Checked once the focus has moved on: a box opened in the middle of a mouse click on
        // another control would leave that click half done.
        QTimer::singleShot(0, this, [this] {
            // The focus may have left because of a click on Cancel; by now the editor is then
            // closed, and its date needs no check.
            if (isVisible())
                Text1_LostFocus();
        });
    }
    if (watched == Alarm_Time_Text &&
        (event->type() == QEvent::MouseButtonPress || isTypedKey(event))) {
        // Clicking or typing in the alarm time box acts as the Set Alarm button. Returning true
        // keeps the event from the box.
        Command2_Click();
        return true;
    }
    // Focus events are passed on even when acted upon above, since the box itself needs them to
    // show or drop its caret.
    return QDialog::eventFilter(watched, event);
}

void Editor::keyPressEvent(QKeyEvent* event)
{
    if (pressFocusedButton(this, event))
        return;
    // Left to QDialog, Escape would call reject() and pass Cancel_Click by.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Cancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Editor::closeEvent(QCloseEvent* event)
{
    // Closed without saving: a date typed into the box no longer matters.
    Handmatig = false;
    // The base class rejects the dialog, which ends the exec() that execEditor waits in.
    QDialog::closeEvent(event);
}

} // namespace kelvaro
