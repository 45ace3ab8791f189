// The main window as the board an alarm window rings over: the alarm changes its date lines and
// keeps its clock running.
#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/MainForm.h"

#include <QGroupBox>
#include <QLineEdit>

namespace kelvaro {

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
