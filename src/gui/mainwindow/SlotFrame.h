#pragma once

#include <QGroupBox>

namespace kelvaro {

// The frame of a board slot, its caption the slot's date line. Its border stays in one place
// whether the slot holds a message or is empty, so a page with empty slots stays even.
class SlotFrame final : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotFrame)
public:
    explicit SlotFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kelvaro
