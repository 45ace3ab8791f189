#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QTextLayout>
#include <QTime>

class QStyleOptionFrame;

namespace kelvaro {

// The time as a clock shows it, "hh:mm:ss"; empty for an invalid time. Written digit by digit:
// formatting a time through a format string reads the format anew at every tick.
QString clockText(QTime time);

// A read-only text box for a clock, whose text changes every second. It looks exactly like a line
// edit, and is one, but it paints the time on a picture of the empty box rather than having the
// line edit paint everything anew: the style's rounded frame, the window's background behind its
// corners, a second layout of the text to measure it. A new time costs the text alone.
//
// After each new picture the box compares its own painting with the line edit's, to the pixel,
// and keeps to the line edit's where they differ (another style or Qt version): until the next
// new time after a change, the line edit paints. While the box shows a selection, has the focus or
// shows a text that is no time, the line edit paints it.
class ClockBox final : public QLineEdit {
public:
    explicit ClockBox(QWidget* parent = nullptr);

    // Whether the box paints its text on its picture of the empty box: it has checked that this
    // looks as the line edit's own painting does.
    bool paintsItsOwnText() const { return m_ownText == OwnText::Yes; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class OwnText { Unchecked, Pending, Yes, No };

    void forgetPictures();
    // What the frame behind draws where the box stands.
    void takeBehind();
    // The frame behind with the empty box on it, and where the text goes.
    void takeBlank(const QStyleOptionFrame& option);
    void paintAsLineEdit(QPaintEvent* event);
    // Lays the text out as the line edit does, when it has changed.
    void layOut();
    // The top left of the text's line where the line edit would put it; false when the box leaves
    // the text to the line edit.
    bool placeText(QPoint* topLeft);
    void paintOwnText(QPainter& painter, QPoint topLeft);
    // Compares the box's own painting with the line edit's.
    void checkOwnPainting();

    // Taken again after a change of the box's place or of anything that changes how the frame or
    // the box draw (palette, font, style, enabled, active or focus state).
    QPixmap m_behind;
    QPixmap m_blank;
    QStyle::State m_blankState;
    OwnText m_ownText = OwnText::Unchecked;
    bool m_checking = false;
    // The text's clip, and the height the line edit gives its line.
    QRect m_textArea;
    int m_lineHeight = 0;
    QTextLayout m_layout;
};

} // namespace kelvaro
