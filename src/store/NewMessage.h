#pragma once

#include "store/StoreContext.h"
#include "store/Table.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace kelvaro {

// The longest title a message takes: what the editor's one-line title box holds.
constexpr int MaxTitleLength = 32767;
// The most days of advance warning that can be asked for: the board looks no further ahead.
constexpr int MaxAdvanceDays = 31;
// The earliest year of birth an age is counted from.
constexpr int MinBirthYear = 1000;

// A message to add, as its parts were given; what was not given comes from the settings, as in
// the editor.
struct NewMessage {
    QDate date;
    QString title;
    QString body; // lines end in "\n" or "\r\n"
    // A stored keyword ("ONCE", "DAYLY", "WEEKLY", "MONTHLY", "YEARLY"); none: the settings'
    // default repetition.
    std::optional<QString> repeat;
    // None: the settings' default; a daily message has none.
    std::optional<int> advanceDays;
    QTime alarm;                  // invalid: no alarm
    std::optional<int> birthYear; // a yearly message only: its age is shown
};

// The repetition keyword the message gets: its own, or the settings' default.
QString repeatOf(const NewMessage& message, const SharedState& settings);

// What keeps the message from being added, as a sentence for the user; empty when nothing does.
// A one-time message dated before today is refused: it would be removed as outdated.
QString newMessageProblem(const NewMessage& message, const SharedState& settings, QDate today);

// The record of the message as the editor writes one: the alarm time as "HH:MM" with the
// settings' alarm sound, the body's line breaks as the message file holds them.
MessageTable::Row newMessageRecord(const NewMessage& message, const SharedState& settings);

enum class AddOutcome { Added, Full, NotSaved };

// Adds the record at the end of the table, rolls repeating dates forward, sorts and saves the
// change as every other change is saved (merged into a file changed meanwhile). Full: the table
// has no room and nothing changed. NotSaved: the save failed and has been reported.
AddOutcome addMessage(StoreContext& ctx, const MessageTable::Row& record);

} // namespace kelvaro
