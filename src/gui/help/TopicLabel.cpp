#include "gui/help/TopicLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace kelvaro {

TopicLabel::TopicLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Room around the text for the focus frame.
    setContentsMargins(3, 1, 3, 1);
}

void TopicLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit clicked();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_Down:
        focusNextChild();
        return;
    default:
        // Escape and the rest belong to the window.
        QLabel::keyPressEvent(event);
    }
}

void TopicLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TopicLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Like a button: the click counts where the press began and the release ends on the label.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void TopicLabel::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        // Around the text only, not the whole width the layout may give the label: a pale
        // highlight with a dotted frame, plain to see on the white contents.
        const QRect text =
            style()
                ->itemTextRect(fontMetrics(), contentsRect(), alignment(), true, this->text())
                .adjusted(-3, -1, 3, 1) &
            rect();
        QPainter painter(this);
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlpha(48);
        painter.fillRect(text, highlight);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(text.adjusted(0, 0, -1, -1));
    }
    QLabel::paintEvent(event);
}

} // namespace kelvaro
