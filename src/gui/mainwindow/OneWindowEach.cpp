/*
 * Opens the program's windows on request, in two ways. The editor and the alarm run modally, so
 * their calls return only once the window has closed. The others go through opener members that
 * hold the open window, so asking again reaches that one instead of making a second. The store
 * context taken at construction is shared by the windows made here, while the sync dialog also
 * needs the two pointers given to setSync.
 */
#include "gui/mainwindow/OneWindowEach.h"

#include "gui/alarms/Alarm.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/messages/Editor.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/StoreEvents.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kelvaro {

namespace {

// QFileDialog reads ";;" as the divider between two filters.
const QString CalendarFilter = QStringLiteral("iCalendar files (*.ics);;All files (*)");

} // namespace

// The countdown opener is built from m_ctx, not ctx, so m_ctx must stay declared before
// m_countdown.
OneWindowEach::OneWindowEach(const StoreContext& ctx, Sound& sound,
                             DesktopNotifications& notifications)
    : m_ctx(ctx), m_sound(sound), m_notifications(notifications),
      m_countdown(m_ctx.state, m_ctx.clock, sound, notifications, m_ctx.ui)
{
}

void OneWindowEach::showEditor(Editor& editor)
{
    editor.exec();
}

void OneWindowEach::showFilePicker()
{
    // The store opens the picker through its user interface too (a new message file is named in
    // it): one picker, whoever asks.
    m_ctx.ui.showFilePicker();
}

void OneWindowEach::showAlarm(AlarmBoard& board)
{
    Alarm alarm(m_ctx.state, m_ctx.clock, m_ctx.locale, m_sound, m_notifications, m_ctx.ui, board);
    alarm.exec();
}

void OneWindowEach::showMissedAlarms(const QList<MissedAlarm>& alarms)
{
    // Asked before windowOrNew, which would make the answer true every time. A window already open
    // is not centred again, so it stays where the user moved it.
    const bool open = m_missedAlarms.window() != nullptr;
    Missed_Alarms* window = m_missedAlarms.windowOrNew();
    window->addAlarms(alarms);
    if (!open)
        CenterForm(window);
    m_missedAlarms.show();
}

// Returns an empty string when the user cancels either dialog.
QString OneWindowEach::askCalendarFile(CalendarFileUse use, QWidget* parent)
{
    const QFileInfo messages(m_ctx.state.MessageFile);
    if (use == CalendarFileUse::Import)
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Import iCalendar File"),
                                            messages.absolutePath(), CalendarFilter);
    // Only the last suffix is replaced: "team.old.dat" suggests "team.old.ics" in the same folder.
    // A name with nothing before its only dot, such as ".dat", gets the fixed name.
    const QString suggested = messages.dir().filePath((messages.completeBaseName().isEmpty()
                                                           ? QStringLiteral("Kelvaro")
                                                           : messages.completeBaseName()) +
                                                      QStringLiteral(".ics"));
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export iCalendar File"), suggested,
                                        CalendarFilter);
}

Select_Message* OneWindowEach::makeMessageList()
{
    // Read once, when the list is made; a list already open keeps this owner even if m_listOwner
    // changes later.
    MainForm* owner = m_listOwner;
    // A child of the main window, which it stays with; its editor opens as the main window's.
    return new Select_Message(
        m_ctx, m_sound, [this](Editor& editor) { showEditor(editor); },
        [owner] {
            if (owner)
                owner->New_Message_Click();
        },
        owner);
}

void OneWindowEach::showMessageList(MainForm& mainWindow)
{
    // Set first, because windowOrNew may call makeMessageList, which reads it.
    m_listOwner = &mainWindow;
    bringForward(m_messageList.windowOrNew());
}

void OneWindowEach::showOptions()
{
    openOptions(m_options);
}

void OneWindowEach::showCountdown()
{
    Simple_Alarm* countdown = m_countdown.show();
    // The countdown takes a new text colour as the other windows do; connected once, whichever
    // opening made it.
    if (m_ctx.events)
        QObject::connect(m_ctx.events, &StoreEvents::settingsChanged, countdown,
                         &Simple_Alarm::applyTextBackColor, Qt::UniqueConnection);
}

void OneWindowEach::showNotes()
{
    m_notes.show();
}

void OneWindowEach::showHelp()
{
    openHelp(m_help);
}

void OneWindowEach::showAbout()
{
    openAbout(m_about);
}

void OneWindowEach::setSync(Keyring* keyring, sync::BackgroundSync* sync)
{
    m_keyring = keyring;
    m_sync = sync;
}

void OneWindowEach::showSync()
{
    // Making the dialog dereferences both pointers, so one alone is not enough.
    if (m_keyring && m_sync)
        m_syncDialog.show();
}

} // namespace kelvaro
