#pragma once

#include "gui/messages/EditorOpening.h"
#include "store/StoreContext.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace kelvaro {

class Sound;

// The message list: every message of the table, one line each with its date and title, from
// which the user opens a message in the editor, deletes one or starts a new one. Not modal; it
// is rebuilt from the table every time it becomes the active window, and when the table is read
// again from a file changed outside.
//
// Each line remembers the record it was built from. The main window's timers may roll dates
// forward and re-sort the table while the list is open, so a line's position is only a hint:
// Edit and Delete find the line's record again by its content and never act on another record.
//
// Controls carry the program's names as object names ("Date_List", "Selected_Title", "Edit",
// "Command1", "Delete", "Cancel"), so tests find them with findChild().
class Select_Message final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Select_Message)
public:
    // The text boxes take TextBackColor again: the settings changed.
    void applyTextBackColor();
    // showEditor shows the filled editor and returns when it has closed; newMessage is the main
    // window's new-message command, which returns when its editor closed.
    Select_Message(StoreContext& ctx, Sound& sound, ShowEditor showEditor,
                   std::function<void()> newMessage, QWidget* parent = nullptr);

    // Empties the list and fills it from the table again; nothing is selected afterwards.
    void rebuild();

    // True while this is the active window: only then does the focus follow the mouse.
    bool ListActive = false;

public slots:
    void Form_Activate();
    void Form_Deactivate();
    void Date_List_Click();
    void Edit_Click();
    void Command1_Click(); // New
    void Delete_Click();
    void Cancel_Click(); // Exit

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    QString lineFor(int row) const;
    // The selected line, -1 when none is.
    int selectedLine() const;
    // The table row of the selected line, found again by its content; 0 after telling the user
    // that nothing usable is selected.
    int selectedRecord();
    void say(const QString& text);
    UserInterface::Answer ask(const QString& text, int style, const QString& title);

    SharedState& m_state;
    StoreContext& m_ctx;
    Sound& m_sound;
    ShowEditor m_showEditor;
    std::function<void()> m_newMessage;
    // The content of the record each line was built from, line by line.
    std::vector<MessageTable::Row> m_lineRecords;
    // A box of this window took the activation away: getting it back is no return to the list.
    int m_boxesOpen = 0;
    bool m_leftForBox = false;

    QListWidget* Date_List = nullptr;
    QLabel* Selected_Title = nullptr;
    QPushButton* Edit = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Delete = nullptr;
    QPushButton* Cancel = nullptr;
};

} // namespace kelvaro
