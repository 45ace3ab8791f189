// The main window's side of an alarm: it opens the alarm window and lets it change the board's
// date lines and the clock.
#include "gui/alarms/Alarm.h"
#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/MainForm.h"

#include <QGroupBox>
#include <QLineEdit>

namespace kelvaro {

void MainForm::openAlarmWindow()
{
    Alarm alarm(m_state, m_clock, m_locale, m_sound, m_ui, *this);
    alarm.exec();
}

QString MainForm::dateCaption(int slot) const
{
    return m_board->dateCaption(slot);
}

void MainForm::setDateCaption(int slot, const QString& caption)
{
    m_board->setDateCaption(slot, caption);
}

void MainForm::setClockText(const QString& text)
{
    The_Time->setText(text);
}

} // namespace kelvaro
