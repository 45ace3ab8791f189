/*
 * Checks which alarms are listed as missed between the last alarm check and now, how the moment of
 * that check is kept in a file, and how alarm time texts are read. missedAlarms() gets the message
 * table, the locale and both moments as arguments, so the tests choose the clock freely. The last
 * check passes through writeLastAlarmCheck and readLastAlarmCheck, where an invalid QDateTime
 * stands for no check. Texts are read by alarmMinute() and by AlarmMinutes, which remembers its
 * answers, and both must agree.
 */
#include "store/AlarmMinutes.h"
#include "store/MissedAlarms.h"
#include "support/FileBytes.h"
#include "support/MissedAlarmText.h"
#include "support/StoreFixture.h"

#include <QtTest>

using namespace kelvaro;
using namespace kelvaro::test;

using Moments = QList<QDateTime>;

class TestMissedAlarms : public QObject {
    Q_OBJECT

private slots:
    void collectsWhatCameWhileAway_data();
    void collectsWhatCameWhileAway();
    void weekendOffListsOldestFirstAndChangesNothing();
    void lastCheckSurvivesARestart();
    void unreadableLastCheckCountsAsNone_data();
    void unreadableLastCheckCountsAsNone();
    void alarmTimesReadToTheMinute_data();
    void alarmTimesReadToTheMinute();
};

namespace {

// Friday 13 March 2026 at six in the evening, the program closed; Monday at eight it starts.
const QDateTime FridayEvening(QDate(2026, 3, 13), QTime(18, 0));
// Most cases run from Friday evening to this moment, so alarms of 14 and 15 March fall inside it
// whatever their hour, those of the 13th only after 18:00.
const QDateTime MondayMorning(QDate(2026, 3, 16), QTime(8, 0));

QDateTime at(int year, int month, int day, int hour, int minute = 0)
{
    return {QDate(year, month, day), QTime(hour, minute)};
}

// Joins date and time so that a whole result compares with a list of moments in one step. Titles
// are lost here and have to be checked separately.
Moments momentsOf(const QList<MissedAlarm>& alarms)
{
    Moments moments;
    for (const MissedAlarm& alarm : alarms)
        moments << QDateTime(alarm.date, alarm.time);
    return moments;
}

} // namespace

// An alarm is expected when it falls after the last check and on a day before today. Today's
// alarms are left out even if their time has passed, as the row with 07:00 on Monday shows.
void TestMissedAlarms::collectsWhatCameWhileAway_data()
{
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QDateTime>("lastCheck");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<Moments>("expected");

    const QDate friday(2026, 3, 13);
    const QDate saturday = friday.addDays(1);
    QTest::addRow("one-time, after the program closed")
        << "ONCE" << friday << "20:00" << FridayEvening << MondayMorning
        << Moments{at(2026, 3, 13, 20)};
    QTest::addRow("one-time, snoozed to just after the program closed")
        << "ONCE" << friday << "18:05" << FridayEvening << MondayMorning
        << Moments{at(2026, 3, 13, 18, 5)};
    QTest::addRow("one-time, before the program closed")
        << "ONCE" << friday << "17:59" << FridayEvening << MondayMorning << Moments{};
    QTest::addRow("weekly, over the weekend") << "WEEKLY" << saturday << "9:00" << FridayEvening
                                              << MondayMorning << Moments{at(2026, 3, 14, 9)};
    // From Saturday 21 February, three steps of seven days lead to 14 March, the one Saturday in
    // the time away. The earlier ones came before the last check.
    QTest::addRow("weekly, date weeks in the past")
        << "WEEKLY" << QDate(2026, 2, 21) << "09:00" << FridayEvening << MondayMorning
        << Moments{at(2026, 3, 14, 9)};
    QTest::addRow("dayly, every day but today")
        << "DAYLY" << friday << "07:00:00" << FridayEvening << MondayMorning
        << Moments{at(2026, 3, 14, 7), at(2026, 3, 15, 7)};
    // February 2026 has no 31st, so the alarm falls on the 28th at 10:00, between the check on the
    // 27th and the start on 2 March. The yearly row below does the same for 29 February.
    QTest::addRow("monthly, the 31st clamped into February")
        << "MONTHLY" << QDate(2026, 1, 31) << "10:00" << at(2026, 2, 27, 12) << at(2026, 3, 2, 8)
        << Moments{at(2026, 2, 28, 10)};
    QTest::addRow("yearly, 29 February in a common year")
        << "YEARLY" << QDate(2024, 2, 29) << "10:00" << at(2025, 2, 27, 12) << at(2025, 3, 1, 8)
        << Moments{at(2025, 2, 28, 10)};
    QTest::addRow("asleep across midnight")
        << "ONCE" << QDate(2026, 3, 15) << "23:30" << at(2026, 3, 15, 22) << at(2026, 3, 16, 0, 30)
        << Moments{at(2026, 3, 15, 23, 30)};
    QTest::addRow("today's alarm rings as before")
        << "ONCE" << MondayMorning.date() << "07:00" << FridayEvening << MondayMorning << Moments{};
    QTest::addRow("no alarm time")
        << "ONCE" << friday << "" << FridayEvening << MondayMorning << Moments{};
    QTest::addRow("alarm time that is no time")
        << "ONCE" << friday << "soon" << FridayEvening << MondayMorning << Moments{};
    // Here the last check lies after now. The time between them is then empty, and nothing may be
    // listed.
    QTest::addRow("clock set back before the last check")
        << "DAYLY" << friday << "07:00" << MondayMorning << FridayEvening << Moments{};

    // Without a check, or after more than a month away, the last month only: from Monday 16
    // February at eight.
    Moments lastMonth;
    // Gives 28 moments, 16 February to 15 March. The 16th counts because 09:00 comes after the
    // limit of 08:00; 16 March is today and stays out.
    for (QDate d(2026, 2, 16); d < MondayMorning.date(); d = d.addDays(1))
        lastMonth << QDateTime(d, QTime(9, 0));
    QTest::addRow("first start, dayly since New Year")
        << "DAYLY" << QDate(2026, 1, 1) << "09:00" << QDateTime() << MondayMorning << lastMonth;
    // Mondays since 12 January would make nine alarms up to 9 March, but the five up to 9 February
    // lie before the limit of one month.
    QTest::addRow("away two months, weekly on Mondays")
        << "WEEKLY" << QDate(2026, 1, 12) << "09:00" << at(2026, 1, 10, 12) << MondayMorning
        << Moments{at(2026, 2, 16, 9), at(2026, 2, 23, 9), at(2026, 3, 2, 9), at(2026, 3, 9, 9)};
    // One minute before the limit of 08:00 on 16 February, so it is no longer listed.
    QTest::addRow("away two months, one-time before the last month")
        << "ONCE" << QDate(2026, 2, 16) << "07:59" << at(2026, 1, 10, 12) << MondayMorning
        << Moments{};
}

void TestMissedAlarms::collectsWhatCameWhileAway()
{
    QFETCH(QString, repeat);
    QFETCH(QDate, date);
    QFETCH(QString, alarm);
    QFETCH(QDateTime, lastCheck);
    QFETCH(QDateTime, now);
    QFETCH(Moments, expected);
    StoreFixture f;
    f.add(date, QStringLiteral("Reminder"), repeat);
    f.state.Messages(1, Field::AlarmTime) = alarm;

    const QList<MissedAlarm> missed = missedAlarms(f.state.Messages, f.locale, lastCheck, now);

    QCOMPARE(momentsOf(missed), expected);
    for (const MissedAlarm& one : missed)
        QCOMPARE(one.title, QStringLiteral("Reminder"));
}

void TestMissedAlarms::weekendOffListsOldestFirstAndChangesNothing()
{
    StoreFixture f;
    // The table order differs from the order of the alarms, so the result must be sorted by
    // moment. The monthly date of 15 February gives 15 March, while the message of 20 March is
    // still to come.
    f.add(QDate(2026, 2, 15), QStringLiteral("Rent"), QStringLiteral("MONTHLY"));
    f.add(QDate(2026, 3, 14), QStringLiteral("Choir"), QStringLiteral("WEEKLY"));
    f.add(QDate(2026, 3, 13), QStringLiteral("Dentist"));
    f.add(QDate(2026, 3, 20), QStringLiteral("Next week"));
    f.state.Messages(1, Field::AlarmTime) = QStringLiteral("10:00");
    f.state.Messages(2, Field::AlarmTime) = QStringLiteral("09:30");
    f.state.Messages(3, Field::AlarmTime) = QStringLiteral("19:15");
    f.state.Messages(4, Field::AlarmTime) = QStringLiteral("08:00");
    // Compared field by field at the end: working out a repeat must not roll the date stored in
    // the table.
    const MessageTable before = f.state.Messages;

    const QList<MissedAlarm> missed =
        missedAlarms(f.state.Messages, f.locale, FridayEvening, MondayMorning);

    const QList<MissedAlarm> expected{
        {QDate(2026, 3, 13), QTime(19, 15), QStringLiteral("Dentist")},
        {QDate(2026, 3, 14), QTime(9, 30), QStringLiteral("Choir")},
        {QDate(2026, 3, 15), QTime(10, 0), QStringLiteral("Rent")},
    };
    QCOMPARE(missed, expected);
    for (int i = 1; i <= 4; ++i)
        for (int field = 1; field <= MessageTable::fields; ++field)
            QVERIFY(f.state.Messages(i, field) == before(i, field));
}

void TestMissedAlarms::lastCheckSurvivesARestart()
{
    StoreFixture f;
    const QString path = alarmCheckFile(f.state.AppDir);
    QCOMPARE(path, f.dir.filePath(QStringLiteral("AlarmCheck.dat")));
    QVERIFY(!readLastAlarmCheck(path).isValid());

    QString error;
    QVERIFY(writeLastAlarmCheck(path, FridayEvening, &error));
    QCOMPARE(readLastAlarmCheck(path), FridayEvening);
    // The second write must replace the first moment, not add to it. The odd seven seconds show
    // that the file keeps seconds.
    QVERIFY(writeLastAlarmCheck(path, MondayMorning.addSecs(7), &error));
    QCOMPARE(readLastAlarmCheck(path), MondayMorning.addSecs(7));
    QCOMPARE(readBytes(path), QByteArray("2026-03-16T08:00:07\r\n"));

    // A folder that takes no file says why.
    QVERIFY(!writeLastAlarmCheck(f.dir.filePath(QStringLiteral("no/such/folder/AlarmCheck.dat")),
                                 MondayMorning, &error));
    QVERIFY(!error.isEmpty());
}

void TestMissedAlarms::unreadableLastCheckCountsAsNone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("cut short") << QByteArray("2026-03-1");
    QTest::addRow("not a date") << QByteArray("\x00\xff garbage\r\n", 12);
    QTest::addRow("a settings file's line") << QByteArray("#TRUE#\r\n");
    // The date itself is well formed, but it stands behind 300 blanks and must not be found there.
    QTest::addRow("a date far after a long line") << QByteArray(300, ' ') + "2026-03-13T18:00:00";
}

void TestMissedAlarms::unreadableLastCheckCountsAsNone()
{
    QFETCH(QByteArray, bytes);
    StoreFixture f;
    const QString path = alarmCheckFile(f.state.AppDir);
    writeBytes(path, bytes);

    QVERIFY(!readLastAlarmCheck(path).isValid());

    // Replaced by the next check.
    QString error;
    QVERIFY(writeLastAlarmCheck(path, MondayMorning, &error));
    QCOMPARE(readLastAlarmCheck(path), MondayMorning);
}

// Hours may have one or two digits, and seconds are dropped, not rounded: 23:59:59 gives 23:59.
// Text that is no time gives an invalid QTime.
void TestMissedAlarms::alarmTimesReadToTheMinute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("minute");
    QTest::addRow("one-digit hour") << u"9:05"_qs << QTime(9, 5);
    QTest::addRow("two-digit hour") << u"09:05"_qs << QTime(9, 5);
    QTest::addRow("seconds dropped") << u"23:59:59"_qs << QTime(23, 59);
    QTest::addRow("blanks around") << u" 9:05 "_qs << QTime(9, 5);
    QTest::addRow("midnight") << u"0:00"_qs << QTime(0, 0);
    QTest::addRow("no such hour") << u"24:00"_qs << QTime();
    QTest::addRow("dot") << u"9.05"_qs << QTime();
    QTest::addRow("empty") << QString() << QTime();
}

void TestMissedAlarms::alarmTimesReadToTheMinute()
{
    QFETCH(QString, text);
    QFETCH(QTime, minute);
    QCOMPARE(alarmMinute(text), minute);

    // Remembered, and read again once a great many other texts have pushed it out.
    AlarmMinutes minutes;
    QCOMPARE(minutes(text), minute);
    // Asked twice, so that the second answer may come from memory; it must be the same for invalid
    // texts too.
    QCOMPARE(minutes(text), minute);
    for (int i = 0; i < 3000; ++i) {
        // Gives 3000 different texts: the hour changes at each step, the minute every 24 and the
        // second every 1440. For example, 1441 gives 1:00:01, whose expected minute is 1:00.
        const int hour = i % 24, min = i / 24 % 60, sec = i / 1440;
        QCOMPARE(minutes(QString::asprintf("%d:%02d:%02d", hour, min, sec)), QTime(hour, min));
    }
    QCOMPARE(minutes(text), minute);
}

QTEST_GUILESS_MAIN(TestMissedAlarms)
#include "tst_missedalarms.moc"
