/*
 * Puts the status of the sync into a short and a long text. The cases are tried in order and the
 * first that fits wins: a running sync, a failed last attempt, a last success, and otherwise a
 * sync that has not happened yet.
 */
#include "sync/SyncStatusLine.h"

namespace kelvaro::sync {

namespace {

// Today's syncs by their time alone; older ones with their date.
QString shortWhen(const QDateTime& time, const QDateTime& now, const QLocale& locale)
{
    if (time.date() == now.date())
        return locale.toString(time.time(), QLocale::ShortFormat);
    return locale.toString(time, QLocale::ShortFormat);
}

// A few words a small corner has room for; the whole sentence is in `full`.
QString briefReason(const SyncError& error)
{
    switch (error.kind) {
    case SyncError::Kind::NoConnection:
        return QStringLiteral("Sync: no connection");
    case SyncError::Kind::Password:
        return QStringLiteral("Sync: password refused");
    case SyncError::Kind::NoCalendar:
        return QStringLiteral("Sync: calendar gone");
    case SyncError::Kind::Certificate:
        return QStringLiteral("Sync: certificate refused");
    // The other kinds share these words; the long text carries the error's own sentence.
    default:
        return QStringLiteral("Sync failed");
    }
}

} // namespace

SyncStatusLine describeSyncStatus(const SyncStatus& status, const QDateTime& now,
                                  const QLocale& locale)
{
    if (status.running)
        return {QStringLiteral("Syncing..."), QStringLiteral("Syncing...")};
    // Asked before the success, so that an earlier good sync does not hide a later failure.
    if (status.lastError && status.lastAttempt.isValid()) {
        // One arg call with both values fills the places in a single pass, so a "%1" inside the
        // error text stays as it is.
        return {briefReason(status.lastError),
                QStringLiteral("The last sync failed at %1: %2")
                    .arg(locale.toString(status.lastAttempt, QLocale::ShortFormat),
                         status.lastError.text)};
    }
    if (status.lastSuccess.isValid()) {
        return {QStringLiteral("Synced %1").arg(shortWhen(status.lastSuccess, now, locale)),
                QStringLiteral("Last synced: %1")
                    .arg(locale.toString(status.lastSuccess, QLocale::ShortFormat))};
    }
    return {QString(), QStringLiteral("Not synced yet.")};
}

} // namespace kelvaro::sync
