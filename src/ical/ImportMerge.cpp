/*
 * Brings a calendar file into the message table and tells the user the outcome. importCalendarFile
 * checks and loads the file, hands the bytes to the reader passed in, and stops with a message box
 * on a problem before the message table is touched; only a usable reading reaches mergeMessages.
 * That function adds to both the message table and the list of unsaved changes in ctx.state, which
 * have to stay in step, and returns the counts that importSummaryText turns into the closing text.
 */
#include "ical/ImportMerge.h"

#include "store/ListMaintenance.h"
#include "store/MessageChange.h"
#include "store/MessageFile.h"
#include "store/Recurrence.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace kelvaro {

namespace {

// Far beyond any calendar of a person's events; a larger file is read no further.
constexpr qint64 MaxCalendarBytes = qint64(32) << 20;

using DateAndTitle = std::pair<qint64, QString>;

// Dates compare as day numbers and titles as locale text, so two messages match when both agree,
// whatever their body or repetition.
DateAndTitle keyOf(QDate date, const Value& title, const DateLocale& locale)
{
    return {date.toJulianDay(), title.toText(locale)};
}

// Only exactly 1 takes the singular, so an import that added nothing reads "0 messages".
QString count(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

} // namespace

ImportSummary mergeMessages(StoreContext& ctx, const CalendarReading& reading)
{
    SharedState& s = ctx.state;
    ImportSummary summary;
    summary.toDos = reading.toDos;
    summary.journals = reading.journals;
    summary.undated = reading.undated;
    summary.ended = reading.ended;
    summary.occurrencesChanged = reading.occurrencesChanged;

    ctx.ui.setBusy(true);
    const QDate today = ctx.clock.today();
    // Stored repeats are rolled before their keys are collected. The newcomers' dates are rolled
    // to today as well, so a weekly message still stored under an old date would otherwise miss
    // its counterpart from the file.
    AdvanceRepeats(ctx);
    QSet<DateAndTitle> present;
    for (int i = 1; i <= s.MessageCount; ++i)
        present.insert(keyOf(s.Messages(i, Field::Date).toDate(ctx.locale),
                             s.Messages(i, Field::Title), ctx.locale));

    const int incoming = static_cast<int>(reading.messages.size());
    for (int n = 0; n < incoming; ++n) {
        const ImportedMessage& message = reading.messages[static_cast<std::size_t>(n)];
        const MessageTable::Row& record = message.record;
        const QDate date = rollForward(record[Field::Date - 1].toDate(ctx.locale),
                                       record[Field::Repeat - 1].string(), today);
        const DateAndTitle key = keyOf(date, record[Field::Title - 1], ctx.locale);
        // The set also holds the keys of messages added earlier in this loop, so the second of two
        // events with equal date and title in one file counts as a duplicate.
        if (present.contains(key)) {
            ++summary.duplicates;
            continue;
        }
        // The current message is part of what is left out: stopping at n = 7 of 10 reports 3.
        // Those after it are no longer tested for duplicates.
        if (s.MessageCount >= MessageTable::rows) {
            summary.overLimit = incoming - n;
            break;
        }
        present.insert(key);
        // The row goes in with the date as read, and AdvanceRepeats after the loop rolls it. The
        // queued change below carries the rolled date already.
        s.Messages.row(++s.MessageCount) = record;
        // Each import is an addition of the user's: a file changed meanwhile by another program
        // gets them added to its own version at the save.
        MessageTable::Row added = record;
        added[Field::Date - 1] = date;
        s.UnsavedChanges.push_back(MessageChange::append(added));
        ++summary.imported;
        if (message.nextDateOnly)
            ++summary.nextDateOnly;
    }
    // Rolling comes before sorting because it can change dates, and the save comes last so that it
    // sees the result of both. When nothing was added, the table is neither sorted nor saved.
    if (summary.imported > 0) {
        AdvanceRepeats(ctx);
        SortMessages(ctx);
        SaveMessages(ctx);
        s.MessagesChanged = true;
    }
    ctx.ui.setBusy(false);
    return summary;
}

QString importSummaryText(const ImportSummary& summary, const QString& fileName)
{
    QStringList lines;
    lines << QStringLiteral("%1 imported from \"%2\".")
                 .arg(count(summary.imported, "message", "messages"), fileName);
    if (summary.nextDateOnly == 1)
        lines << QStringLiteral("1 of them repeats in a way Kelvaro cannot express: it was "
                                "imported once, on its next date.");
    else if (summary.nextDateOnly > 1)
        lines << QStringLiteral("%1 of them repeat in a way Kelvaro cannot express: each was "
                                "imported once, on its next date.")
                     .arg(summary.nextDateOnly);
    QStringList skipped;
    if (summary.duplicates > 0)
        skipped
            << QStringLiteral("%1 already present (same date and title)").arg(summary.duplicates);
    if (summary.toDos > 0)
        skipped << count(summary.toDos, "to-do", "to-dos");
    if (summary.journals > 0)
        skipped << count(summary.journals, "journal entry", "journal entries");
    if (summary.undated > 0)
        skipped << count(summary.undated, "event without a date", "events without a date");
    if (summary.ended > 0)
        skipped << count(summary.ended, "repeating event with no date left",
                         "repeating events with no date left");
    if (summary.occurrencesChanged > 0)
        skipped << count(summary.occurrencesChanged,
                         "changed single occurrence of a repeating event",
                         "changed single occurrences of repeating events");
    // The heading appears only with at least one reason under it. Messages over the limit are told
    // apart from these, in a paragraph of their own.
    if (!skipped.isEmpty())
        lines << QString() << QStringLiteral("Skipped:") << skipped;
    if (summary.overLimit > 0)
        lines << QString()
              << QStringLiteral("Kelvaro holds at most %1 messages: the import stopped there, and "
                                "%2 not imported.")
                     .arg(MessageTable::rows)
                     .arg(count(summary.overLimit, "event was", "events were"));
    return lines.join(u'\n');
}

bool importCalendarFile(StoreContext& ctx, const QString& path, const CalendarReader& read)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.ui.messageBox(QStringLiteral("The file \"%1\" cannot be read (%2). Nothing was "
                                         "imported.")
                              .arg(path, file.errorString()),
                          UserInterface::Critical);
        return false;
    }
    // Checked before readAll, so that an oversized file is not loaded into memory. Exactly 32 MB
    // still passes. The message shows whole megabytes rounded down, so 40.9 MB reads as 40.
    if (file.size() > MaxCalendarBytes) {
        ctx.ui.messageBox(QStringLiteral("The file \"%1\" is %2 MB, far too large for a calendar. "
                                         "Nothing was imported.")
                              .arg(path)
                              .arg(file.size() >> 20),
                          UserInterface::Exclamation);
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    const ImportDefaults defaults{ctx.clock.today(), ctx.state.DefaultAdvanceDays,
                                  ctx.state.AlarmSoundFile};
    const CalendarReading reading = read(bytes, defaults);
    switch (reading.problem) {
    case CalendarReading::Problem::NotCalendar:
        ctx.ui.messageBox(QStringLiteral("The file \"%1\" is not an iCalendar file that Kelvaro "
                                         "can read. Nothing was imported.")
                              .arg(path),
                          UserInterface::Exclamation);
        return false;
    case CalendarReading::Problem::NoEvents:
        ctx.ui.messageBox(
            QStringLiteral("The file \"%1\" holds no events. Nothing was imported.").arg(path),
            UserInterface::Exclamation);
        return false;
    case CalendarReading::Problem::NoReader:
        ctx.ui.messageBox(QStringLiteral("Kelvaro cannot read calendar files: its calendar module "
                                         "could not be loaded. Nothing was imported."),
                          UserInterface::Critical);
        return false;
    case CalendarReading::Problem::None:
        break;
    }
    const ImportSummary summary = mergeMessages(ctx, reading);
    ctx.ui.messageBox(importSummaryText(summary, name), UserInterface::Information);
    // A file of duplicates only still gets its summary, but counts as no change for the caller.
    return summary.imported > 0;
}

} // namespace kelvaro
