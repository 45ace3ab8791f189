#include "gui/mainwindow/SlotFrame.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace kelvaro {

SlotFrame::SlotFrame(QWidget* parent) : QGroupBox(parent) {}

void SlotFrame::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Styles lower a frame's border to make room for its caption and raise it to the top when
    // there is none, some reading the caption from the option, others from the widget. Drawn
    // from the option alone, with a blank for a missing caption, the border keeps the place a
    // caption gives it.
    if (option.text.isEmpty())
        option.text = QStringLiteral(" ");
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, nullptr);
}

} // namespace kelvaro
