#pragma once

#include "ical/CalendarImport.h"
#include "store/StoreContext.h"

#include <functional>

namespace kelvaro {

struct ImportSummary {
    int imported = 0;
    int nextDateOnly = 0; // of the imported: a rule Kelvaro cannot express, taken once
    int duplicates = 0;   // a message of that date and title was there already
    int overLimit = 0;    // left out because the table was full
    int toDos = 0;
    int journals = 0;
    int undated = 0;
    int ended = 0;
    int occurrencesChanged = 0;
};

// Adds the read messages to the table: the table and the newcomers rolled forward, a message of
// the same date and title as one already there left out, at most as many as the table holds (the
// import stops there). Sorts and saves once when anything was added.
ImportSummary mergeMessages(StoreContext& ctx, const CalendarReading& reading);

// The closing words of an import: how many were imported, how many skipped and why.
QString importSummaryText(const ImportSummary& summary, const QString& fileName);

// What reads a calendar file's events: readCalendar, from the program's calendar module.
using CalendarReader =
    std::function<CalendarReading(const QByteArray& bytes, const ImportDefaults& defaults)>;

// The whole import of the file at path, its problems and its closing summary told to the user.
// A file that cannot be read, or holds no events, changes nothing. Returns whether messages were
// added.
bool importCalendarFile(StoreContext& ctx, const QString& path, const CalendarReader& read);

} // namespace kelvaro
