// The ways from the main window into the message editor: the "New Message" command and a
// double-click on a message of the board.
#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/WindowOpening.h"
#include "gui/messages/Editor.h"
#include "gui/messages/EditorOpening.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kelvaro {

void MainForm::New_Message_Click()
{
    openNewMessage(m_ctx, m_sound, this, [this](Editor& editor) { m_windows.showEditor(editor); });
}

void MainForm::Message_DblClick(int slot)
{
    m_state.AutoClose = false;
    const QString title = m_board->title(slot);
    const QString caption = m_board->dateCaption(slot);
    for (int i = 1; i <= m_state.MessageCount; ++i) {
        if (m_state.Messages(i, Field::Title).toText(m_locale) != title)
            continue;
        const QDate date = m_state.Messages(i, Field::Date).toDate(m_locale);
        if (!date.isValid() || !caption.contains(m_locale.shortDate(date)))
            continue;
        m_state.CurrentMessage = static_cast<qint16>(i);
        m_state.NewMessage = false;
        LoadEditor(m_ctx, m_sound, this, [this](Editor& editor) { m_windows.showEditor(editor); });
        return;
    }
}

} // namespace kelvaro
