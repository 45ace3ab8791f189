#pragma once

#include "store/SyncAccount.h"
#include "sync/SyncTypes.h"

#include <QDateTime>
#include <QObject>
#include <memory>

namespace kelvaro {
class CalendarService;
class Clock;
} // namespace kelvaro

namespace kelvaro::sync {

// How the running program's syncs have gone.
struct SyncStatus {
    QDateTime lastSuccess; // invalid: not yet
    QDateTime lastAttempt; // invalid: not yet
    SyncError lastError;   // of the last attempt; None when it succeeded
    bool running = false;
};

// Syncs a message file with the account's calendar in a thread of its own, so that no window
// ever waits for the network: the sync reads the file, merges and saves as `Kelvaro --sync` does,
// and the program sees what it wrote through its watch of the file. The calendar server is
// reached through calendars, from the sync's thread.
class BackgroundSync : public QObject {
    Q_OBJECT

public:
    BackgroundSync(const Clock& clock, CalendarService& calendars, QObject* parent = nullptr);
    ~BackgroundSync() override;

    // The account and its password; a sync under way finishes with the old one. An account
    // without a server syncs nothing.
    void setAccount(const SyncAccount& account, const QString& password);
    const SyncAccount& account() const;
    bool hasAccount() const;

    // The message file to sync (the one the program has open).
    void setMessageFile(const QString& path);
    // What an event taken in gets that the calendar does not say: the options' days of advance
    // warning and alarm sound.
    void setDefaults(quint8 advanceDays, const QString& alarmSound);

    // Starts a sync, or, while one runs, one more right after it.
    void syncNow();

    // At exit: waits at most ms for a sync under way, then breaks it off. What it did not send
    // goes with the next sync. Returns whether no sync was left running.
    bool finish(int ms);

    SyncStatus status() const;

    // What the sync talks to its server through; the account dialog asks it too.
    CalendarService& calendars() const;

signals:
    void statusChanged();
    // setAccount gave another account (the dialog's OK).
    void accountChanged();
    // A sync ended: its outcome, for the status and the notices.
    void finished(const kelvaro::sync::SyncOutcome& outcome);

private:
    // In the program's thread, once a sync's thread is done with it.
    void ended(const SyncOutcome& outcome);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kelvaro::sync
