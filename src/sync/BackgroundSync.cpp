#include "sync/BackgroundSync.h"

#include "store/Clock.h"
#include "store/DateLocale.h"
#include "store/MessageFile.h"
#include "store/StoreContext.h"
#include "store/UserInterface.h"
#include "sync/CalendarService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <functional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kelvaro::sync {

namespace {

// What the merging save would tell a person at the window, kept for the sync's outcome: the
// thread of a sync shows no box.
class CollectingUserInterface final : public SilentUserInterface {
public:
    Answer messageBox(const QString& text, int, const QString&) override
    {
        said << text;
        return Answer::Ok;
    }
    void showNotice(const QString& text) override { said << text; }
    QStringList said;
};

// What one sync needs, copied for its thread.
struct Job {
    QString messageFile;
    Account account;
    QStringList trusted;
    quint8 advanceDays = 14;
    QString alarmSound;
};

// Lives in the sync's thread and runs one job at a time there; the outcome goes back through
// done, which hands it to the program's thread.
class Worker : public QObject {
public:
    explicit Worker(CalendarService& c) : calendars(c) {}

    CalendarService& calendars;
    std::function<void(const SyncOutcome&)> done;

    // The connection of the sync under way, for a cancel from the program's thread.
    QMutex lock;
    CalendarConnection* client = nullptr;

    void run(const Job& job)
    {
        SyncOutcome outcome = syncOnce(job);
        // A sync of a large calendar leaves megabytes free in this thread's own heap, which the
        // C library keeps mapped; the program idles for hours after it, so give them back now.
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        done(outcome);
    }

private:
    SyncOutcome syncOnce(const Job& job)
    {
        SharedState state;
        state.MessageFile = job.messageFile;
        state.DefaultAdvanceDays = job.advanceDays;
        state.AlarmSoundFile = job.alarmSound;
        SystemClock clock;
        DateLocale locale;
        CollectingUserInterface ui;
        StoreContext ctx{state, clock, locale, ui};
        SyncOutcome outcome;
        if (readMessageFile(ctx, ReadMode::ReadOnly) != LoadOutcome::Loaded) {
            // Synced, the calendar would lose what could not be read.
            outcome.error = {SyncError::Kind::Server,
                             QStringLiteral("The message file \"%1\" could not be read whole; "
                                            "nothing was synced.")
                                 .arg(job.messageFile),
                             0};
        } else {
            const std::unique_ptr<CalendarConnection> connection = calendars.connect(job.account);
            connection->trustCertificates(job.trusted);
            {
                QMutexLocker locked(&lock);
                client = connection.get();
            }
            outcome = connection->syncMessages(ctx);
            QMutexLocker locked(&lock);
            client = nullptr;
        }
        outcome.notes << ui.said;
        return outcome;
    }
};

} // namespace

struct BackgroundSync::Private {
    Private(const Clock& c, CalendarService& s) : clock(c), calendars(s) {}
    const Clock& clock;
    CalendarService& calendars;
    SyncAccount account;
    QString password;
    QString messageFile;
    quint8 advanceDays = 14;
    QString alarmSound;
    SyncStatus status;
    bool again = false;
    QThread thread;
    Worker* worker = nullptr;
};

BackgroundSync::BackgroundSync(const Clock& clock, CalendarService& calendars, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(clock, calendars))
{
    qRegisterMetaType<kelvaro::sync::SyncOutcome>();
}

BackgroundSync::~BackgroundSync()
{
    finish(0);
}

void BackgroundSync::setAccount(const SyncAccount& account, const QString& password)
{
    d->account = account;
    d->password = password;
    emit accountChanged();
}

const SyncAccount& BackgroundSync::account() const
{
    return d->account;
}

bool BackgroundSync::hasAccount() const
{
    return !d->account.server.isEmpty() || !d->account.calendar.isEmpty();
}

void BackgroundSync::setMessageFile(const QString& path)
{
    d->messageFile = path;
}

void BackgroundSync::setDefaults(quint8 advanceDays, const QString& alarmSound)
{
    d->advanceDays = advanceDays;
    d->alarmSound = alarmSound;
}

void BackgroundSync::ended(const SyncOutcome& outcome)
{
    d->status.running = false;
    d->status.lastError = outcome.error;
    if (!outcome.error)
        d->status.lastSuccess = d->clock.now();
    emit finished(outcome);
    emit statusChanged();
    if (std::exchange(d->again, false))
        syncNow();
}

void BackgroundSync::syncNow()
{
    if (!hasAccount() || d->messageFile.isEmpty())
        return;
    if (d->status.running) {
        d->again = true;
        return;
    }
    if (!d->worker) {
        // The thread is made at the first sync, never at start-up.
        d->worker = new Worker(d->calendars);
        d->worker->moveToThread(&d->thread);
        connect(&d->thread, &QThread::finished, d->worker, &QObject::deleteLater);
        d->worker->done = [this](const SyncOutcome& outcome) {
            QMetaObject::invokeMethod(
                this, [this, outcome] { ended(outcome); }, Qt::QueuedConnection);
        };
        d->thread.setObjectName(QStringLiteral("Kelvaro sync"));
        d->thread.start();
    }
    const QUrl address = d->account.calendar.isEmpty() ? d->account.server : d->account.calendar;
    Job job{d->messageFile, Account{address, d->account.user, d->password},
            d->account.trustedCertificates, d->advanceDays, d->alarmSound};
    d->status.running = true;
    d->status.lastAttempt = d->clock.now();
    emit statusChanged();
    Worker* worker = d->worker;
    QMetaObject::invokeMethod(
        worker, [worker, job] { worker->run(job); }, Qt::QueuedConnection);
}

bool BackgroundSync::finish(int ms)
{
    if (!d->worker)
        return true;
    d->again = false;
    if (d->status.running) {
        QDeadlineTimer deadline(ms);
        // Waits for the outcome without running the program's events, since the windows are
        // closing: the outcome is the one event taken, looked for every 10 ms.
        while (d->status.running && !deadline.hasExpired()) {
            QCoreApplication::sendPostedEvents(this);
            QThread::msleep(10);
        }
    }
    const bool idle = !d->status.running;
    {
        QMutexLocker locked(&d->worker->lock);
        if (d->worker->client)
            d->worker->client->cancel();
    }
    d->thread.quit();
    d->thread.wait();
    d->worker = nullptr;
    d->status.running = false;
    return idle;
}

SyncStatus BackgroundSync::status() const
{
    return d->status;
}

CalendarService& BackgroundSync::calendars() const
{
    return d->calendars;
}

} // namespace kelvaro::sync
