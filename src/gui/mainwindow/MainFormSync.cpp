/*
 * Ties the main window to a sync schedule, whose statusChanged signal refreshes the status on the
 * board; showSyncStatus needs the schedule set first, while the two menu commands work without
 * one.
 */
#include "gui/mainwindow/Board.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/SyncSchedule.h"
#include "gui/mainwindow/WindowOpening.h"
#include "sync/SyncStatusLine.h"

namespace kelvaro {

void MainForm::setSyncSchedule(SyncSchedule* schedule)
{
    m_syncSchedule = schedule;
    connect(schedule, &SyncSchedule::statusChanged, this, &MainForm::showSyncStatus);
}

void MainForm::showSyncStatus()
{
    const sync::SyncStatusLine line =
        sync::describeSyncStatus(m_syncSchedule->status(), m_clock.now(), QLocale());
    // Without an account the brief text is empty, but the full text is still passed on.
    m_board->showSyncStatus(m_syncSchedule->hasAccount() ? line.brief : QString(), line.full);
}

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
