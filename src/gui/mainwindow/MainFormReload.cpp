// Changes made to the message file outside the program (a sync program, a hand edit, another
// copy of Kelvaro): the file is watched, read again when it changed, and the board shows it.
#include "gui/mainwindow/MainForm.h"
#include "platform/FileWatch.h"
#include "store/MessageFile.h"
#include "store/PathRoutines.h"

#include <QApplication>

namespace kelvaro {

void MainForm::watchMessageFile()
{
    m_messageWatch->setPath(m_state.MessageFile);
}

void MainForm::showLoadedMessages()
{
    // From the first page, as after start-up: what changed may be on any page.
    m_state.CurrentPage = 0;
    m_state.JustLoaded = true;
    UpdateBoard();
}

void MainForm::MessageFile_Changed()
{
    // A window or a question open in front may hold a place in the table while it waits; the
    // table is replaced only once none is. A save meanwhile makes its change on the new version.
    if (QApplication::activeModalWidget() || m_unloading) {
        m_messageWatch->retryLater();
        return;
    }
    // Read again, the board and the message list have followed it by the time this returns.
    if (reloadMessageFile(m_ctx) != ReloadOutcome::Reloaded)
        return;
    m_ui.showNotice(QStringLiteral("The message file \"%1\" was changed outside Kelvaro and has "
                                   "been read again.")
                        .arg(FileNameOf(m_state.MessageFile)));
}

} // namespace kelvaro
