#pragma once

#include "store/DateLocale.h"
#include "store/NewMessage.h"

#include <QString>
#include <optional>

namespace kelvaro {

// `Kelvaro --add DATE TITLE [BODY]` and its options, as typed.
struct AddRequest {
    QString date;
    QString title;
    QString body;
    std::optional<QString> repeat;    // --repeat once|daily|weekly|monthly|yearly
    std::optional<QString> advance;   // --advance DAYS
    std::optional<QString> alarm;     // --alarm HH:MM
    std::optional<QString> birthYear; // --birth-year YYYY
    QString file;                     // --file FILE; empty: the program's message file
};

// A date as the command line takes it: "today", "tomorrow", an English weekday name or its first
// three letters in any case (the next such day after today, so today's own name is a week
// ahead), yyyy-mm-dd, or a date as the editor takes a typed one (the locale's short date first).
// Nothing when the text is none of these.
std::optional<QDate> commandLineDate(const QString& text, QDate today, const DateLocale& locale);

// Adds the message to the message file without a display, through the same merging save as every
// other change, and prints its line of the board: the day label, a tab and the title, the alarm
// time shown whatever the day. Exit code 0 when added; 2 when the input is wrong or the message
// list is full (said on standard error, the file untouched); 1 when the file could not be read
// whole or written.
int runAdd(const AddRequest& request);

} // namespace kelvaro
