// The main window as the board an alarm window rings over: the alarm changes its date lines and
// keeps its clock running.
#include "gui/mainwindow/MainForm.h"

#include <QGroupBox>
#include <QLineEdit>

namespace kelvaro {

QString MainForm::dateCaption(int slot) const
{
    Q_ASSERT(slot >= 1 && slot <= int(Message.size()));
    return Message[static_cast<std::size_t>(slot - 1)].Date->title();
}

void MainForm::setDateCaption(int slot, const QString& caption)
{
    Q_ASSERT(slot >= 1 && slot <= int(Message.size()));
    Message[static_cast<std::size_t>(slot - 1)].Date->setTitle(caption);
}

void MainForm::setClockText(const QString& text)
{
    The_Time->setText(text);
}

} // namespace kelvaro
