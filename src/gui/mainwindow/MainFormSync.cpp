#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/SyncSchedule.h"
#include "gui/mainwindow/WindowOpening.h"

namespace kelvaro {

void MainForm::mSync_Click()
{
    m_windows.showSync();
}

void MainForm::mSyncNow_Click()
{
    // Without an account there is nothing to sync with: the dialog sets one up.
    if (!m_syncSchedule || !m_syncSchedule->hasAccount()) {
        m_windows.showSync();
        return;
    }
    m_syncSchedule->syncNow();
}

} // namespace kelvaro
