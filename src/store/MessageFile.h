#pragma once

#include "store/StoreContext.h"

#include <QString>
#include <QStringView>

namespace kelvaro {

// True when a search for path (which may hold the wildcards * and ?) finds at least one ordinary
// file: not a folder, not hidden.
bool FileExists(const QString& path);

// Writes records 1 to MessageCount to MessageFile, replacing it in one step. Does nothing while
// SaveBlocked is set. An empty list is saved as one placeholder record, since a message file is
// never empty. Returns whether the file was written; a failure has been reported to the user.
//
// Nothing changed on disk by someone else is ever written over. When the file differs from what
// the program last read or wrote, the changes not yet saved (UnsavedChanges, see
// saveMessageChange) are made again on the file's new version, which becomes the table; when no
// change was described, that version is copied aside first and the user told where. A file
// deleted meanwhile is written anew, and the user told.
bool SaveMessages(StoreContext& ctx);

// Whether the record is the one a save writes into an empty list, since a message file is never
// empty: no message of the user's.
bool isPlaceholder(const MessageTable::Row& record);

// The way to save a change the user made to the table: the caller has made it in the table and
// describes it here; it is kept with the unsaved changes until a save succeeds, then saved as
// SaveMessages does.
bool saveMessageChange(StoreContext& ctx, MessageChange change);

enum class ReloadOutcome {
    Unchanged, // the file holds what the program last read or wrote (its own save, a touch)
    Reloaded,  // the file's new version is the table now, with any unsaved change made again
    Missing,   // the file has gone; the table is kept and the next save writes it anew
    Kept       // the new version cannot be read whole: kept aside, the table kept, user told
};

// Reads the message file again when someone else has changed it since the program last read or
// wrote it. Called when the file changed on disk; announces messagesChanged when the table was
// replaced (Reloaded), so that the windows showing it follow.
ReloadOutcome reloadMessageFile(StoreContext& ctx);

// The whole message file as text, ready to be written. Converts field 1 of every record to a date
// (a side effect the saved table keeps, as the file does).
QString formatMessages(StoreContext& ctx);

struct MessageParse {
    int records = 0;      // complete records read
    bool complete = true; // false: the text is damaged after `records` records
    bool tooMany = false; // more records than the table holds; the first ones were read
    int line = 0;         // where the damage is
    QString reason;
};

// Reads records into table from decoded file text, at most the table's size. Field 1 is left as
// the file gives it (a date).
MessageParse parseMessages(QStringView text, MessageTable& table);

enum class ReadMode {
    Program, // a damaged file is copied aside before anything can save over it
    ReadOnly // nothing on disk is created or changed (the agenda)
};

enum class LoadOutcome { Loaded, Missing, Unreadable, Damaged, TooMany };

// The reading part of LoadMessages: fills Messages and MessageCount from MessageFile, field 1 as
// short-date text. Anything short of a clean load is reported to the user.
LoadOutcome readMessageFile(StoreContext& ctx, ReadMode mode = ReadMode::Program);

} // namespace kelvaro
