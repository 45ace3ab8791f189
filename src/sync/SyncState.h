#pragma once

#include "store/Table.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

namespace kelvaro::sync {

// A message and the calendar event it was paired with when the two last agreed.
struct SyncedItem {
    QString href;
    QByteArray etag;
    QString uid;
    MessageTable::Row record; // the message as both sides had it
};

// What the last sync saw of the calendar, kept beside the message file: without it, every sync
// would be a first one, which can add but never carry a deletion or an edit.
struct SyncState {
    QUrl server; // the address the account gave, so that another account starts afresh
    QString user;
    QUrl calendar; // the calendar found from it
    QByteArray token;
    std::vector<SyncedItem> items;
};

enum class StateRead { Missing, Read, Damaged };

// Reads the state file of messageFile. A damaged file is copied aside and counts as missing: the
// next sync is then a first one, which deletes nothing.
StateRead readSyncState(const QString& messageFile, SyncState* state);

// Writes it in one step, unless the file holds exactly that already (a sync that changed nothing
// changes no file). Returns false with *error set when it could not be written.
bool writeSyncStateIfChanged(const QString& messageFile, const SyncState& state, QString* error);

} // namespace kelvaro::sync
