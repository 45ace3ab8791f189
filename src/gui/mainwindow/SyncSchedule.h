#pragma once

#include "platform/ResumeWatch.h"
#include "store/StoreContext.h"
#include "sync/BackgroundSync.h"

#include <QObject>
#include <QTimer>

namespace kelvaro {

class Keyring;

// When the running program syncs with its calendar account: once the board is up, a few seconds
// after each save (the saves of those seconds gathered), every interval of the account, on "Sync
// now", and when the computer resumes or the network comes back. Never on the clock's tick: the
// interval has a timer of its own, and every sync runs in BackgroundSync's thread.
//
// A failure is said once, in a notice, until the reason changes; the first success after it says
// so once too. What a sync brought in reaches the board through the watch on the message file.
class SyncSchedule final : public QObject {
    Q_OBJECT

public:
    // Gathered saves wait this long, so that an editing session syncs once.
    static constexpr int SaveDelayMs = 5'000;
    // The exit waits at most this long for a sync under way.
    static constexpr int ExitWaitMs = 3'000;

    SyncSchedule(const StoreContext& ctx, sync::BackgroundSync& sync, Keyring& keyring,
                 QObject* parent = nullptr);

    // Once the board is up: reads the account and its password, follows the network, and syncs.
    void start();
    // After a resume or a jump of the date: a sync once the network has had a moment to come up.
    void resumed();
    // "Sync now".
    void syncNow();
    bool hasAccount() const { return m_sync.hasAccount(); }
    sync::SyncStatus status() const { return m_sync.status(); }
    // The account was set up or changed in the dialog: the interval follows it.
    void accountChanged();
    // At exit. Returns whether no sync was left running.
    bool finish();

    // The timers, for the tests: named "Sync_Save_Delay" and "Sync_Interval".
    QTimer* saveDelay() { return &m_saveDelay; }
    QTimer* interval() { return &m_interval; }

signals:
    // A sync began or ended, or the account changed.
    void statusChanged();

private:
    void messageFileSaved();
    void syncEnded(const sync::SyncOutcome& outcome);
    void followNetwork();

    StoreContext m_ctx;
    sync::BackgroundSync& m_sync;
    Keyring& m_keyring;
    QTimer m_saveDelay;
    QTimer m_interval;
    ResumeWatch m_resumeWatch; // listens only once an account syncs
    bool m_started = false;
    bool m_followingNetwork = false;
    QString m_lastFailure; // said already; empty after a success
};

} // namespace kelvaro
