#include "gui/widgets/ClockBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace kelvaro {

ClockBox::ClockBox(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    // Qt paints nothing behind an opaque widget: the box paints its corners from m_behind.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClockBox::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    if (m_behind.isNull() || m_behind.devicePixelRatio() != ratio) {
        m_behind = QPixmap(size() * ratio);
        m_behind.setDevicePixelRatio(ratio);
        m_behind.fill(Qt::transparent);
        // The frame with the window's background under it, as Qt would paint them behind a box
        // that is not opaque; the frame's other children are not drawn.
        if (QWidget* frame = parentWidget())
            frame->render(&m_behind, QPoint(), QRegion(geometry()), DrawWindowBackground);
    }
    {
        QPainter painter(this);
        const QRect area = event->rect();
        painter.drawPixmap(area, m_behind,
                           QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }
    QLineEdit::paintEvent(event);
}

void ClockBox::changeEvent(QEvent* event)
{
    m_behind = QPixmap();
    QLineEdit::changeEvent(event);
}

void ClockBox::moveEvent(QMoveEvent* event)
{
    m_behind = QPixmap();
    QLineEdit::moveEvent(event);
}

void ClockBox::resizeEvent(QResizeEvent* event)
{
    m_behind = QPixmap();
    QLineEdit::resizeEvent(event);
}

} // namespace kelvaro
