#include "gui/mainwindow/SyncSchedule.h"

#include "platform/Keyring.h"
#include "store/StoreEvents.h"
#include "store/SyncAccount.h"
#include "sync/CalendarService.h"

namespace kelvaro {

SyncSchedule::SyncSchedule(const StoreContext& ctx, sync::BackgroundSync& sync, Keyring& keyring,
                           QObject* parent)
    : QObject(parent), m_ctx(ctx), m_sync(sync), m_keyring(keyring)
{
    m_saveDelay.setObjectName(QStringLiteral("Sync_Save_Delay"));
    m_saveDelay.setSingleShot(true);
    m_saveDelay.setInterval(SaveDelayMs);
    connect(&m_saveDelay, &QTimer::timeout, this, &SyncSchedule::syncNow);
    m_interval.setObjectName(QStringLiteral("Sync_Interval"));
    // Minutes apart, a coarse timer is as good and wakes the computer less.
    m_interval.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_interval, &QTimer::timeout, this, &SyncSchedule::syncNow);
    connect(&m_sync, &sync::BackgroundSync::finished, this, &SyncSchedule::syncEnded);
    connect(&m_sync, &sync::BackgroundSync::accountChanged, this, &SyncSchedule::accountChanged);
    connect(&m_resumeWatch, &ResumeWatch::resumed, this, &SyncSchedule::resumed);
    connect(&m_sync, &sync::BackgroundSync::statusChanged, this, &SyncSchedule::statusChanged);
    if (m_ctx.events)
        connect(m_ctx.events, &StoreEvents::messagesSaved, this, &SyncSchedule::messageFileSaved);
}

void SyncSchedule::start()
{
    if (m_started)
        return;
    m_started = true;
    SyncAccount account;
    if (readSyncAccount(m_ctx.state.OptionsFile, &account) == AccountRead::Damaged) {
        m_ctx.ui.showNotice(QStringLiteral("The sync account file could not be read; it was "
                                           "kept aside. Set the account up again in File, "
                                           "Sync..."));
    }
    if (account.server.isEmpty() && account.calendar.isEmpty())
        return;
    // The keyring is asked only now, with the board up: it may take a moment, or ask to unlock.
    m_keyring.readPassword(keyringAccountName(account), [this, account](Keyring::Result result,
                                                                        const QString& password) {
        if (result != Keyring::Result::Ok && !account.user.isEmpty()) {
            m_ctx.ui.showNotice(
                result == Keyring::Result::NoKeyring
                    ? QStringLiteral("No keyring was found on this desktop: give the sync's "
                                     "password in File, Sync... to sync this time.")
                    : QStringLiteral("The sync's password could not be read from the keyring; "
                                     "give it again in File, Sync..."));
            return;
        }
        m_sync.setAccount(account, password);
        followNetwork();
        syncNow();
    });
}

void SyncSchedule::accountChanged()
{
    emit statusChanged();
    m_sync.setMessageFile(m_ctx.state.MessageFile);
    m_sync.setDefaults(m_ctx.state.DefaultAdvanceDays, m_ctx.state.AlarmSoundFile);
    if (!m_sync.hasAccount()) {
        m_interval.stop();
        return;
    }
    m_interval.start(std::chrono::minutes(m_sync.account().intervalMinutes));
    followNetwork(); // an account set up in the dialog, after the start
}

void SyncSchedule::followNetwork()
{
    // The interval's timer does not count the time asleep: a wake syncs at once.
    m_resumeWatch.start();
    if (m_followingNetwork)
        return;
    // Followed now rather than at start-up: the network is the calendar module's, and its
    // backend talks to the system's network service.
    m_followingNetwork = m_sync.calendars().followNetwork(this, [this] { syncNow(); });
}

void SyncSchedule::resumed()
{
    // Just awake, the network is often a few seconds from coming up: the sync waits as gathered
    // saves do, rather than failing with "no connection" after every wake.
    if (m_started && m_sync.hasAccount())
        m_saveDelay.start();
}

void SyncSchedule::syncNow()
{
    m_saveDelay.stop();
    if (!m_sync.hasAccount())
        return;
    // The message file the program has open now, whichever it is.
    m_sync.setMessageFile(m_ctx.state.MessageFile);
    m_sync.setDefaults(m_ctx.state.DefaultAdvanceDays, m_ctx.state.AlarmSoundFile);
    m_sync.syncNow();
    if (m_interval.isActive())
        m_interval.start(); // the next one an interval after this
}

void SyncSchedule::messageFileSaved()
{
    if (m_started && m_sync.hasAccount())
        m_saveDelay.start();
}

void SyncSchedule::syncEnded(const sync::SyncOutcome& outcome)
{
    for (const QString& note : outcome.notes)
        m_ctx.ui.showNotice(note);
    if (outcome.error) {
        // The same failure every interval is said once.
        if (outcome.error.text != m_lastFailure) {
            m_lastFailure = outcome.error.text;
            m_ctx.ui.showNotice(QStringLiteral("Sync failed: %1").arg(outcome.error.text));
        }
        return;
    }
    if (!m_lastFailure.isEmpty()) {
        m_lastFailure.clear();
        m_ctx.ui.showNotice(QStringLiteral("Sync works again: your messages and the calendar "
                                           "agree."));
    }
}

bool SyncSchedule::finish()
{
    m_saveDelay.stop();
    m_interval.stop();
    return m_sync.finish(ExitWaitMs);
}

} // namespace kelvaro
