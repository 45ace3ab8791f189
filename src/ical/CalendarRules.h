#pragma once

#include "store/Table.h"

#include <QDate>
#include <QString>

namespace kelvaro::ical {

// Properties of our own, so that an import gives back what iCalendar has no word for.
inline constexpr char AdvanceDaysProperty[] = "X-KELVARO-ADVANCE-DAYS";
inline constexpr char BirthYearProperty[] = "X-KELVARO-BIRTH-YEAR";
inline constexpr char AlarmSoundProperty[] = "X-KELVARO-ALARM-SOUND";

// The recurrence rule that repeats a message of this keyword from start the way the board does,
// or an empty text for a one-time message. Month ends have no exact rule: a monthly date on the
// 29th to 31st repeats on that day or the last day of a shorter month, and 29 February yearly on
// the last day of February.
QString ruleForKeyword(const QString& keyword, QDate start);

// The keyword that repeats an event starting on start by rule: the plain rule of a frequency
// ("FREQ=MONTHLY"), or the month-end rule ruleForKeyword writes for start. An empty text when no
// keyword repeats that way. Rules are compared in libical's own spelling, so
// "FREQ=WEEKLY;INTERVAL=1" is the weekly rule.
QString keywordForRule(const QString& rule, QDate start);

// A message's UID, the same in every export while the message is unchanged. It is made of the
// title, the body, the keyword and the part of the date that rolling a repeating message forward
// keeps: the whole date of a one-time message, the weekday of a weekly one, the day of a monthly
// one (the 29th to 31st count as the 28th, where every monthly date ends up after a February), the
// day and month of a yearly one (29 February counts as 28 February), nothing of a daily one.
QString messageUid(const MessageTable::Row& record, QDate date);

} // namespace kelvaro::ical
