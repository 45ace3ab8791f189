// Hostile and damaged calendar files: whatever the importer makes of the bytes must be safe, and
// every message it accepts must be one the message file can hold and read back unchanged.
#include "FuzzSupport.h"
#include "ical/ImportMerge.h"
#include "store/MessageFile.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <libical/ical.h>

using namespace kelvaro;
using kelvaro::fuzz::require;
using kelvaro::fuzz::Store;

namespace {

bool isKeyword(const QString& text)
{
    for (const char* keyword : {"ONCE", "DAYLY", "WEEKLY", "MONTHLY", "YEARLY"}) {
        if (text == QLatin1String(keyword))
            return true;
    }
    return false;
}

void checkRecord(const MessageTable::Row& r, const DateLocale& locale)
{
    const auto cell = [&r](int field) -> const Value& { return r[field - 1]; };
    require(cell(Field::Date).toDate(locale).isValid(), "every message has a date");
    require(isKeyword(cell(Field::Repeat).string()), "a repetition keyword",
            cell(Field::Repeat).string());
    const QString title = cell(Field::Title).string();
    require(!title.isEmpty() && !title.contains(u'\n') && !title.contains(u'\r'),
            "a title of one line", title);
    const QString alarm = cell(Field::AlarmTime).string();
    require(alarm.isEmpty() || QTime::fromString(alarm, QStringLiteral("HH:mm")).isValid(),
            "an alarm time of hh:mm", alarm);
    require(cell(Field::AdvanceDays).isNumeric(), "advance days as a number",
            cell(Field::AdvanceDays).string());
    const QString body = cell(Field::Body).string();
    require(!body.contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))),
            "line breaks of the body as CR LF", body);
}

} // namespace

namespace {

// libical keeps the texts it hands out in a ring of buffers and the time zones it looked up by
// name for the rest of the process. Both are let go after each input, so that memory left over
// by an input is a leak of the importer.
struct ReleaseLibicalCaches {
    ~ReleaseLibicalCaches()
    {
        icalmemory_free_ring();
        icaltimezone_free_builtin_timezones();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ReleaseLibicalCaches release;
    static Store store;
    static MessageTable readBack;
    SharedState& s = store.state;
    s.SaveBlocked = true; // the harness writes no file

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CalendarReading reading =
        readCalendar(bytes, {store.clock.today(), 14, QStringLiteral("alarm.wav")});
    for (const ImportedMessage& message : reading.messages)
        checkRecord(message.record, store.locale);

    // Every slot the last input filled is blanked, as in a table just loaded: the roll forward
    // walks until the first record without a date.
    for (int i = 1; i <= s.MessageCount; ++i)
        s.Messages.row(i).fill(QString());
    s.MessageCount = 0;
    const ImportSummary summary = mergeMessages(store.ctx, reading);
    require(summary.imported + summary.duplicates + summary.overLimit ==
                static_cast<int>(reading.messages.size()),
            "every message read is imported, a duplicate or over the bound");
    require(summary.imported == s.MessageCount, "the table holds what was imported");
    if (s.MessageCount == 0)
        return 0;

    const QString saved = formatMessages(store.ctx);
    const MessageParse again = parseMessages(saved, readBack);
    require(again.complete && !again.tooMany, "an imported table saves to a file that reads",
            again.reason);
    require(again.records == s.MessageCount, "the saved file keeps every message");
    for (int i = 1; i <= s.MessageCount; ++i) {
        for (int f = 1; f <= MessageTable::fields; ++f)
            require(fuzz::sameCell(s.Messages(i, f), readBack(i, f)),
                    "a saved import reads back what was saved",
                    fuzz::describe(s.Messages(i, f)) + u'/' + fuzz::describe(readBack(i, f)));
    }
    return 0;
}
