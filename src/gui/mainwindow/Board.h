#pragma once

#include "store/StoreContext.h"

#include <QWidget>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvaro {

class Sound;
class TickTimer;

// The board of the main window: four messages a page from the display list, each under its date
// line, the page number with the << and >> buttons, and the number of messages shown.
//
// After a rebuild the Show_Delay timer turns the pages, from the current page on, every
// ScrollDelay until the last page (or, with AutoScroll off, back to the first); the buttons stop
// it. A message due today sounds SoundFile each time its slot is filled, unless an alarm is
// showing or the window is down.
//
// It places itself on its parent, the main window's client area, where that window's layout has
// it. Controls and the timer carry the program's names as object names ("Message1_Title",
// "PageNumber", "Show_Delay"), so tests find them with findChild().
class Board final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Board)
public:
    Board(const StoreContext& ctx, Sound& sound, QWidget* parent = nullptr);

    // The display list built again and the pages turned from the current page on.
    void UpdateBoard();
    // The display list built again, with the number of messages and pages; no page shown.
    void RefreshBoard();
    void RestartScrollTimer();
    // The page the page timer's waiting first tick would fill, filled now: for a window about
    // to be painted for the first time.
    void fillPageNow();
    // A changed ScrollDelay, taken at once by a timer that is turning pages.
    void applyScrollDelay();
    // Gives the text boxes the colour TextBackColor.
    void applyTextBackColor();

    // Whether the main window is up: neither minimized nor hidden by minimizing. The today sound
    // is heard only then. Without it the board asks its window whether it is minimized.
    void setWindowUp(std::function<bool()> windowUp);

    // The date line and the title of board slot 1 to 4, as shown.
    QString dateCaption(int slot) const;
    void setDateCaption(int slot, const QString& caption);
    QString title(int slot) const;
    // How the calendar sync last went, in the corner left of the count: brief there, whole in
    // its tooltip. An empty brief hides it.
    void showSyncStatus(const QString& brief, const QString& full);

public slots:
    void Show_Delay_Timer();
    void Back_Click();
    void Forward_Click();

signals:
    // A page has been filled; it is on the screen once the event loop next waits.
    void pageFilled();
    // The page turns after a rebuild stopped on the last page: the board has been shown whole.
    void scrollEnded();
    // A double-click on the title or the body of slot 1 to 4.
    void messageDoubleClicked(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct MessageSlot {
        QGroupBox* Date = nullptr;
        QLineEdit* Title = nullptr;
        QPlainTextEdit* Body = nullptr;
    };

    // Whether the slot's message is due today and sounds the warning.
    bool fillSlot(int slot, int row);
    // Whether the today warning sounds now: not under an alarm window, not while minimized.
    bool warningHeard() const;
    void turnTo(int page);
    const MessageSlot& slotAt(int slot) const;

    StoreContext m_ctx;
    Sound& m_sound;
    std::function<bool()> m_windowUp;

    std::array<MessageSlot, 4> Message{};
    QLabel* PageNumber = nullptr;
    QPushButton* Back = nullptr;
    QPushButton* Forward = nullptr;
    QLineEdit* Total_Messages = nullptr;
    QLabel* Sync_Status = nullptr;
    TickTimer* Show_Delay = nullptr;
};

} // namespace kelvaro
