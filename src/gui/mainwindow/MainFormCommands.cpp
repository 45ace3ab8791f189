// The commands of the main window's menus, buttons and tray menu. Each one that counts as a user
// action clears AutoClose; those that read the settings file afterwards re-arm it when the saved
// setting is on, those that read it first leave it cleared.
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/WindowOpening.h"
#include "store/Settings.h"
#include "store/Startup.h"

namespace kelvaro {

void MainForm::GetSystemDirs()
{
    m_ui.getSystemDirs();
}

void MainForm::mCheck_Messages_Click()
{
    m_state.AutoClose = false;
    UpdateBoard();
}

void MainForm::mNew_file_Click()
{
    m_state.AutoClose = false;
    // One "New message file" record on the board, no file named yet; the picker names it.
    InitMessages(m_ctx, true, false);
}

void MainForm::openFilePicker(PickMode mode)
{
    SharedState& s = m_state;
    s.PickOpenFile = mode == PickMode::OpenFile;
    s.PickSaveAs = mode == PickMode::SaveAs;
    s.PickNewFile = false;
    s.PickSound = mode == PickMode::Sound;
    s.PickAlarmSound = mode == PickMode::AlarmSound;
    m_windows.showFilePicker();
}

void MainForm::mOpen_file_Click()
{
    m_state.AutoClose = false;
    ReadOptions(m_ctx);
    openFilePicker(PickMode::OpenFile);
}

void MainForm::mSave_As_Click()
{
    m_state.AutoClose = false;
    ReadOptions(m_ctx);
    openFilePicker(PickMode::SaveAs);
}

void MainForm::mQuit_Click()
{
    close();
}

void MainForm::Edit_Message_Click()
{
    m_state.AutoClose = false;
    m_windows.showMessageList(*this);
}

void MainForm::Simple_Click()
{
    m_state.AutoClose = false;
    m_windows.showCountdown();
}

void MainForm::Edit_Notes_Click()
{
    m_windows.showNotes();
    m_state.AutoClose = false;
}

void MainForm::Options_Button_Click()
{
    m_state.AutoClose = false;
    m_windows.showOptions();
}

void MainForm::Command4_Click()
{
    setWindowState((windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

void MainForm::mSound_Click()
{
    m_state.AutoClose = false;
    ReadOptions(m_ctx);
    const QString before = m_state.SoundFile;
    openFilePicker(PickMode::Sound);
    const QString chosen = m_state.SoundFile;
    // The picker may have stayed open a long time: only the sound it chose is written.
    updateOptions(m_ctx, [&](SharedState& s) {
        if (chosen != before)
            s.SoundFile = chosen;
    });
}

void MainForm::mSpecialSound_Click()
{
    m_state.AutoClose = false;
    ReadOptions(m_ctx);
    const QString before = m_state.AlarmSoundFile;
    openFilePicker(PickMode::AlarmSound);
    const QString chosen = m_state.AlarmSoundFile;
    // The picker may have stayed open a long time: only the sound it chose is written.
    updateOptions(m_ctx, [&](SharedState& s) {
        if (chosen != before)
            s.AlarmSoundFile = chosen;
    });
}

void MainForm::mShortcut_Click()
{
    // Each outcome, the shortcut already there included, is told to the user by the shortcut
    // routine itself.
    GetSystemDirs();
    m_ui.createStartupShortcut();
}

void MainForm::mHelpMain_Click()
{
    m_windows.showHelp();
}

void MainForm::mAbout_Click()
{
    m_state.AutoClose = false;
    m_windows.showAbout();
}

void MainForm::mTrayOpen_Click()
{
    restoreWindow();
}

void MainForm::mTrayAboiut_Click()
{
    // From the tray the window is not being used: auto-minimize keeps its course.
    m_windows.showAbout();
}

void MainForm::mTrayClose_Click()
{
    // Back to normal first, so the position saved is the normal window's.
    restoreWindow();
    close();
}

} // namespace kelvaro
