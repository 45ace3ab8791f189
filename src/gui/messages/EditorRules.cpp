// The editor's rules while the user works in it: the date box and its step buttons, the
// repetition options, the birthday box and the alarm.
#include "gui/messages/Editor.h"
#include "gui/messages/Set_Alarm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

namespace kelvaro {

void Editor::showEditDate()
{
    Text1->setText(m_ctx.locale.shortDate(m_state.EditDate));
    Day_Box->setText(m_ctx.locale.dayName(m_state.EditDate));
}

int Editor::daysUntilEditDate() const
{
    return static_cast<int>(m_ctx.clock.today().daysTo(m_state.EditDate));
}

void Editor::Text1_KeyPress()
{
    Handmatig = true;
    Day_Box->clear();
}

void Editor::Text1_Change()
{
    if (!Handmatig)
        Day_Box->setText(m_ctx.locale.dayName(m_state.EditDate));
}

bool Editor::takeTypedDate()
{
    if (!Handmatig)
        return true;
    const QDate typed = m_ctx.locale.parseTypedDate(Text1->text());
    if (typed.isValid()) {
        m_state.EditDate = typed;
        showEditDate();
        return true;
    }
    m_ctx.ui.messageBox(QStringLiteral("Not a valid date. Please try again or use the arrows."),
                        UserInterface::Ok);
    Handmatig = false;
    showEditDate();
    Text1->setFocus(Qt::OtherFocusReason);
    return false;
}

void Editor::Text1_LostFocus()
{
    takeTypedDate();
}

void Editor::stepDate(int days, int months, int years)
{
    Handmatig = false;
    // Month and year steps land on the last day of a shorter month (31 January + 1 month is the
    // last day of February, 29 February + 1 year is 28 February).
    m_state.EditDate = m_state.EditDate.addDays(days).addMonths(months).addYears(years);
    Text1->setText(m_ctx.locale.shortDate(m_state.EditDate));
}

void Editor::Command1_Click()
{
    stepDate(0, 0, -1);
}

void Editor::Command4_Click()
{
    stepDate(0, -1, 0);
}

void Editor::Command5_Click()
{
    stepDate(-1, 0, 0);
}

void Editor::Command6_Click()
{
    stepDate(1, 0, 0);
}

void Editor::Command7_Click()
{
    stepDate(0, 1, 0);
}

void Editor::Command8_Click()
{
    stepDate(0, 0, 1);
}

QRadioButton* Editor::optionFor(const QString& keyword) const
{
    if (keyword == u"ONCE")
        return Once_Option;
    if (keyword == u"DAYLY")
        return Every_Day;
    if (keyword == u"WEEKLY")
        return Every_Week;
    if (keyword == u"MONTHLY")
        return Every_Month;
    if (keyword == u"YEARLY")
        return Every_Year;
    return nullptr;
}

QString Editor::selectedKeyword() const
{
    const std::pair<QRadioButton*, const char*> options[] = {
        {Once_Option, "ONCE"},    {Every_Day, "DAYLY"},   {Every_Week, "WEEKLY"},
        {Every_Month, "MONTHLY"}, {Every_Year, "YEARLY"},
    };
    for (const auto& [option, keyword] : options) {
        if (option->isChecked())
            return QString::fromLatin1(keyword);
    }
    return {};
}

void Editor::selectRepeat(const QString& keyword)
{
    if (QRadioButton* option = optionFor(keyword))
        selectOption(option);
}

void Editor::selectOption(QRadioButton* option)
{
    // Selecting runs the option's rule even when it is selected already.
    if (option->isChecked())
        repeatSelected(option);
    else
        option->setChecked(true);
}

void Editor::showAdvanceDays(const QString& days)
{
    // A value longer than the two characters the user types, from a file edited by hand (a
    // record's "100", a default of 200 in the settings), is shown whole: cut short, OK would store
    // a number nobody typed. While it is shown, as many characters as it has can be typed.
    Advance_Days->setMaxLength(std::max<int>(AdvanceDaysTyped, days.size()));
    Advance_Days->setText(days);
}

void Editor::repeatSelected(QRadioButton* option)
{
    if (option == Every_Day) {
        showAdvanceDays(QStringLiteral("0"));
        Advance_Days->setEnabled(false);
    } else {
        Advance_Days->setEnabled(true);
        showAdvanceDays(QString::number(m_state.DefaultAdvanceDays));
    }
    const bool yearly = option == Every_Year;
    Birthday_Frame->setEnabled(yearly);
    Is_Birthday->setEnabled(yearly);
    Is_Birthday->setChecked(false);
}

void Editor::Is_Birthday_Click()
{
    const bool ticked = Is_Birthday->isChecked();
    Label7->setEnabled(ticked);
    Year_Of_Birth->setEnabled(ticked);
}

void Editor::Year_Of_Birth_Change()
{
    if (!Value(Year_Of_Birth->text()).isNumeric())
        m_ctx.ui.messageBox(QStringLiteral("Non-numeric value entered. Please use numbers only"),
                            UserInterface::Ok);
}

void Editor::Command2_Click()
{
    // A date typed but not yet taken is taken first, or refused, so activation afterwards
    // cannot silently put the old date back.
    if (!takeTypedDate())
        return;
    Set_Alarm dialog(m_ctx, this);
    dialog.exec();
    // The box's enabled state alone says whether the message has an alarm.
    if (const std::optional<AlarmChoice> choice = dialog.choice()) {
        Alarm_Time_Text->setText(choice->time);
        Alarm_Time_Text->setEnabled(choice->on);
    }
    Form_Activate();
}

} // namespace kelvaro
