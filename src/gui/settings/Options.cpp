/*
 * Shows the stored settings in a dialog and writes them back on OK. The constructor builds the
 * controls and then has Form_Load fill them from the shared state, which ReadOptions refreshes
 * first. From then on edits live in the controls, except for the sound paths, which the file
 * picker puts straight into the shared state, and the automatic minimize, which is switched off
 * there as soon as it has been shown. OK checks both typed numbers before it stores anything, then
 * writes all values in one updateOptions call, so a refused number leaves the settings file as it
 * was.
 */
#include "gui/settings/Options.h"

#include "gui/widgets/BgrColour.h"
#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/NewMessage.h"
#include "store/PathRoutines.h"
#include "store/Settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvaro {

namespace {

// The sound boxes show this many characters of a path.
constexpr int SoundPathWidth = 40;
// The three bytes of each value are equal, so blue-green-red order, as colourFromBgr takes it, and
// red-green-blue order give the same colour. Form_Load compares the stored colour with these for
// exact equality, and OK stores one of them.
constexpr qint32 LightGrey = 0xE0E0E0;
constexpr qint32 Grey = 0xC0C0C0;
constexpr qint32 White = 0xFFFFFF;

// The range is spelled out in this text, while Command1_Click tests against MaxAdvanceDays: when
// that constant changes, the wording has to change with it.
const QString DaysMessage =
    QStringLiteral("Days advance warning must be a valid number between 0 and 31");
// Serves each refusal of the delay: text that is no number, more than MaxDelaySeconds, and a time
// that rounds to less than one millisecond.
const QString DelayMessage =
    QStringLiteral("Scroll delay must be a valid number, no greater than 99 seconds");

// Creates a captioned child and gives it the object name by which it can be found with
// findChild(). The control type needs a constructor taking a caption and a parent. The parent owns
// the result, so nobody deletes it by hand.
template <typename Control>
Control* control(QWidget* parent, const QString& name, const QString& caption = {})
{
    auto* c = new Control(caption, parent);
    c->setObjectName(name);
    return c;
}

// What can be typed into the two number boxes.
constexpr int NumberLength = 2;
// The longest page delay, as DelayMessage tells it.
constexpr double MaxDelaySeconds = 99;

// The box is wide enough for three digits although only two can be typed, which leaves room for a
// longer stored value that showNumber puts in. The width is measured with the box's own font, so
// the dialog's font has to be set before this runs.
QLineEdit* numberBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(NumberLength);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    return box;
}

// Shows text whole in a number box, also where it is longer than what can be typed (a delay of
// "0.5", a number from a settings file edited by hand): cut short, it would be another value, and
// OK would store it.
void showNumber(QLineEdit* box, const QString& text)
{
    // The limit is raised before the text is set, because QLineEdit cuts text to the limit in
    // force at that moment. "0.5" has three characters and raises it to 3; "7" leaves it at 2. The
    // raised limit stays, so afterwards the user can type that many characters too.
    box->setMaxLength(std::max<int>(NumberLength, text.size()));
    box->setText(text);
}

// A display box only: its text comes from Form_Activate and is never read back. Click focus keeps
// it out of the Tab order while its text can still be selected and copied with the mouse. The
// width is an estimate from the average character, so a path of wide letters may need scrolling.
QLineEdit* pathBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * SoundPathWidth + 12);
    return box;
}

// A number as typed: decimal, in the user's notation or with a point, signs and fractions
// allowed. Nothing when the text is no number, "nan" and "inf" among them.
std::optional<double> typedNumber(const QString& text, const QLocale& locale)
{
    // The user's notation is tried first and the C locale only when that fails, so text valid in
    // both keeps the meaning it has for the user. Where the decimal sign is a comma, "0,5" is read
    // as 0.5 by the first attempt; the C locale alone would refuse it.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = locale.toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    // The finite test matters to the caller: every comparison with a NaN is false, so one would
    // pass the range check on the days in Command1_Click and reach the rounding there.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// The controls must exist before Form_Load writes to them, hence the order of the last two calls.
// m_state refers to the same object as ctx.state, so a sound path the picker stores there is seen
// here without copying; ctx must outlive the dialog.
Options::Options(StoreContext& ctx, QWidget* parent)
    : QDialog(parent, FixedDialogFlags), m_ctx(ctx), m_state(ctx.state)
{
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Options"));
    // Closing the dialog also deletes it, through accept() and reject() as well, so it has to be
    // created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before buildControls, because the number and path boxes take their widths from the font
    // they inherit from here.
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    buildControls();
    Form_Load();
}

void Options::buildControls()
{
    auto* defaults =
        control<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Message defaults"));
    Advance_Days = numberBox(defaults, QStringLiteral("Advance_Days"));
    auto* daysLabel =
        control<QLabel>(defaults, QStringLiteral("Label1"), QStringLiteral("Days advance warning"));
    auto* displayLabel =
        control<QLabel>(defaults, QStringLiteral("Label2"), QStringLiteral("Display messages"));
    // These five have the same parent and belong to no button group, so Qt makes them exclude one
    // another by itself. The three sound choices in the next frame work the same way.
    Once_Option = control<QRadioButton>(defaults, QStringLiteral("Once_Option"),
                                        QStringLiteral("For one date"));
    Every_Day =
        control<QRadioButton>(defaults, QStringLiteral("Every_Day"), QStringLiteral("Every Day"));
    Every_Week =
        control<QRadioButton>(defaults, QStringLiteral("Every_Week"), QStringLiteral("Every Week"));
    Every_Month = control<QRadioButton>(defaults, QStringLiteral("Every_Month"),
                                        QStringLiteral("Every Month"));
    Every_Year =
        control<QRadioButton>(defaults, QStringLiteral("Every_Year"), QStringLiteral("Every Year"));
    auto* defaultsLayout = new QGridLayout(defaults);
    auto* daysRow = new QHBoxLayout;
    daysRow->addWidget(Advance_Days);
    daysRow->addWidget(daysLabel, 1);
    defaultsLayout->addLayout(daysRow, 0, 0, 1, 2);
    defaultsLayout->addWidget(displayLabel, 1, 0, 1, 2);
    defaultsLayout->addWidget(Once_Option, 2, 0);
    defaultsLayout->addWidget(Every_Day, 3, 0);
    defaultsLayout->addWidget(Every_Week, 4, 0);
    defaultsLayout->addWidget(Every_Month, 2, 1);
    defaultsLayout->addWidget(Every_Year, 3, 1);

    auto* today = control<QGroupBox>(this, QStringLiteral("Frame2"),
                                     QStringLiteral("\"Today\" warning sound"));
    Command4 = control<QPushButton>(today, QStringLiteral("Command4"), QStringLiteral("Change"));
    SoundFile_Selected = pathBox(today, QStringLiteral("SoundFile_Selected"));
    No_Sound_Option =
        control<QRadioButton>(today, QStringLiteral("No_Sound_Option"), QStringLiteral("No sound"));
    Sound_Once_Option = control<QRadioButton>(today, QStringLiteral("Sound_Once_Option"),
                                              QStringLiteral("Sound warning once"));
    Sound_Always_Option = control<QRadioButton>(today, QStringLiteral("Sound_Always_Option"),
                                                QStringLiteral("Always sound warning"));
    // The speaker setting is not the user's to change here; the box only carries it through.
    Speaker_Option = control<QCheckBox>(today, QStringLiteral("Speaker_Option"),
                                        QStringLiteral("No soundcard, use computer speaker"));
    // The box is in no layout. Without this line it would appear at the frame's top left corner,
    // over the other controls, when the dialog is shown.
    Speaker_Option->setVisible(false);
    auto* todayLayout = new QGridLayout(today);
    todayLayout->addWidget(Command4, 0, 0);
    todayLayout->addWidget(SoundFile_Selected, 0, 1);
    auto* soundChoices = new QVBoxLayout;
    soundChoices->addWidget(No_Sound_Option);
    soundChoices->addWidget(Sound_Once_Option);
    soundChoices->addWidget(Sound_Always_Option);
    todayLayout->addLayout(soundChoices, 1, 0, 1, 2);

    auto* alarm =
        control<QGroupBox>(this, QStringLiteral("Frame3"), QStringLiteral("Default alarm sound"));
    SpecialSoundFile_Selected = control<QPushButton>(
        alarm, QStringLiteral("SpecialSoundFile_Selected"), QStringLiteral("Change"));
    SpecialSound_Selected = pathBox(alarm, QStringLiteral("SpecialSound_Selected"));
    auto* alarmLayout = new QHBoxLayout(alarm);
    alarmLayout->addWidget(SpecialSoundFile_Selected);
    alarmLayout->addWidget(SpecialSound_Selected, 1);

    auto* program =
        control<QGroupBox>(this, QStringLiteral("Frame4"), QStringLiteral("Program options"));
    Startup_Option = control<QCheckBox>(program, QStringLiteral("Startup_Option"),
                                        QStringLiteral("Auto-scroll messages    Delay (sec.):"));
    Scroll_Delay_txt = numberBox(program, QStringLiteral("Scroll_Delay_txt"));
    Remove_Outdated_Option = control<QCheckBox>(program, QStringLiteral("Remove_Outdated_Option"),
                                                QStringLiteral("Remove outdated messages"));
    Confirm_Option = control<QCheckBox>(program, QStringLiteral("Confirm_Option"),
                                        QStringLiteral("Confirm delete"));
    Auto_Close_Option =
        control<QCheckBox>(program, QStringLiteral("Auto_Close_Option"),
                           QStringLiteral("Minimize after 30 seconds if no action"));
    No_Repeat_Launch_Option =
        control<QCheckBox>(program, QStringLiteral("No_Repeat_Launch_Option"),
                           QStringLiteral("No auto-launch if restart within 15 minutes"));
    auto* colourLabel =
        control<QLabel>(program, QStringLiteral("Label3"), QStringLiteral("Text background color"));
    LightGrey_Option = control<QRadioButton>(program, QStringLiteral("LightGrey_Option"),
                                             QStringLiteral("Light grey (HiColor required)"));
    Grey_Option =
        control<QRadioButton>(program, QStringLiteral("Grey_Option"), QStringLiteral("Grey"));
    White_Option =
        control<QRadioButton>(program, QStringLiteral("White_Option"), QStringLiteral("White"));
    auto* minimizeLabel =
        control<QLabel>(program, QStringLiteral("Label4"), QStringLiteral("Minimizing"));
    Icon_Option = control<QRadioButton>(program, QStringLiteral("Icon_Option"),
                                        QStringLiteral("Minimize to clock icon"));
    IconTaskbar_Option =
        control<QRadioButton>(program, QStringLiteral("IconTaskbar_Option"),
                              QStringLiteral("Minimize to clock icon and system tray"));
    Taskbar_Option =
        control<QRadioButton>(program, QStringLiteral("Taskbar_Option"),
                              QStringLiteral("Minimize to system tray, no clock icon"));
    Clock_on_top_Option = control<QCheckBox>(program, QStringLiteral("Clock_on_top_Option"),
                                             QStringLiteral("Clock icon always on top"));
    // Two choices in one frame: each is a group of its own.
    for (const auto& choices :
         {std::initializer_list<QRadioButton*>{LightGrey_Option, Grey_Option, White_Option},
          std::initializer_list<QRadioButton*>{Icon_Option, IconTaskbar_Option, Taskbar_Option}}) {
        // A button group is exclusive by default. Without the two groups all six buttons would
        // exclude one another through their common parent, and when Form_Load checks the colour it
        // would clear the minimizing choice it had set just before.
        auto* group = new QButtonGroup(program);
        for (QRadioButton* choice : choices)
            group->addButton(choice);
    }
    auto* programLayout = new QVBoxLayout(program);
    auto* scrollRow = new QHBoxLayout;
    scrollRow->addWidget(Startup_Option);
    scrollRow->addWidget(Scroll_Delay_txt);
    scrollRow->addStretch(1);
    programLayout->addLayout(scrollRow);
    for (QWidget* w : std::initializer_list<QWidget*>{Remove_Outdated_Option, Confirm_Option,
                                                      Auto_Close_Option, No_Repeat_Launch_Option})
        programLayout->addWidget(w);
    programLayout->addSpacing(6);
    programLayout->addWidget(colourLabel);
    for (QWidget* w : std::initializer_list<QWidget*>{LightGrey_Option, Grey_Option, White_Option})
        programLayout->addWidget(w);
    programLayout->addSpacing(6);
    programLayout->addWidget(minimizeLabel);
    for (QWidget* w : std::initializer_list<QWidget*>{Icon_Option, IconTaskbar_Option,
                                                      Taskbar_Option, Clock_on_top_Option})
        programLayout->addWidget(w);
    programLayout->addStretch(1);

    Command1 = control<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&OK"));
    Command2 = control<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Cancel"));

    auto* layout = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(defaults);
    left->addWidget(today);
    left->addWidget(alarm);
    left->addStretch(1);
    layout->addLayout(left, 0, 0);
    layout->addWidget(program, 0, 1);
    layout->addWidget(Command1, 1, 0, Qt::AlignLeft);
    layout->addWidget(Command2, 1, 1, Qt::AlignRight);
    // Keeps the dialog at the size its contents ask for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    withoutDefaultButton(this);
    for (QPushButton* b : {Command1, Command2})
        focusFollowsMouse(b);
    // Sends the events of both number boxes through eventFilter, which selects their contents when
    // they get the focus.
    Advance_Days->installEventFilter(this);
    Scroll_Delay_txt->installEventFilter(this);
    connect(Command4, &QPushButton::clicked, this, &Options::Command4_Click);
    connect(SpecialSoundFile_Selected, &QPushButton::clicked, this,
            &Options::SpecialSoundFile_Selected_Click);
    connect(Command1, &QPushButton::clicked, this, &Options::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Options::Command2_Click);
}

void Options::Form_Load()
{
    // Brings the shared state in line with the settings file before anything is shown. This
    // matters for AutoClose: its copy in memory may have been switched off for the current run,
    // while the check box has to show the stored choice.
    ReadOptions(m_ctx);
    const QColor back = colourFromBgr(m_state.TextBackColor);
    for (QLineEdit* box :
         {Scroll_Delay_txt, Advance_Days, SoundFile_Selected, SpecialSound_Selected}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, back);
        box->setPalette(p);
    }
    CenterForm(this);

    const SharedState& s = m_state;
    Startup_Option->setChecked(s.AutoScroll);
    Remove_Outdated_Option->setChecked(s.RemoveOutdatedOption);
    // Must come before the flag is cleared below. The other way round the box would always be
    // unchecked, and OK would store that as the user's choice.
    Auto_Close_Option->setChecked(s.AutoClose);
    // A pending automatic minimize would hide the window the user is working in.
    m_state.AutoClose = false;
    Speaker_Option->setChecked(s.UseSpeaker);
    Clock_on_top_Option->setChecked(s.ClockOnTop);
    No_Repeat_Launch_Option->setChecked(s.NoRepeatLaunch);
    showNumber(Advance_Days, QString::number(s.DefaultAdvanceDays));
    // In seconds with their fraction, so that OK stores the same delay again.
    showNumber(Scroll_Delay_txt, m_ctx.locale.locale().toString(s.ScrollDelay / 1000.0, 'g',
                                                                QLocale::FloatingPointShortest));
    // A keyword the dialog does not know selects nothing, and OK then keeps it.
    const std::pair<const char*, QRadioButton*> repeats[] = {
        {"ONCE", Once_Option},    {"DAYLY", Every_Day},   {"WEEKLY", Every_Week},
        {"MONTHLY", Every_Month}, {"YEARLY", Every_Year},
    };
    // The comparison is exact, so the spellings in the list, "DAYLY" included, are part of the
    // settings format. Command1_Click has the same list; a keyword changed in one place only would
    // be stored by OK and then select nothing at the next opening.
    for (const auto& [keyword, option] : repeats) {
        if (s.DefaultRepeat == QLatin1String(keyword))
            option->setChecked(true);
    }
    // Unlike an unknown repeat keyword, an unknown mode does not survive: it selects the clock
    // icon, and OK then stores "ICON".
    if (s.MinimizeMode == u"ICON AND TASKBAR")
        IconTaskbar_Option->setChecked(true);
    else if (s.MinimizeMode == u"TASKBAR")
        Taskbar_Option->setChecked(true);
    else
        Icon_Option->setChecked(true);
    // A stored colour that is none of the three selects White. With 0x808080, for example, the
    // text boxes above are painted in that grey, but OK replaces it with White.
    if (s.TextBackColor == LightGrey)
        LightGrey_Option->setChecked(true);
    else if (s.TextBackColor == Grey)
        Grey_Option->setChecked(true);
    else
        White_Option->setChecked(true);
    // The window is not active yet, so changeEvent has not filled the path boxes; this does it for
    // the first display.
    Form_Activate();
    // Set in this order, so that with both flags set "Sound warning once" is the one selected.
    if (s.NoSound)
        No_Sound_Option->setChecked(true);
    if (s.SoundOnce)
        Sound_Once_Option->setChecked(true);
    // Two flags hold three choices: NoSound alone is silence, SoundOnce alone is one warning, and
    // neither means always. Command1_Click writes them back from the buttons, so a file with both
    // flags set comes out of OK with SoundOnce alone.
    if (!s.NoSound && !s.SoundOnce)
        Sound_Always_Option->setChecked(true);
    Confirm_Option->setChecked(s.ConfirmRemoval);

    Advance_Days->setFocus();
    Advance_Days->selectAll();
}

// Lower case and shortening are for display only. The full paths stay in the shared state, and OK
// takes them from there, not from these boxes.
void Options::Form_Activate()
{
    SoundFile_Selected->setText(ShortenPath(m_state.SoundFile.toLower(), SoundPathWidth));
    SpecialSound_Selected->setText(ShortenPath(m_state.AlarmSoundFile.toLower(), SoundPathWidth));
}

// ActivationChange arrives both when the window becomes active and when it stops being so; the
// second test leaves only the first case. Coming back from another window thus shows the sound
// paths as they are now.
void Options::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QDialog::changeEvent(event);
}

// Only watches: the event goes on to the base class, so the box still handles its focus as usual.
// The box is also the timer's context object, so if it is destroyed before the timer fires, the
// call is dropped.
bool Options::eventFilter(QObject* watched, QEvent* event)
{
    // The whole number is selected, so that typing replaces it; after the click that gave the
    // focus, which would place the cursor instead.
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void Options::keyPressEvent(QKeyEvent* event)
{
    // A key that has pressed a button is finished here; passing it on as well could let QDialog
    // act on the same key a second time.
    if (pressFocusedButton(this, event))
        return;
    // Escape presses Cancel.
    QDialog::keyPressEvent(event);
}

// Asks the file picker for a sound: the alarm sound when alarmSound is true, otherwise the "Today"
// warning. All five flags are written, because the picker expects exactly one to be set and an
// earlier use may have left another on. Cancelling the picker changes neither path; its OK stores
// one only for an existing file with ".wav" in its path.
void Options::pickSound(bool alarmSound)
{
    m_state.PickOpenFile = false;
    m_state.PickNewFile = false;
    m_state.PickSound = !alarmSound;
    m_state.PickAlarmSound = alarmSound;
    m_state.PickSaveAs = false;
    m_ctx.ui.showFilePicker();
    // The chosen file is stored by the picker; written to the settings only by OK.
    Form_Activate();
}

void Options::Command4_Click()
{
    pickSound(false);
}

void Options::SpecialSoundFile_Selected_Click()
{
    pickSound(true);
}

// Tells the user what is wrong and puts them back in the box at fault. The text is selected here
// too, since a box that already has the focus gets no focus event for eventFilter to react to.
// Callers return straight after it, so the dialog stays open.
void Options::refuse(QLineEdit* box, const QString& message)
{
    m_ctx.ui.messageBox(message, UserInterface::Ok);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// Checks, then stores, then closes. A delay that is no number is reported first, then a bad day
// count, then a delay out of range, one message for each press of OK.
void Options::Command1_Click()
{
    const QLocale& locale = m_ctx.locale.locale();
    const std::optional<double> days = typedNumber(Advance_Days->text(), locale);
    const std::optional<double> seconds = typedNumber(Scroll_Delay_txt->text(), locale);
    if (!seconds)
        return refuse(Scroll_Delay_txt, DelayMessage);
    // The bounds lie just outside the range so that fractions near its ends pass and are rounded
    // later. With a maximum of 31, as DaysMessage has it, 31.9 and -0.9 are accepted, while 32 and
    // -1 are refused.
    if (!days || *days <= -1 || *days >= MaxAdvanceDays + 1)
        return refuse(Advance_Days, DaysMessage);
    // At most what the message promises, whatever the box's width: one widened to show a stored
    // fraction ("0.5") takes three digits. And some time between pages: none (or less than a
    // millisecond once rounded) would stop them after the first, and no page turns a negative
    // time apart.
    if (*seconds > MaxDelaySeconds || qRound(*seconds * 1000.0) < 1)
        return refuse(Scroll_Delay_txt, DelayMessage);

    // The sounds chosen in this dialog are held in memory until OK; the other settings it does
    // not show are taken from the file as it is now.
    const QString soundFile = m_state.SoundFile;
    const QString alarmSoundFile = m_state.AlarmSoundFile;
    // The function captures locals by reference and relies on the checks above: both numbers are
    // known to be present when it dereferences them.
    updateOptions(m_ctx, [&](SharedState& s) {
        s.AutoScroll = Startup_Option->isChecked();
        // Rounding can step just outside the range the check let through: 31.9 becomes 32 and is
        // clamped to 31, and -0.9 becomes -1 and is clamped to 0. Without the clamp the cast to
        // quint8 would turn that -1 into 255.
        s.DefaultAdvanceDays = static_cast<quint8>(std::clamp(qRound(*days), 0, MaxAdvanceDays));
        // Typed in seconds, held in whole milliseconds: "0.5" is stored as 500, which Form_Load
        // divides by 1000 and shows as 0.5 again. The check above keeps the result between 1 and
        // 99000.
        s.ScrollDelay = qRound(*seconds * 1000.0);
        const std::pair<const char*, QRadioButton*> repeats[] = {
            {"ONCE", Once_Option},    {"DAYLY", Every_Day},   {"WEEKLY", Every_Week},
            {"MONTHLY", Every_Month}, {"YEARLY", Every_Year},
        };
        for (const auto& [keyword, option] : repeats) {
            if (option->isChecked()) {
                s.DefaultRepeat = QLatin1String(keyword);
                break;
            }
        }
        s.MinimizeMode = IconTaskbar_Option->isChecked() ? QStringLiteral("ICON AND TASKBAR")
                         : Taskbar_Option->isChecked()   ? QStringLiteral("TASKBAR")
                                                         : QStringLiteral("ICON");
        s.RemoveOutdatedOption = Remove_Outdated_Option->isChecked();
        s.NoSound = No_Sound_Option->isChecked();
        s.SoundOnce = Sound_Once_Option->isChecked();
        // The clearing of this flag after updateOptions has to stay after it; done earlier, it
        // could be undone here by the user's choice.
        s.AutoClose = Auto_Close_Option->isChecked();
        s.ConfirmRemoval = Confirm_Option->isChecked();
        s.UseSpeaker = Speaker_Option->isChecked();
        s.ClockOnTop = Clock_on_top_Option->isChecked();
        s.NoRepeatLaunch = No_Repeat_Launch_Option->isChecked();
        s.TextBackColor = LightGrey_Option->isChecked() ? LightGrey
                          : Grey_Option->isChecked()    ? Grey
                                                        : White;
        s.SoundFile = soundFile;
        s.AlarmSoundFile = alarmSoundFile;
    });
    // Stored for the next start; for this run the user is at work, and nothing minimizes.
    m_state.AutoClose = false;
    // Comes last, because closing also sets off the deletion of the dialog.
    accept();
}

void Options::Command2_Click()
{
    reject();
}

// The returned dialog deletes itself when it closes, so callers must neither delete it nor use the
// pointer after that.
Options* openOptions(WindowOpener<Options>& options)
{
    Options* dialog = options.windowOrNew();
    bringForward(dialog);
    return dialog;
}

} // namespace kelvaro
