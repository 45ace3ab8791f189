// Export of the message table as iCalendar: what libical reads back, what a calendar shows from
// it compared with the board, the way back in, and UIDs that survive the roll forward.
#include "ical/CalendarExport.h"
#include "ical/ImportMerge.h"
#include "store/ListMaintenance.h"
#include "store/Recurrence.h"
#include "support/StoreFixture.h"

#include <QTest>
#include <libical/ical.h>

using namespace Qt::StringLiterals;

using namespace kelvaro;
using kelvaro::test::StoreFixture;

namespace {

struct Record {
    QDate date;
    QString title;
    QString repeat;
    QString body = {};
    Value birthYear = QString();
    Value advanceDays = qint16(14);
    QString alarm = {};
    QString sound = {};
};

void put(StoreFixture& f, const Record& r)
{
    const int i = ++f.state.MessageCount;
    MessageTable::Row& row = f.state.Messages.row(i);
    row.fill(QString());
    row[Field::Date - 1] = f.locale.shortDate(r.date);
    row[Field::Title - 1] = r.title;
    row[Field::Body - 1] = r.body;
    row[Field::Repeat - 1] = r.repeat;
    row[Field::BirthYear - 1] = r.birthYear;
    row[Field::AdvanceDays - 1] = r.advanceDays;
    row[Field::AlarmTime - 1] = r.alarm;
    row[Field::AlarmSound - 1] = r.sound;
}

// Every kind of record a message file holds (today is 15 March 2026).
QList<Record> everyKind()
{
    return {
        {QDate(2026, 4, 2), u"Workgroup meeting"_s, u"ONCE"_s,
         u"Room 4, \"Q1\" figures\r\nCafé naïve; bring the œuvre\r\n\r\nlast line"_s, QString(),
         qint16(14), u"09:30"_s, u"/home/ana/sounds/Bbbbeep.wav"_s},
        {QDate(2026, 3, 1), u"Take vitamins"_s, u"DAYLY"_s, u""_s, QString(), u"0"_s},
        {QDate(2026, 3, 10), u"Choir"_s, u"WEEKLY"_s, u"Bring the score"_s, QString(), qint16(3),
         u"19:00"_s},
        {QDate(2026, 3, 20), u"Rent"_s, u"MONTHLY"_s},
        {QDate(2026, 3, 31), u"Month end, 31st"_s, u"MONTHLY"_s},
        {QDate(2026, 4, 30), u"Month end, 30th"_s, u"MONTHLY"_s},
        {QDate(2026, 3, 29), u"Month end, 29th"_s, u"MONTHLY"_s},
        {QDate(2028, 2, 29), u"Leap day birthday"_s, u"YEARLY"_s, u""_s, u"1964"_s},
        {QDate(2026, 6, 1), u"Anna"_s, u"YEARLY"_s, u"Turns another year"_s, u"1961"_s, qint16(31),
         u"08:00"_s, u"/home/ana/sounds/pong.wav"_s},
        {QDate(2020, 1, 5), u"New year's walk"_s, u"YEARLY"_s},
        {QDate(2026, 3, 1), u"Past appointment"_s, u"ONCE"_s},
        {QDate(2026, 5, 5), u"Back\\slash; semi, comma: colon"_s, u"ONCE"_s, u"Tab\there"_s},
    };
}

Record kindOf(const QString& keyword, QDate date)
{
    return {date, QStringLiteral("Repeats"), keyword};
}

using Component = std::unique_ptr<icalcomponent, void (*)(icalcomponent*)>;

Component parsed(const QByteArray& text)
{
    return {icalparser_parse_string(text.constData()), icalcomponent_free};
}

// The days on which a calendar shows the first event of text, from `from` until before `until`.
QList<QDate> calendarDays(const QByteArray& text, QDate from, QDate until)
{
    const Component calendar = parsed(text);
    icalcomponent* event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    const struct icaltimetype start = icalcomponent_get_dtstart(event);
    QList<QDate> days;
    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rule) {
        days << QDate(start.year, start.month, start.day);
    } else {
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
        for (struct icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it)) {
            const QDate day(t.year, t.month, t.day);
            if (day >= until)
                break;
            days << day;
        }
        icalrecur_iterator_free(it);
    }
    days.removeIf([from, until](QDate d) { return d < from || d >= until; });
    return days;
}

// The days on which the board shows the record "(Today)": the clock walked day by day, the table
// rolled forward as the board does it.
QList<QDate> boardDays(const Record& record, QDate from, QDate until)
{
    StoreFixture f(QLocale(QLocale::Dutch, QLocale::Netherlands), from);
    put(f, record);
    QList<QDate> days;
    for (QDate day = from; day < until; day = day.addDays(1)) {
        f.clock.setDate(day);
        AdvanceRepeats(f.ctx);
        if (f.dateOf(1) == day)
            days << day;
    }
    return days;
}

QStringList uids(const QByteArray& text)
{
    QStringList found;
    const Component calendar = parsed(text);
    for (icalcomponent* e =
             icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         e; e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
        found << QString::fromUtf8(icalcomponent_get_uid(e));
    return found;
}

QStringList fieldTexts(const StoreFixture& f, int record)
{
    QStringList texts;
    for (int field = 1; field <= MessageTable::fields; ++field)
        texts << (field == Field::Date ? f.dateOf(record).toString(Qt::ISODate)
                                       : f.state.Messages(record, field).toText(f.locale));
    return texts;
}

} // namespace

class TestCalendarExport : public QObject {
    Q_OBJECT
private slots:
    void libicalReadsTheExportWithoutWarnings();
    void roundTripGivesTheSameRecords();
    void calendarShowsWhatTheBoardShows_data();
    void calendarShowsWhatTheBoardShows();
    void uidsSurviveTheRollAndTellMessagesApart();
};

void TestCalendarExport::libicalReadsTheExportWithoutWarnings()
{
    StoreFixture f;
    for (const Record& r : everyKind())
        put(f, r);
    const CalendarExport exported = exportCalendar(f.state, f.locale, f.clock.now());
    QCOMPARE(exported.events, f.state.MessageCount);
    QCOMPARE(exported.undated, 0);

    const Component calendar = parsed(exported.text);
    QVERIFY(calendar);
    QCOMPARE(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
    // The restriction check adds an X-LIC-ERROR for every required property missing or repeated.
    QVERIFY(icalrestriction_check(calendar.get()));
    QCOMPARE(icalcomponent_count_errors(calendar.get()), 0);
    QCOMPARE(icalcomponent_count_components(calendar.get(), ICAL_VEVENT_COMPONENT),
             f.state.MessageCount);
    // Lines are folded to at most 75 octets and end in CR LF.
    for (const QByteArray& line : exported.text.split('\n')) {
        QVERIFY2(line.size() <= 76, line.constData());
        QVERIFY(line.isEmpty() || line.endsWith('\r'));
    }
    // Exporting changes nothing in the table: the walk's date is still the stored one.
    QCOMPARE(f.dateOf(10), QDate(2020, 1, 5));
}

void TestCalendarExport::roundTripGivesTheSameRecords()
{
    StoreFixture source;
    for (const Record& r : everyKind())
        put(source, r);
    const QByteArray text = exportCalendar(source.state, source.locale, source.clock.now()).text;
    AdvanceRepeats(source.ctx);
    SortMessages(source.ctx);

    StoreFixture target;
    const CalendarReading reading = readCalendar(text, {target.today(), 7, QString()});
    QCOMPARE(reading.problem, CalendarReading::Problem::None);
    const ImportSummary summary = mergeMessages(target.ctx, reading);
    QCOMPARE(summary.imported, source.state.MessageCount);
    QCOMPARE(summary.nextDateOnly, 0);
    QCOMPARE(target.state.MessageCount, source.state.MessageCount);
    for (int i = 1; i <= source.state.MessageCount; ++i)
        QCOMPARE(fieldTexts(target, i), fieldTexts(source, i));
}

void TestCalendarExport::calendarShowsWhatTheBoardShows_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QDate>("date");
    // Month ends: the calendar and the board agree until this date; after it the board keeps the
    // shorter day of a short month, the calendar goes back to the longer one.
    QTest::addColumn<QDate>("agreeUntil");
    const QDate always;
    QTest::newRow("once") << "ONCE" << QDate(2026, 9, 1) << always;
    QTest::newRow("once, past") << "ONCE" << QDate(2026, 1, 1) << always;
    QTest::newRow("daily, rolled") << "DAYLY" << QDate(2025, 12, 24) << always;
    QTest::newRow("weekly, rolled") << "WEEKLY" << QDate(2026, 3, 5) << always;
    QTest::newRow("monthly 15th") << "MONTHLY" << QDate(2026, 3, 15) << always;
    QTest::newRow("monthly 28th") << "MONTHLY" << QDate(2026, 1, 28) << always;
    QTest::newRow("monthly, rolled past February") << "MONTHLY" << QDate(2026, 1, 31) << always;
    QTest::newRow("monthly 31st") << "MONTHLY" << QDate(2026, 3, 31) << QDate(2026, 4, 30);
    QTest::newRow("monthly 30th") << "MONTHLY" << QDate(2026, 4, 30) << QDate(2027, 2, 28);
    QTest::newRow("monthly 29th") << "MONTHLY" << QDate(2026, 3, 29) << QDate(2027, 2, 28);
    QTest::newRow("yearly") << "YEARLY" << QDate(2026, 7, 4) << always;
    QTest::newRow("yearly, rolled") << "YEARLY" << QDate(1961, 3, 14) << always;
    QTest::newRow("yearly 29 February") << "YEARLY" << QDate(2028, 2, 29) << always;
    QTest::newRow("yearly 29 February, rolled") << "YEARLY" << QDate(2024, 2, 29) << always;
}

void TestCalendarExport::calendarShowsWhatTheBoardShows()
{
    QFETCH(QString, keyword);
    QFETCH(QDate, date);
    QFETCH(QDate, agreeUntil);
    const QDate today(2026, 3, 15);
    const QDate until = today.addYears(2);
    const Record record = kindOf(keyword, date);

    StoreFixture f;
    put(f, record);
    const QByteArray text = exportCalendar(f.state, f.locale, f.clock.now()).text;
    const QList<QDate> calendar = calendarDays(text, today, until);
    const QList<QDate> board = boardDays(record, today, until);
    if (!agreeUntil.isValid()) {
        QCOMPARE(calendar, board);
        return;
    }
    const auto upTo = [&agreeUntil](QList<QDate> days) {
        days.removeIf([&agreeUntil](QDate d) { return d > agreeUntil; });
        return days;
    };
    QCOMPARE(upTo(calendar), upTo(board));
    QVERIFY(calendar != board);
    // Past that point both still come once a month, in the same months, the calendar never
    // earlier than the board.
    QCOMPARE(calendar.size(), board.size());
    for (qsizetype i = 0; i < board.size(); ++i) {
        QCOMPARE(calendar[i].month(), board[i].month());
        QVERIFY(calendar[i] >= board[i]);
    }
}

void TestCalendarExport::uidsSurviveTheRollAndTellMessagesApart()
{
    StoreFixture f;
    for (const Record& r : everyKind())
        put(f, r);
    put(f, {QDate(2026, 3, 31), u"Month end, 31st"_s, u"MONTHLY"_s}); // the same message twice
    const QStringList before = uids(exportCalendar(f.state, f.locale, f.clock.now()).text);
    QCOMPARE(QSet<QString>(before.begin(), before.end()).size(), before.size());

    // Seven weeks on: every repeating date has rolled, the 31st of the month through April's 30th
    // and May's 30th.
    f.clock.advanceDays(49);
    AdvanceRepeats(f.ctx);
    QCOMPARE(f.dateOf(5), QDate(2026, 5, 30));
    QCOMPARE(uids(exportCalendar(f.state, f.locale, f.clock.now()).text), before);

    // A changed message is another event.
    f.state.Messages(4, Field::Title) = QStringLiteral("Rent, new flat");
    const QStringList changed = uids(exportCalendar(f.state, f.locale, f.clock.now()).text);
    QVERIFY(changed[3] != before[3]);
    QCOMPARE(changed.mid(4), before.mid(4));
}

QTEST_GUILESS_MAIN(TestCalendarExport)
#include "tst_calendarexport.moc"
