#pragma once

#include "gui/alarms/Missed_Alarms.h"
#include "gui/alarms/Simple_Alarm.h"
#include "gui/help/About.h"
#include "gui/help/HelpMain.h"
#include "gui/mainwindow/WindowOpening.h"
#include "gui/messages/Notes.h"
#include "gui/messages/Select_Message.h"
#include "gui/settings/Options.h"
#include "gui/settings/SyncDialog.h"
#include "gui/widgets/WindowOpener.h"
#include "store/StoreContext.h"

#include <QPointer>

namespace kelvaro {

class DesktopNotifications;
class Sound;

// The program's own windows, as the main window opens them: the modal ones for as long as they
// are up, the others kept one of each kind for the life of the program. A window still open when
// this goes goes with it.
class OneWindowEach final : public WindowOpening {
public:
    OneWindowEach(const StoreContext& ctx, Sound& sound, DesktopNotifications& notifications);

    void showEditor(Editor& editor) override;
    void showFilePicker() override;
    void showAlarm(AlarmBoard& board) override;
    void showMissedAlarms(const QList<MissedAlarm>& alarms) override;
    QString askCalendarFile(CalendarFileUse use, QWidget* parent) override;
    void showMessageList(MainForm& mainWindow) override;
    void showOptions() override;
    void showCountdown() override;
    void showNotes() override;
    void showHelp() override;
    void showAbout() override;
    void showSync() override;

    // The keyring and the background sync the sync dialog works with; without them (a test that
    // needs no sync) the dialog does not open.
    void setSync(Keyring* keyring, sync::BackgroundSync* sync);

    // The message list while it is open.
    Select_Message* messageList() const { return m_messageList.window(); }
    // The list of missed alarms while it is open.
    Missed_Alarms* missedAlarms() const { return m_missedAlarms.window(); }

private:
    Select_Message* makeMessageList();

    StoreContext m_ctx;
    Sound& m_sound;
    DesktopNotifications& m_notifications;
    // The main window the message list is opened for: its owner and its New.
    QPointer<MainForm> m_listOwner;
    WindowOpener<Select_Message> m_messageList{[this] { return makeMessageList(); }};
    WindowOpener<Options> m_options{[this] { return new Options(m_ctx); }};
    WindowOpener<Missed_Alarms> m_missedAlarms{
        [this] { return new Missed_Alarms(m_ctx.locale, m_notifications); }};
    SimpleAlarmOpener m_countdown;
    NotesOpener m_notes{m_ctx};
    WindowOpener<HelpMain> m_help{[] { return new HelpMain; }};
    WindowOpener<About> m_about{[] { return new About; }};
    Keyring* m_keyring = nullptr;
    sync::BackgroundSync* m_sync = nullptr;
    WindowOpener<SyncDialog> m_syncDialog{
        [this] { return new SyncDialog(m_ctx.state, *m_keyring, *m_sync); }};
};

} // namespace kelvaro
