#include "gui/widgets/ClockBox.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace kelvaro {

namespace {

// How far a line edit keeps its line of text inside the contents its style gives it.
constexpr int LineMarginX = 2;

// The texts the box paints itself: a clock's digits and colons, whose line is as high as the
// font's. Anything else the line edit paints.
bool isClockText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if ((c < u'0' || c > u'9') && c != u':')
            return false;
    }
    return true;
}

} // namespace

QString clockText(QTime time)
{
    if (!time.isValid())
        return {};
    const int parts[] = {time.hour(), time.minute(), time.second()};
    QString text(8, u':');
    qsizetype at = 0;
    for (const int part : parts) {
        text[at] = QChar(u'0' + part / 10);
        text[at + 1] = QChar(u'0' + part % 10);
        at += 3;
    }
    return text;
}

ClockBox::ClockBox(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    // Qt paints nothing behind an opaque widget: the box paints its corners from its pictures.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_layout.setCacheEnabled(true);
    connect(this, &QLineEdit::textChanged, this, &ClockBox::checkOwnPainting);
}

void ClockBox::paintEvent(QPaintEvent* event)
{
    if (m_checking || hasFocus() || hasSelectedText() || !isClockText(text())) {
        paintAsLineEdit(event);
        return;
    }
    QStyleOptionFrame option;
    initStyleOption(&option);
    if (m_blank.isNull() || m_blankState != option.state ||
        m_blank.devicePixelRatio() != devicePixelRatioF()) {
        takeBlank(option);
        m_ownText = OwnText::Unchecked;
    }
    // Compared at the next new time, outside any paint (a widget is not painted into two places at
    // once) and a second after the start-up's first paint, when the first page is long drawn.
    if (m_ownText == OwnText::Unchecked)
        m_ownText = OwnText::Pending;
    QPoint topLeft;
    if (m_ownText != OwnText::Yes || !placeText(&topLeft)) {
        paintAsLineEdit(event);
        return;
    }
    QPainter painter(this);
    paintOwnText(painter, topLeft);
}

void ClockBox::paintAsLineEdit(QPaintEvent* event)
{
    takeBehind();
    {
        QPainter painter(this);
        const QRect area = event->rect();
        const qreal ratio = m_behind.devicePixelRatio();
        painter.drawPixmap(area, m_behind,
                           QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }
    QLineEdit::paintEvent(event);
}

void ClockBox::takeBehind()
{
    const qreal ratio = devicePixelRatioF();
    if (!m_behind.isNull() && m_behind.devicePixelRatio() == ratio)
        return;
    m_behind = QPixmap(size() * ratio);
    m_behind.setDevicePixelRatio(ratio);
    m_behind.fill(Qt::transparent);
    // The frame with the window's background under it, as Qt would paint them behind a box that
    // is not opaque; the frame's other children are not drawn.
    if (QWidget* frame = parentWidget())
        frame->render(&m_behind, QPoint(), QRegion(geometry()), DrawWindowBackground);
}

void ClockBox::takeBlank(const QStyleOptionFrame& option)
{
    takeBehind();
    m_blank = m_behind.copy();
    m_blank.setDevicePixelRatio(m_behind.devicePixelRatio());
    {
        QPainter painter(&m_blank);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    }
    m_blankState = option.state;
    m_textArea = style()
                     ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                     .marginsRemoved(textMargins());
    // A line edit makes its line as high as the font, or as the text's own box where that is
    // higher; for a clock's text that is the same for every time.
    const QFontMetrics metrics = fontMetrics();
    m_lineHeight = qMax(metrics.boundingRect(text()).height(), metrics.height());
}

void ClockBox::layOut()
{
    if (m_layout.text() == text() && m_layout.font() == font() && m_layout.lineCount() == 1)
        return;
    // As the line edit lays out its text: one line, in the box's direction.
    m_layout.setFont(font());
    m_layout.setText(text());
    QTextOption option = m_layout.textOption();
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    m_layout.createLine();
    m_layout.endLayout();
}

bool ClockBox::placeText(QPoint* topLeft)
{
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
    if ((alignment & Qt::AlignVertical_Mask) != Qt::AlignVCenter)
        return false;
    layOut();
    const QTextLine line = m_layout.lineAt(0);
    const QRect lineBox(m_textArea.x() + LineMarginX,
                        m_textArea.y() + (m_textArea.height() - m_lineHeight + 1) / 2,
                        m_textArea.width() - 2 * LineMarginX, m_lineHeight);
    const int used = qRound(line.naturalTextWidth()) + 1;
    // A text wider than the box scrolls with the cursor: the line edit knows where.
    if (used > lineBox.width())
        return false;
    int indent = 0;
    if (alignment & Qt::AlignRight)
        indent = used - lineBox.width() + 1;
    else if (alignment & Qt::AlignHCenter)
        indent = (used - lineBox.width()) / 2;
    // The line's top lies where the font's ascent would put the baseline.
    *topLeft = lineBox.topLeft() - QPoint(indent, qRound(line.ascent()) - fontMetrics().ascent());
    return true;
}

void ClockBox::paintOwnText(QPainter& painter, QPoint topLeft)
{
    painter.drawPixmap(0, 0, m_blank);
    painter.setClipRect(m_textArea);
    painter.setPen(palette().text().color());
    m_layout.draw(&painter, topLeft, {}, m_textArea);
}

void ClockBox::checkOwnPainting()
{
    if (m_ownText != OwnText::Pending)
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    QPoint topLeft;
    // Changed since the paint that asked, and not yet painted again: the next paint asks anew.
    if (m_blank.isNull() || m_blankState != option.state || hasFocus() || hasSelectedText() ||
        !isClockText(text())) {
        m_ownText = OwnText::Unchecked;
        return;
    }
    if (!placeText(&topLeft)) {
        m_ownText = OwnText::No;
        return;
    }
    const qreal ratio = devicePixelRatioF();
    QImage own(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    own.setDevicePixelRatio(ratio);
    own.fill(Qt::transparent);
    QImage lineEdits = own.copy();
    {
        QPainter painter(&own);
        paintOwnText(painter, topLeft);
    }
    m_checking = true;
    render(&lineEdits, QPoint(), QRegion(), RenderFlags());
    m_checking = false;
    m_ownText = own == lineEdits ? OwnText::Yes : OwnText::No;
}

void ClockBox::forgetPictures()
{
    m_behind = QPixmap();
    m_blank = QPixmap();
    m_ownText = OwnText::Unchecked;
}

void ClockBox::changeEvent(QEvent* event)
{
    forgetPictures();
    QLineEdit::changeEvent(event);
}

void ClockBox::moveEvent(QMoveEvent* event)
{
    forgetPictures();
    QLineEdit::moveEvent(event);
}

void ClockBox::resizeEvent(QResizeEvent* event)
{
    forgetPictures();
    QLineEdit::resizeEvent(event);
}

void ClockBox::focusInEvent(QFocusEvent* event)
{
    forgetPictures();
    QLineEdit::focusInEvent(event);
}

void ClockBox::focusOutEvent(QFocusEvent* event)
{
    forgetPictures();
    QLineEdit::focusOutEvent(event);
}

} // namespace kelvaro
