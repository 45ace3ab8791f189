#pragma once

#include "store/StoreContext.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace kelvaro {

// The desktop clock icon: a small black window without border or taskbar entry that shows the
// program icon, the time in bold and the date in cyan while the main window is minimized. The
// main window's clock feeds it (setTexts); it shows the time itself only when it is shown.
//
// It is placed at ClockLeft, ClockTop (twips), pulled back onto the screen; dragged by its
// background or its texts; kept above other windows when ClockOnTop is set, also when the setting
// changes while it is up. A double-click on
// the icon picture (or Enter while the icon is the active window), or any other close, brings the
// main window back first; a position the user dragged it to is written to the settings file when it
// closes.
//
// Controls carry the program's names as object names ("Image1", "Text1", "Text2").
class IconClock final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconClock)
public:
    // restoreMainWindow puts the main window back in its normal state and shows it.
    IconClock(StoreContext& ctx, std::function<void()> restoreMainWindow,
              QWidget* parent = nullptr);

    void setTexts(const QString& time, const QString& date);
    QString timeText() const;
    QString dateText() const;

    // Closes without writing the position and without waiting for anything: the settings were
    // put back to their defaults, and the icon must come back at the default place.
    void discard();

    bool Dragging = false;

public slots:
    void Image1_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeOnScreen();
    void Form_Activate();

    StoreContext& m_ctx;
    std::function<void()> m_restoreMainWindow;
    QPoint m_grab; // where on the icon the pointer took hold of it
    bool m_discarded = false;

    QLabel* Image1 = nullptr;
    QLabel* Text1 = nullptr;
    QLabel* Text2 = nullptr;
};

} // namespace kelvaro
