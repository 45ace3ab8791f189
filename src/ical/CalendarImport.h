#pragma once

#include "store/Table.h"

#include <QByteArray>
#include <QDate>
#include <vector>

namespace kelvaro {

// What a record gets that the calendar does not say.
struct ImportDefaults {
    QDate today;
    int advanceDays = 14;
    QString alarmSound; // the sound of an imported alarm without a sound of its own
};

struct ImportedMessage {
    MessageTable::Row record;
    // The event repeats by a rule Kelvaro cannot express: this is its next date, once.
    bool nextDateOnly = false;
    QString uid; // the event's UID, as the calendar gave it
};

struct CalendarReading {
    // NoReader: the program cannot read calendars at all (its calendar module is missing).
    enum class Problem { None, NotCalendar, NoEvents, NoReader };
    Problem problem = Problem::None;

    std::vector<ImportedMessage> messages; // in the file's order
    int toDos = 0;
    int journals = 0;
    int undated = 0;            // events without a start date libical can read
    int ended = 0;              // repeating events with no date left from today on
    int occurrencesChanged = 0; // single occurrences a calendar moved or changed
};

// Reads an iCalendar file's events as message records: the title, body, date in local time,
// repetition, alarm on the day, advance days and year of birth. Nothing that Kelvaro cannot
// express is guessed: a rule it has no keyword for gives its next date as a one-time message,
// to-dos, journal entries and events without a date are counted and left out.
CalendarReading readCalendar(const QByteArray& bytes, const ImportDefaults& defaults);

} // namespace kelvaro
