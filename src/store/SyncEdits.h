#pragma once

#include "store/Table.h"

#include <QJsonArray>
#include <QString>
#include <optional>
#include <vector>

namespace kelvaro {

// The files the calendar sync keeps beside a message file: what it last saw of the calendar
// ("Kelvaro.rmf.sync"), and the edits made since then ("Kelvaro.rmf.sync-edits").
QString syncStatePath(const QString& messageFile);
QString syncEditsPath(const QString& messageFile);

// One message changed from before to after. The sync follows such an edit to the calendar event
// the message had, so that an edit stays an edit on the server: a message's content is all that
// identifies it in the message file, and an edit changes that content.
struct SyncEdit {
    MessageTable::Row before;
    MessageTable::Row after;
};

// Notes the edits among the saved changes, when the message file is synced (its state file
// exists). Nothing is noted for a file that was never synced. A journal that cannot be written
// costs only the edit's link to its event: the next sync then sends the edited message as a new
// event and deletes the old one, so nothing is lost either way.
void noteEditsForSync(const QString& messageFile, const std::vector<SyncEdit>& edits);

// The edits noted so far, oldest first. Lines that cannot be read are passed over; *lines counts
// every line read, for forgetSyncEdits.
std::vector<SyncEdit> readSyncEdits(const QString& messageFile, int* lines);

// Takes the first `lines` lines out of the journal, once a sync has followed them; the edits
// noted since then stay.
void forgetSyncEdits(const QString& messageFile, int lines);

// A record as the message file writes each of its fields, and back.
QJsonArray recordToJson(const MessageTable::Row& record);
std::optional<MessageTable::Row> recordFromJson(const QJsonArray& fields);

} // namespace kelvaro
