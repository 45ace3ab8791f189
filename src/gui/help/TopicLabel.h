#pragma once

#include <QLabel>

namespace kelvaro {

// A label that acts as a link: a click opens what it names. It takes the keyboard focus too (Tab,
// or the arrow keys between neighbours), shows it with a focus frame, and Enter or Space then act
// as the click, so every topic can be opened without a mouse.
class TopicLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopicLabel)
public:
    explicit TopicLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace kelvaro
