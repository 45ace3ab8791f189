/*
 * Describes edits to the message table by content and makes them again on a table read afresh. The
 * factories fill only the fields their kind needs, and the replay switches on that kind.
 * Replacements and removals look up the record by what it held before, while alarm changes match
 * date and title. Row numbers are worked out anew for each change, so they need not survive from
 * the table where the edit was first made.
 */
#include "store/MessageChange.h"

#include "store/DateLocale.h"
#include "store/ListMaintenance.h"
#include "store/RecordIdentity.h"
#include "store/SharedState.h"

namespace kelvaro {

namespace {

QString titleOf(const MessageTable::Row& record, const DateLocale& locale)
{
    // Field numbers count from 1, as the table's own cell access does, but a Row is indexed from
    // 0.
    return record[Field::Title - 1].toText(locale);
}

bool appendRecord(SharedState& s, const MessageTable::Row& record)
{
    if (s.MessageCount >= MessageTable::rows)
        return false;
    s.Messages.row(++s.MessageCount) = record;
    return true;
}

void removeRecord(SharedState& s, int row)
{
    // DeleteMessage takes its target from CurrentMessage, so the earlier value is lost and
    // CurrentMessage is left at row.
    s.CurrentMessage = static_cast<qint16>(row);
    DeleteMessage(s);
}

// Whether the table holds what is likely another version of record: its title or its date.
bool hasOtherVersion(const SharedState& s, const MessageTable::Row& record,
                     const DateLocale& locale)
{
    const QString title = titleOf(record, locale);
    const QDate date = record[Field::Date - 1].toDate(locale);
    for (int i = 1; i <= s.MessageCount; ++i) {
        // The validity check keeps two records with unreadable dates from counting as versions of
        // each other just because both dates are invalid.
        if (titleOf(s.Messages.row(i), locale) == title ||
            (date.isValid() && s.Messages(i, Field::Date).toDate(locale) == date))
            return true;
    }
    return false;
}

} // namespace

MessageChange MessageChange::append(const MessageTable::Row& record)
{
    MessageChange change;
    change.kind = Kind::Append;
    change.after = record;
    return change;
}

MessageChange MessageChange::replace(const MessageTable::Row& before,
                                     const MessageTable::Row& after)
{
    MessageChange change;
    change.kind = Kind::Replace;
    change.before = before;
    change.after = after;
    return change;
}

MessageChange MessageChange::remove(const MessageTable::Row& record)
{
    MessageChange change;
    change.kind = Kind::Remove;
    change.before = record;
    return change;
}

MessageChange MessageChange::alarmTime(QDate date, const QString& title, const QString& time,
                                       bool firstOnly)
{
    MessageChange change;
    change.kind = Kind::AlarmTime;
    change.date = date;
    change.title = title;
    change.time = time;
    change.firstOnly = firstOnly;
    return change;
}

MessageChange MessageChange::outdated(const MessageTable::Row& record)
{
    // Shares the content of a removal; the separate kind lets the replay pass over a missing
    // record without a note.
    MessageChange change = remove(record);
    change.kind = Kind::Outdated;
    return change;
}

QStringList replayChanges(SharedState& s, const DateLocale& locale,
                          const std::vector<MessageChange>& changes)
{
    QStringList notes;
    const auto noRoom = [&notes, &locale](const MessageTable::Row& record) {
        notes << QStringLiteral("\"%1\" could not be added: the message list is full.")
                     .arg(titleOf(record, locale));
    };
    // Order matters, since a later change may look for what an earlier one left: if a message is
    // appended and then edited, the replacement finds the record the append has just added.
    for (const MessageChange& change : changes) {
        switch (change.kind) {
        case MessageChange::Kind::Append:
            if (!appendRecord(s, change.after))
                noRoom(change.after);
            break;
        case MessageChange::Kind::Replace:
            if (const int row = findRecord(s, locale, change.before, 0); row > 0) {
                s.Messages.row(row) = change.after;
            } else if (appendRecord(s, change.after)) {
                notes << QStringLiteral("\"%1\" had been changed or deleted outside Kelvaro; your "
                                        "version was kept as a new message.")
                             .arg(titleOf(change.after, locale));
            } else {
                noRoom(change.after);
            }
            break;
        case MessageChange::Kind::Remove:
        case MessageChange::Kind::Outdated:
            if (const int row = findRecord(s, locale, change.before, 0); row > 0) {
                removeRecord(s, row);
            } else if (change.kind == MessageChange::Kind::Remove &&
                       hasOtherVersion(s, change.before, locale)) {
                notes << QStringLiteral("\"%1\", which you deleted, had been changed outside "
                                        "Kelvaro; the changed version was kept.")
                             .arg(titleOf(change.before, locale));
            }
            break;
        case MessageChange::Kind::AlarmTime:
            for (int i = 1; i <= s.MessageCount; ++i) {
                if (s.Messages(i, Field::Date).toDate(locale) != change.date ||
                    s.Messages(i, Field::Title).toText(locale) != change.title)
                    continue;
                s.Messages(i, Field::AlarmTime) = change.time;
                // "First" means the lowest row at this moment. Records appended by earlier changes
                // stand at the end, because nothing is sorted during the replay.
                if (change.firstOnly)
                    break;
            }
            break;
        }
    }
    return notes;
}

} // namespace kelvaro
