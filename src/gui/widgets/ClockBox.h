#pragma once

#include <QLineEdit>
#include <QPixmap>

namespace kelvaro {

// A read-only text box for a clock, whose text changes every second. A line edit's corners are
// rounded, so every change of its text would have Qt paint what lies behind the box first: the
// frame around it and the window's background, again and again. This box keeps a picture of what
// lies behind it, taken at its first paint, and paints that picture itself: a new time repaints
// the box alone. It looks exactly like a line edit.
class ClockBox final : public QLineEdit {
public:
    explicit ClockBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the frame behind draws where the box stands: taken again after a change of the box's
    // place or of anything that changes how the frame draws (palette, font, style, enabled or
    // active state).
    QPixmap m_behind;
};

} // namespace kelvaro
