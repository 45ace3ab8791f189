#include "gui/messages/Set_Alarm.h"

#include "gui/widgets/BgrColour.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/PathRoutines.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kelvaro {

namespace {

constexpr int ClientWidth = 4695;
constexpr int ClientHeight = 2505;
// The sound box shows this many characters of the path.
constexpr int SoundPathWidth = 40;

QComboBox* timeList(QWidget* parent, const QString& name, int count, const QRect& place)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    // No completion from the items: a "5" typed into the minutes would become "50".
    list->setCompleter(nullptr);
    // What is typed is taken as it stands; it never becomes an item of the list.
    list->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i < count; ++i)
        list->addItem(QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')));
    list->setGeometry(place);
    return list;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& place)
{
    return placed<QPushButton>(parent, name, place, caption);
}

// A time part as the alarm time holds it: two digits, a leading zero below ten (7 gives "07").
QString twoDigits(const QString& text)
{
    const int value = Value(text).leadingNumber();
    return value < 10 ? u'0' + QString::number(value) : QString::number(value);
}

bool isLeaving(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // Another window or the list's own drop-down taking the focus for a while is no leaving.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

Set_Alarm::Set_Alarm(StoreContext& ctx, QWidget* parent)
    : QDialog(parent, FixedDialogFlags), m_state(ctx.state), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Set_Alarm"));
    setWindowTitle(QStringLiteral("Set Alarm"));
    setModal(true);
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    const Twips twips(logicalDpiY());
    setFixedSize(twips.size(ClientWidth, ClientHeight));

    Frame1 = new QGroupBox(QStringLiteral("Set Alarm (24 hour format)"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips.rect(120, 60, 4455, 795));
    Hour_List = timeList(Frame1, QStringLiteral("Hour_List"), 24, twips.rect(240, 300, 735, 375));
    Minute_list =
        timeList(Frame1, QStringLiteral("Minute_list"), 60, twips.rect(1095, 300, 735, 375));
    Label3 = new QLabel(QStringLiteral("hh : mm"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twips.rect(1950, 345, 1200, 285));

    Frame3 = new QGroupBox(QStringLiteral("Alarm Sound"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(twips.rect(120, 915, 4455, 855));
    Change_Special_Sound = button(Frame3, QStringLiteral("Change_Special_Sound"),
                                  QStringLiteral("Change"), twips.rect(120, 300, 855, 375));
    WAV_Selected = new QLineEdit(Frame3);
    WAV_Selected->setObjectName(QStringLiteral("WAV_Selected"));
    WAV_Selected->setGeometry(twips.rect(1080, 300, 3255, 375));
    WAV_Selected->setReadOnly(true);
    WAV_Selected->setFocusPolicy(Qt::ClickFocus);

    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("&OK"),
                      twips.rect(120, 1950, 1335, 420));
    Disable = button(this, QStringLiteral("Disable"), QStringLiteral("&Disable"),
                     twips.rect(1680, 1950, 1335, 420));
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("&Cancel"),
                      twips.rect(3240, 1950, 1335, 420));
    withoutDefaultButton(this);
    for (QPushButton* b : {Command1, Command2, Disable, Change_Special_Sound})
        focusFollowsMouse(b);
    setTabOrder(Hour_List, Minute_list);
    setTabOrder(Minute_list, Change_Special_Sound);
    setTabOrder(Change_Special_Sound, Command1);
    setTabOrder(Command1, Disable);
    setTabOrder(Disable, Command2);

    connect(Change_Special_Sound, &QPushButton::clicked, this,
            &Set_Alarm::Change_Special_Sound_Click);
    connect(Command1, &QPushButton::clicked, this, &Set_Alarm::Command1_Click);
    connect(Disable, &QPushButton::clicked, this, &Set_Alarm::Disable_Click);
    connect(Command2, &QPushButton::clicked, this, &Set_Alarm::Command2_Click);
    Hour_List->installEventFilter(this);
    Minute_list->installEventFilter(this);

    // Loading: the lists start at the time being edited.
    Hour_List->setEditText(m_state.EditAlarmTime.left(2));
    Minute_list->setEditText(m_state.EditAlarmTime.mid(3, 2));
    CenterForm(this);
    const QColor back = colourFromBgr(m_state.TextBackColor);
    for (QWidget* box : {static_cast<QWidget*>(Hour_List), static_cast<QWidget*>(Minute_list),
                         static_cast<QWidget*>(WAV_Selected)}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, back);
        box->setPalette(p);
    }
    Hour_List->setFocus();
    // Typing replaces the preselected hour rather than adding to it.
    Hour_List->lineEdit()->selectAll();
}

void Set_Alarm::Form_Activate()
{
    WAV_Selected->setText(ShortenPath(m_state.AlarmSoundFile.toLower(), SoundPathWidth));
}

void Set_Alarm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Form_Activate();
}

bool Set_Alarm::checkList(QComboBox* list, int highest, const QString& message)
{
    const int value = Value(list->currentText()).leadingNumber();
    if (value >= 0 && value <= highest)
        return true;
    // OK by its access key also leaves the list: while that leaving's box is up, OK's own check
    // refuses without a second box.
    if (m_saying)
        return false;
    m_saying = true;
    m_ctx.ui.messageBox(message, UserInterface::Ok);
    m_saying = false;
    // The other list may lose the focus to this one now; that is no leaving of it by the user.
    m_returningFocus = true;
    list->setFocus(Qt::OtherFocusReason);
    list->lineEdit()->selectAll();
    m_returningFocus = false;
    return false;
}

void Set_Alarm::Hour_List_LostFocus()
{
    checkList(Hour_List, 23, QStringLiteral("Invalid hour entry"));
}

void Set_Alarm::Minute_list_LostFocus()
{
    checkList(Minute_list, 59, QStringLiteral("Invalid minute entry"));
}

bool Set_Alarm::eventFilter(QObject* watched, QEvent* event)
{
    if (isLeaving(event) && !m_returningFocus) {
        // Checked once the focus has moved on: a box opened in the middle of a mouse click on
        // another control would leave that click half done.
        if (watched == Hour_List)
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    Hour_List_LostFocus();
            });
        else if (watched == Minute_list)
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    Minute_list_LostFocus();
            });
    }
    return QDialog::eventFilter(watched, event);
}

void Set_Alarm::keyPressEvent(QKeyEvent* event)
{
    if (pressFocusedButton(this, event))
        return;
    // Escape is no way out here: the dialog closes only by its buttons and its close box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Set_Alarm::Change_Special_Sound_Click()
{
    m_state.PickAlarmSound = true;
    m_state.PickOpenFile = false;
    m_state.PickSound = false;
    m_state.PickSaveAs = false;
    m_state.PickNewFile = false;
    m_ctx.ui.showFilePicker();
    Form_Activate();
}

void Set_Alarm::Command1_Click()
{
    // A time out of range would be stored as it stands ("24:05") when OK comes by its access key,
    // without the list ever being left.
    if (!checkList(Hour_List, 23, QStringLiteral("Invalid hour entry")) ||
        !checkList(Minute_list, 59, QStringLiteral("Invalid minute entry")))
        return;
    Minute_list->setEditText(twoDigits(Minute_list->currentText()));
    Hour_List->setEditText(twoDigits(Hour_List->currentText()));
    m_state.EditAlarmTime = Hour_List->currentText() + u':' + Minute_list->currentText();
    m_choice = AlarmChoice{m_state.EditAlarmTime, true};
    accept();
}

void Set_Alarm::Disable_Click()
{
    m_state.EditAlarmTime = QStringLiteral("00:00");
    m_choice = AlarmChoice{m_state.EditAlarmTime, false};
    accept();
}

void Set_Alarm::Command2_Click()
{
    reject();
}

} // namespace kelvaro
