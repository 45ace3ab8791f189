#pragma once

#include "sync/BackgroundSync.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace kelvaro::sync {

// How the last sync went, in words: `brief` for the corner of the main window ("Synced 10:42",
// "Sync: no connection"), `full` for the account dialog and the brief's tooltip, with the reason
// whole.
struct SyncStatusLine {
    QString brief; // empty before the first sync: nothing to say yet
    QString full;
};

SyncStatusLine describeSyncStatus(const SyncStatus& status, const QDateTime& now,
                                  const QLocale& locale);

} // namespace kelvaro::sync
