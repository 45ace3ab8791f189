/*
 * Checks how dated records become the list of messages to show, from the stored date to the
 * finished caption. AdvanceRepeats moves past repeating records to their next date. BuildShownList
 * does so too, sorts Messages by date and fills Shown, ShownCount and AlarmToday, and dayLabel
 * turns one shown row into text and a colour. The fixture owns the state these calls work on, so
 * records and their extra fields are set before the call. After BuildShownList a row number in
 * Messages can mean another record, because of the sort. Rows and fields of both tables count from
 * 1.
 */
#include "store/Recurrence.h"
#include "support/StoreFixture.h"

#include <QtTest>

using namespace kelvaro;
using namespace kelvaro::test;

// The class has no fields: each test that needs tables builds its own fixture, so nothing carries
// over from one test or data row to the next.
class TestRecurrence : public QObject {
    Q_OBJECT

private slots:
    void rollsPastDatesForward_data();
    void rollsPastDatesForward();
    void jumpsAgreeWithSingleSteps();
    void showsRecordsInsideTheirWindow_data();
    void showsRecordsInsideTheirWindow();
    void stopsAfterTheFirstRecordFarAhead();
    void copiesAlarmsOnlyForToday();
    void computesTheAgeFromThisYear();
    void saysWhenNothingIsShown();
    void keepsTheFirstHundred();
    void stopsAtAFullTable();
    void labelsEachRow_data();
    void labelsEachRow();
};

void TestRecurrence::rollsPastDatesForward_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QDate>("expected");

    const QDate t(2026, 3, 15);
    // Steps are counted from the stored date, not from today: -10 + 7 is still past, and the next
    // step gives +4. The row below shows that a date landing on today is far enough.
    QTest::addRow("weekly 10 days ago") << t << t.addDays(-10) << "WEEKLY" << t.addDays(4);
    QTest::addRow("weekly 7 days ago") << t << t.addDays(-7) << "WEEKLY" << t;
    // The day lost in a short month does not come back. 31 January becomes 28 February and then 28
    // March, not 31 March.
    QTest::addRow("monthly 31 Jan clamps through Feb")
        << t << QDate(2026, 1, 31) << "MONTHLY" << QDate(2026, 3, 28);
    QTest::addRow("monthly 31 Jan, leap year")
        << QDate(2024, 3, 15) << QDate(2024, 1, 31) << "MONTHLY" << QDate(2024, 3, 29);
    // 30 April and 30 May are both before 31 May, so the third step is the first one that is not
    // in the past.
    QTest::addRow("monthly 30th stays while no short month")
        << QDate(2026, 5, 31) << QDate(2026, 3, 30) << "MONTHLY" << QDate(2026, 6, 30);
    QTest::addRow("yearly today stays") << t << t << "YEARLY" << t;
    QTest::addRow("yearly yesterday") << t << t.addDays(-1) << "YEARLY" << QDate(2027, 3, 14);
    QTest::addRow("yearly 29 Feb becomes 28 Feb")
        << t << QDate(2024, 2, 29) << "YEARLY" << QDate(2027, 2, 28);
    QTest::addRow("yearly 29 Feb stays 28 in a leap year")
        << QDate(2028, 3, 1) << QDate(2024, 2, 29) << "YEARLY" << QDate(2029, 2, 28);
    QTest::addRow("yearly birthday from 1901")
        << t << QDate(1901, 7, 4) << "YEARLY" << QDate(2026, 7, 4);
    QTest::addRow("dayly last week") << t << t.addDays(-7) << "DAYLY" << t;
    QTest::addRow("once stays in the past") << t << t.addDays(-1) << "ONCE" << t.addDays(-1);
    // The keyword is matched as it is stored, and the spelling that repeats each day is DAYLY. Any
    // change to that spelling would turn existing records into ones that stay put.
    QTest::addRow("unknown keyword stays") << t << t.addDays(-3) << "daily" << t.addDays(-3);
    QTest::addRow("future untouched") << t << t.addDays(40) << "WEEKLY" << t.addDays(40);
}

void TestRecurrence::rollsPastDatesForward()
{
    QFETCH(QDate, today);
    QFETCH(QDate, date);
    QFETCH(QString, repeat);
    QFETCH(QDate, expected);
    StoreFixture f(QLocale(QLocale::Dutch, QLocale::Netherlands), today);
    f.add(date, QStringLiteral("a"), repeat);
    // A future record that must not move. It also shows that AdvanceRepeats does not sort: in the
    // row for yesterday's yearly date, record 1 ends up 364 days ahead and still comes before this
    // one at 100.
    f.add(today.addDays(100), QStringLiteral("later"), QStringLiteral("MONTHLY"));
    AdvanceRepeats(f.ctx);
    QCOMPARE(f.dateOf(1), expected);
    QCOMPARE(f.dateOf(2), today.addDays(100));
    // A rolled date is stored back as a date; an untouched one keeps its text.
    QCOMPARE(f.state.Messages(1, 1).isDate(), date < today);
}

void TestRecurrence::jumpsAgreeWithSingleSteps()
{
    // The jump taken for dates far in the past must land where stepping one at a time lands.
    for (const QDate start : {QDate(1900, 1, 31), QDate(1903, 3, 30), QDate(1899, 12, 29),
                              QDate(2000, 2, 29), QDate(1950, 8, 31)}) {
        QDate monthly = start;
        QDate yearly = start;
        for (int steps = 1; steps <= 130; ++steps) {
            monthly = monthly.addMonths(1);
            QCOMPARE(stepMonths(start, steps), monthly);
            if (steps <= 30) {
                yearly = yearly.addYears(1);
                QCOMPARE(stepYears(start, steps), yearly);
            }
        }
    }
}

void TestRecurrence::showsRecordsInsideTheirWindow_data()
{
    QTest::addColumn<int>("inDays");
    // Qt Test checks the type of each item in a row against its column, so the numbers are wrapped
    // in Value. This also lets one column hold both numbers and text.
    QTest::addColumn<Value>("advance");
    QTest::addColumn<bool>("shown");

    QTest::addRow("today, no warning") << 0 << Value(qint16(0)) << true;
    QTest::addRow("tomorrow, no warning") << 1 << Value(qint16(0)) << false;
    QTest::addRow("14 days, 14 warning") << 14 << Value(qint16(14)) << true;
    QTest::addRow("15 days, 14 warning") << 15 << Value(qint16(14)) << false;
    QTest::addRow("14 days, \"14\" as text") << 14 << Value("14") << true;
    // Text that is not a number gives no warning period, so the record is not shown three days
    // ahead.
    QTest::addRow("3 days, text not a number") << 3 << Value("x") << false;
    QTest::addRow("yesterday") << -1 << Value(qint16(14)) << false;
    QTest::addRow("31 days, 31 warning") << 31 << Value(qint16(31)) << true;
}

void TestRecurrence::showsRecordsInsideTheirWindow()
{
    QFETCH(int, inDays);
    QFETCH(Value, advance);
    QFETCH(bool, shown);
    StoreFixture f;
    f.add(f.today().addDays(inDays), QStringLiteral("it"), QStringLiteral("ONCE"), advance);
    BuildShownList(f.ctx);
    // ShownCount is a qint16 and QCOMPARE wants the same type on both sides, hence the cast.
    QCOMPARE(f.state.ShownCount, qint16(shown ? 1 : 0));
    QCOMPARE(f.state.Shown(1, 2).string(),
             shown ? QStringLiteral("it") : QStringLiteral("No messages found..."));
}

void TestRecurrence::stopsAfterTheFirstRecordFarAhead()
{
    StoreFixture f;
    // Sorted: the weekly record moves to 4 days ahead, the 40-day record stops the walk but is
    // shown by its own long warning, and the one after it is not looked at.
    f.add(f.today().addDays(41), QStringLiteral("beyond"), QStringLiteral("ONCE"), qint16(99));
    f.add(f.today().addDays(40), QStringLiteral("far"), QStringLiteral("ONCE"), qint16(45));
    // Two steps of seven days lead from -10 to 4 days ahead, just inside its warning of 4 days.
    // This only works if dates are moved before the sort and before the window is checked.
    f.add(f.today().addDays(-10), QStringLiteral("weekly"), QStringLiteral("WEEKLY"), qint16(4));
    f.add(f.today().addDays(-2), QStringLiteral("past once"));
    BuildShownList(f.ctx);
    QCOMPARE(f.state.ShownCount, qint16(2));
    QCOMPARE(f.state.Shown(1, 2).string(), QStringLiteral("weekly"));
    QCOMPARE(f.state.Shown(1, 1).date(), f.today().addDays(4));
    QCOMPARE(f.state.Shown(2, 2).string(), QStringLiteral("far"));
    // The table is left sorted by date.
    QCOMPARE(f.titleOf(1), QStringLiteral("past once"));
    QCOMPARE(f.titleOf(4), QStringLiteral("beyond"));
}

void TestRecurrence::copiesAlarmsOnlyForToday()
{
    StoreFixture f;
    f.add(f.today(), QStringLiteral("today"));
    f.add(f.today().addDays(3), QStringLiteral("in three days"));
    // Both records get an alarm, so blank fields in the second shown row come from its date and
    // not from missing data.
    for (int i : {1, 2}) {
        f.state.Messages(i, 8) = QStringLiteral("14:35");
        f.state.Messages(i, 9) = QStringLiteral("/sounds/a.wav");
    }
    BuildShownList(f.ctx);
    QVERIFY(f.state.AlarmToday);
    QCOMPARE(f.state.Shown(1, 4).string(), QStringLiteral("14:35"));
    QCOMPARE(f.state.Shown(1, 5).string(), QStringLiteral("/sounds/a.wav"));
    for (int field : {4, 5, 6})
        QVERIFY(f.state.Shown(2, field).isBlank());

    // Only the time is cleared and the sound stays, so the flag depends on the time. The second
    // build must also reset the flag left by the first.
    f.state.Messages(1, 8) = QString();
    BuildShownList(f.ctx);
    QVERIFY(!f.state.AlarmToday);
}

void TestRecurrence::computesTheAgeFromThisYear()
{
    StoreFixture f(QLocale(QLocale::Dutch, QLocale::Netherlands), QDate(2026, 12, 28));
    f.add(QDate(1961, 1, 5), QStringLiteral("birthday"), QStringLiteral("YEARLY"), qint16(14));
    // Field 5 holds the year the age is counted from, apart from the date in field 1, which moves
    // on with each repeat. Here the age is 2026 - 1961 = 65, though the date shown lies in 2027.
    f.state.Messages(1, 5) = QStringLiteral("1961");
    f.add(f.today(), QStringLiteral("no year"), QStringLiteral("YEARLY"));
    f.state.Messages(2, 5) = QStringLiteral("unknown");
    BuildShownList(f.ctx);
    QCOMPARE(f.state.ShownCount, qint16(2));
    QCOMPARE(f.state.Shown(1, 2).string(), QStringLiteral("no year"));
    QVERIFY(f.state.Shown(1, 7).isBlank());
    // Shown in December for 5 January: the age of the year that is ending.
    QCOMPARE(f.state.Shown(2, 1).date(), QDate(2027, 1, 5));
    QCOMPARE(f.state.Shown(2, 7).integer(), qint16(65));
}

void TestRecurrence::saysWhenNothingIsShown()
{
    StoreFixture f;
    f.add(f.today().addDays(-1), QStringLiteral("yesterday once"));
    BuildShownList(f.ctx);
    QCOMPARE(f.state.ShownCount, qint16(0));
    // The notice takes the title field of row 1 while its date stays blank and the count stays 0.
    // Code that reads the list must go by ShownCount, not by whether row 1 has text.
    QVERIFY(f.state.Shown(1, 1).isBlank());
    QCOMPARE(f.state.Shown(1, 2).string(), QStringLiteral("No messages found..."));
    QCOMPARE(f.dateOf(1), f.today().addDays(-1));
}

void TestRecurrence::keepsTheFirstHundred()
{
    StoreFixture f;
    // Each of the ten days gets 15 records. Days 0 to 5 fill rows 1 to 90 and day 6 fills rows 91
    // to 105, so the last row that fits must be 6 days ahead.
    for (int i = 0; i < 150; ++i)
        f.add(f.today().addDays(i % 10), QStringLiteral("m%1").arg(i));
    BuildShownList(f.ctx);
    QCOMPARE(f.state.ShownCount, qint16(MaxShown));
    QCOMPARE(f.state.Shown(MaxShown, 1).date(), f.today().addDays(6));
}

void TestRecurrence::stopsAtAFullTable()
{
    StoreFixture f;
    for (int i = 0; i < MaxMessages; ++i)
        f.add(f.today().addDays(-1000 + i), QStringLiteral("m%1").arg(i), QStringLiteral("ONCE"));
    // Only the very last row repeats and moves to today, while the others stay in the past. A
    // count of 1 therefore proves that the walk passes over past records and still reaches row
    // MaxMessages.
    f.state.Messages(MaxMessages, 4) = QStringLiteral("DAYLY");
    BuildShownList(f.ctx);
    QCOMPARE(f.state.ShownCount, qint16(1));
    QCOMPARE(f.state.Shown(1, 1).date(), f.today());
}

void TestRecurrence::labelsEachRow_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("inDays");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<Value>("age");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("colour");

    const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
    const QLocale en(QLocale::English, QLocale::UnitedKingdom);
    // Colours travel through the table as int, which Qt Test can store and print without knowing
    // the enum.
    const int red = int(LabelColour::Red), blue = int(LabelColour::Blue),
              black = int(LabelColour::Black);
    // Today is Monday 1 June 1998.
    QTest::addRow("today with alarm and age")
        << en << 0 << "14:35" << Value(qint16(37)) << "Mon 01/06/1998 / 14:35 h  (Today) - 37 yrs"
        << red;
    QTest::addRow("tomorrow") << en << 1 << "" << Value() << "Tue 02/06/1998  (1 day)" << blue;
    QTest::addRow("in five days") << en << 5 << "" << Value() << "Sat 06/06/1998  (5 days)"
                                  << black;
    // The locale sets the weekday name and the date format, but the words for days and years stay
    // English.
    QTest::addRow("in five days, Dutch")
        << nl << 5 << "" << Value(qint16(3)) << "za 06-06-1998  (5 days) - 3 yrs" << black;
}

void TestRecurrence::labelsEachRow()
{
    QFETCH(QLocale, locale);
    QFETCH(int, inDays);
    QFETCH(QString, alarm);
    QFETCH(Value, age);
    QFETCH(QString, caption);
    QFETCH(int, colour);
    const DateLocale dates(locale);
    const QDate today(1998, 6, 1);
    ShownTable::Row row;
    row.fill(QString());
    // A single Row is indexed from 0, so 0, 3 and 6 are the fields that Shown numbers 1, 4 and 7.
    row[0] = today.addDays(inDays);
    row[3] = alarm;
    row[6] = age;
    const DayLabel label = dayLabel(row, today, dates);
    QCOMPARE(label.caption, caption);
    QCOMPARE(int(label.colour), colour);

    // A row without a date must give an empty caption in black, so that unused rows of the table
    // can be labelled like the others.
    ShownTable::Row empty;
    empty.fill(QString());
    QCOMPARE(dayLabel(empty, today, dates).caption, QString());
    QCOMPARE(dayLabel(empty, today, dates).colour, LabelColour::Black);
}

QTEST_GUILESS_MAIN(TestRecurrence)
#include "tst_recurrence.moc"
