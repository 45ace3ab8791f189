#pragma once

#include "store/MessageChange.h"
#include "store/SyncEdits.h"
#include "sync/SyncState.h"

#include <QDate>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace kelvaro {
class DateLocale;
}

namespace kelvaro::sync {

// An event of the calendar that is new or changed since the last sync, as read.
struct RemoteEvent {
    QByteArray etag;
    QString uid;
    // Nothing when the event cannot be read or shows nothing (damaged, a rule that has ended): it
    // is left on the server as it is, and its message, if it had one, is left alone too.
    std::optional<MessageTable::Row> record;
};

// What the calendar did since the last sync.
struct RemoteChanges {
    std::map<QString, RemoteEvent> changed; // by href: new or changed events
    std::vector<QString> removed;           // hrefs of events gone from the server
};

// A write the server gets.
struct RemoteWrite {
    enum class Kind { Create, Update, Delete };
    Kind kind = Kind::Create;
    QString href;    // Update, Delete
    QByteArray etag; // the version written over or deleted (Update, Delete)
    QString uid;
    MessageTable::Row record; // Create, Update
    int base = -1;            // the state item it replaces, or -1
};

// Everything one sync round does, decided before anything is done.
struct SyncPlan {
    std::vector<MessageChange> localChanges; // to make on the message file
    std::vector<RemoteWrite> writes;         // to send, in order
    // The state items that need no write, as they are once the local changes are saved.
    std::vector<SyncedItem> settled;
    // The state items that writes replace, kept as they were until the write succeeds.
    std::vector<int> pending;
    QStringList bothChanged; // sentences for the user: a message changed on both sides
    int unreadable = 0;      // events that could not be read, left on the server
};

// Which message pairs with which event, and what each side must do so that both agree, from
// the messages as they are now (local), the state of the last sync, the edits since then and what
// changed on the server. Deletes only what one side deleted since the last sync; a message
// changed on both sides keeps both changes.
SyncPlan planSync(const std::vector<MessageTable::Row>& local, const SyncState& state,
                  const std::vector<SyncEdit>& edits, const RemoteChanges& remote,
                  const DateLocale& locale, QDate today);

// Whether two records hold the same message, a repeating date counted as rolled forward to today.
bool sameMessage(const MessageTable::Row& a, const MessageTable::Row& b, const DateLocale& locale,
                 QDate today);

} // namespace kelvaro::sync
