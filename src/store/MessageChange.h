#pragma once

#include "store/Table.h"

#include <QStringList>
#include <vector>

namespace kelvaro {

class DateLocale;
struct SharedState;

// One change the user made to the message table, described by content rather than by place, so
// that it can be made again on the table as another program has left the file: a message added,
// a message changed (found by what it held before), a message deleted (found by what it held), an
// alarm snoozed or dismissed, an outdated message removed.
struct MessageChange {
    enum class Kind { Append, Replace, Remove, AlarmTime, Outdated };

    static MessageChange append(const MessageTable::Row& record);
    static MessageChange replace(const MessageTable::Row& before, const MessageTable::Row& after);
    static MessageChange remove(const MessageTable::Row& record);
    // The alarm of the message of date and title moved to time, or cleared (time empty): on the
    // first such record only (a snooze) or on every one (a dismissal).
    static MessageChange alarmTime(QDate date, const QString& title, const QString& time,
                                   bool firstOnly);
    static MessageChange outdated(const MessageTable::Row& record);

    Kind kind = Kind::Append;
    MessageTable::Row before; // Replace, Remove, Outdated
    MessageTable::Row after;  // Append, Replace
    QDate date;               // AlarmTime
    QString title;
    QString time;
    bool firstOnly = false;
};

// Makes changes again, in order, on records 1 to MessageCount of state (as read from a file that
// was changed elsewhere), leaving the table unsorted. Nothing of either side is dropped: a changed
// record that is no longer there is added as a new one. Returns a sentence for each change that
// could not be made as it was first made, for the user.
QStringList replayChanges(SharedState& state, const DateLocale& locale,
                          const std::vector<MessageChange>& changes);

} // namespace kelvaro
