#include "store/RecordIdentity.h"

#include "store/DateLocale.h"

#include <algorithm>

namespace kelvaro {

namespace {

// Cells compare by what they say, not how they are held: the number 14 and the text "14" are the
// same advance warning, a null and an empty text the same nothing.
bool sameCell(const Value& a, const Value& b, const DateLocale& locale)
{
    return a.toText(locale) == b.toText(locale);
}

// The same content in every field but the date and, when `alarmToo` is set, the alarm time.
bool sameExceptDate(const MessageTable::Row& a, const MessageTable::Row& b,
                    const DateLocale& locale, bool alarmToo = false)
{
    for (int f = Field::Title; f <= MessageTable::fields; ++f) {
        if (alarmToo && f == Field::AlarmTime)
            continue;
        if (!sameCell(a[f - 1], b[f - 1], locale))
            return false;
    }
    return true;
}

QDate dateOf(const MessageTable::Row& row, const DateLocale& locale)
{
    return row[Field::Date - 1].toDate(locale);
}

bool sameRecord(const MessageTable::Row& a, const MessageTable::Row& b, const DateLocale& locale)
{
    return dateOf(a, locale) == dateOf(b, locale) && sameExceptDate(a, b, locale);
}

} // namespace

int findRecord(const SharedState& state, const DateLocale& locale,
               const MessageTable::Row& remembered, int hint)
{
    const int count = std::min<int>(state.MessageCount, MessageTable::rows);
    if (hint >= 1 && hint <= count && sameRecord(state.Messages.row(hint), remembered, locale))
        return hint;
    for (int i = 1; i <= count; ++i) {
        if (sameRecord(state.Messages.row(i), remembered, locale))
            return i;
    }
    const QDate before = dateOf(remembered, locale);
    if (!before.isValid())
        return 0;
    const bool repeats = remembered[Field::Repeat - 1].toText(locale) != u"ONCE";
    const auto sameOrRolled = [&](QDate date) {
        return date == before || (repeats && date > before);
    };
    // A repeating record rolled forward keeps its content at a later date.
    for (int i = 1; i <= count && repeats; ++i) {
        const MessageTable::Row& row = state.Messages.row(i);
        if (dateOf(row, locale) > before && sameExceptDate(row, remembered, locale))
            return i;
    }
    // A record whose alarm rang meanwhile keeps everything but its alarm time: it was dismissed
    // or snoozed.
    for (int i = 1; i <= count; ++i) {
        const MessageTable::Row& row = state.Messages.row(i);
        if (sameOrRolled(dateOf(row, locale)) &&
            sameExceptDate(row, remembered, locale, /*alarmToo=*/true))
            return i;
    }
    return 0;
}

} // namespace kelvaro
