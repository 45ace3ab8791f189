/*
 * Calls the main window's clock tick, Klok_Timer, by hand against a settable clock and checks what
 * it does to the date box, the board, the alarms and its own timer. The usual course is to fill
 * the fixture's store, activate the window so that the date box holds the clock's day, rebuild the
 * board, move the clock and then tick. The tick reads the date box back, so the text there decides
 * between doing nothing, rolling the board over and ending the program. Window activation and the
 * two icon text functions are tested here as well.
 */
#include "gui/mainwindow/ClockIconText.h"
#include "store/MessageFile.h"
#include "support/MainFormFixture.h"

#include <QFile>

using namespace kelvaro;
using namespace kelvaro::test;

// Qt Test runs a private slot as a test, except one ending in _data, which fills the table for the
// test of the same name without the suffix. A renamed test needs its _data slot renamed with it,
// or its QFETCH calls find no table.
class TestMainFormClock : public QObject {
    Q_OBJECT
private slots:
    void midnightRollsTheBoardOver();
    void dateJumpRollsTheBoardOver_data();
    void dateJumpRollsTheBoardOver();
    void dateFormatChangeEndsWithoutSaving_data();
    void dateFormatChangeEndsWithoutSaving();
    void unreadableDateBoxIsLeftAlone();
    void minimizedClockTicksEveryMinute_data();
    void minimizedClockTicksEveryMinute();
    void alarmCheck_data();
    void alarmCheck();
    void activation_data();
    void activation();
    void iconTexts_data();
    void iconTexts();
};

// The clock goes from 23:59:59 straight to 00:00:01 with a single tick after it, so no tick falls
// on midnight itself. The new day has to be found by comparing dates, not by waiting for 00:00:00.
void TestMainFormClock::midnightRollsTheBoardOver()
{
    MainFormFixture f;
    f.clock.set(QDateTime(f.today(), QTime(23, 59, 59)));
    // Kept before the clock moves, because f.today() follows the clock and would give the new day
    // afterwards.
    const QDate yesterday = f.today();
    f.add(yesterday, QStringLiteral("Once, yesterday"));
    f.add(yesterday.addDays(3), QStringLiteral("Later"));
    f.form.Form_Activate();
    f.form.UpdateBoard();
    f.form.Show_Delay_Timer();
    // Both entries fit on one page, so the page timer rests once that page is filled. If it runs
    // again after the tick below, the board was rebuilt.
    QVERIFY(!f.showDelay()->isActive());
    f.state.AutoClose = true;

    f.clock.advanceSeconds(2);
    f.form.Klok_Timer();

    QCOMPARE(f.child<QLineEdit>(QStringLiteral("The_Time"))->text(), QStringLiteral("00:00:01"));
    QCOMPARE(f.datumBox()->text(), f.locale.shortDate(yesterday.addDays(1)));
    QVERIFY(!f.state.AutoClose);
    // Rebuilt: yesterday's one-time message has left the board, and the pages turn again.
    QCOMPARE(f.state.ShownCount, 1);
    QVERIFY(f.showDelay()->isActive());
    f.form.Show_Delay_Timer();
    QCOMPARE(f.title(1), QStringLiteral("Later"));
    // Due three days after the old date, which is two days after the new one.
    QVERIFY(f.caption(1).endsWith(QStringLiteral("  (2 days)")));
    QCOMPARE(f.processEnds, 0);
    QVERIFY(f.ui.boxes.isEmpty());

    // The next tick of the same day changes nothing.
    f.clock.advanceSeconds(1);
    f.form.Klok_Timer();
    QVERIFY(!f.showDelay()->isActive());
}

// Traced for 3 days: Weekly is due on day 1 and rolls on to day 8, Once stays on day 5. Counted
// from day 3 that makes 5 days and 2 days, so the two change places on the board.
void TestMainFormClock::dateJumpRollsTheBoardOver_data()
{
    QTest::addColumn<int>("daysMoved");
    QTest::addColumn<bool>("byActivation");  // the window is activated before the clock ticks
    QTest::addColumn<QStringList>("titles"); // slots 1 and 2 after the jump
    QTest::addColumn<QStringList>("dayCounts");

    // A weekly message due tomorrow is two days past after a resume three days later: rolled on
    // by a week.
    QTest::newRow("resumed 3 days later")
        << 3 << false << QStringList{QStringLiteral("Once"), QStringLiteral("Weekly")}
        << QStringList{QStringLiteral("  (2 days)"), QStringLiteral("  (5 days)")};
    // Going back makes both entries one day further off, Weekly from 1 to 2 and Once from 5 to 6.
    // Nothing is past, so nothing rolls on and the order stays.
    QTest::newRow("set back a day")
        << -1 << false << QStringList{QStringLiteral("Weekly"), QStringLiteral("Once")}
        << QStringList{QStringLiteral("  (2 days)"), QStringLiteral("  (6 days)")};
    QTest::newRow("resumed 3 days later, window activated first")
        << 3 << true << QStringList{QStringLiteral("Once"), QStringLiteral("Weekly")}
        << QStringList{QStringLiteral("  (2 days)"), QStringLiteral("  (5 days)")};
}

void TestMainFormClock::dateJumpRollsTheBoardOver()
{
    QFETCH(int, daysMoved);
    QFETCH(bool, byActivation);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, dayCounts);
    MainFormFixture f;
    f.add(f.today().addDays(1), QStringLiteral("Weekly"), QStringLiteral("WEEKLY"));
    f.add(f.today().addDays(5), QStringLiteral("Once"));
    f.form.Form_Activate();
    f.form.UpdateBoard();
    f.form.Show_Delay_Timer();
    QVERIFY(!f.showDelay()->isActive());
    f.state.AutoClose = true;

    f.clock.advanceDays(daysMoved);
    // Activation writes the new date into the date box before the tick can compare it. The
    // rollover must still happen, so a jump may not go unnoticed just because the box already
    // looks right.
    if (byActivation)
        f.form.Form_Activate();
    f.form.Klok_Timer();

    QCOMPARE(f.processEnds, 0);
    // SaveBlocked belongs to the date format case below. A jump of whole days must not be taken
    // for a changed format, or a resume from sleep would end the program.
    QVERIFY(!f.state.SaveBlocked);
    QVERIFY(f.ui.boxes.isEmpty());
    QCOMPARE(f.datumBox()->text(), f.locale.shortDate(f.today()));
    QVERIFY(!f.state.AutoClose);
    // Rebuilt for the new day, and the pages turn again.
    QVERIFY(f.showDelay()->isActive());
    f.form.Show_Delay_Timer();
    for (int slot : {1, 2}) {
        QCOMPARE(f.title(slot), titles[slot - 1]);
        QVERIFY2(f.caption(slot).endsWith(dayCounts[slot - 1]), qPrintable(f.caption(slot)));
    }
    // The next tick finds today's date in place and rebuilds nothing.
    f.clock.advanceSeconds(1);
    f.form.Klok_Timer();
    QVERIFY(!f.showDelay()->isActive());
}

void TestMainFormClock::dateFormatChangeEndsWithoutSaving_data()
{
    QTest::addColumn<QString>("dateBox");           // empty: today's short date
    QTest::addColumn<QString>("systemFormatLater"); // empty: the system's format stays

    QTest::newRow("date box in another format") << QStringLiteral("2026-03-15") << QString();
    QTest::newRow("system format changed") << QString() << QStringLiteral("yyyy-MM-dd");
}

void TestMainFormClock::dateFormatChangeEndsWithoutSaving()
{
    QFETCH(QString, dateBox);
    QFETCH(QString, systemFormatLater);
    MainFormFixture f;
    QString systemFormat = QStringLiteral("dd-MM-yyyy");
    // The lambda holds systemFormat by reference, so the assignment further down changes what the
    // window is told the next time it asks, as when the format is changed while the program runs.
    f.form.setSystemDateFormat([&] { return systemFormat; });
    f.add(f.today(), QStringLiteral("With an alarm"));
    // Puts an alarm on today's board. Without one no alarm window could open anyway, and the empty
    // alarmsOpened at the end would show nothing.
    f.state.Messages(1, Field::AlarmTime) = QStringLiteral("09:00");
    f.form.UpdateBoard();
    QVERIFY(f.state.AlarmToday);
    f.form.Form_Activate();
    if (!dateBox.isEmpty())
        f.datumBox()->setText(dateBox);
    const QString shownDate = f.datumBox()->text();

    if (!systemFormatLater.isEmpty())
        systemFormat = systemFormatLater;
    f.clock.advanceSeconds(1);
    f.form.Klok_Timer();

    QVERIFY(f.state.SaveBlocked);
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes.first().text,
             QStringLiteral("Attention! Dateformat or date changed unexpectedly. Cannot adjust "
                            "without exiting first. Kelvaro will be closed to avoid possible loss "
                            "of data or of data integrity."));
    QCOMPARE(f.ui.boxes.first().style, UserInterface::Ok | UserInterface::Exclamation);
    QCOMPARE(f.ui.boxes.first().title, QString());
    // The fixture counts the request to end instead of ending the process, so the test can look at
    // the state left behind.
    QCOMPARE(f.processEnds, 1);
    // Nothing after the end ran: no alarm, no new date.
    QVERIFY(f.alarmsOpened.isEmpty());
    QCOMPARE(f.datumBox()->text(), shownDate);
    // And nothing written later can reach the disk.
    QVERIFY(!SaveMessages(f.ctx));
    // This test saves nothing before the refused save, so a file found here could only have come
    // from it.
    QVERIFY(!QFile::exists(f.state.MessageFile));
}

// Text that is no date at all neither ends the program nor rolls the board over. The date
// 2026-03-15 in the test above is different: it can be read as a date but has the wrong format,
// and that ends the program.
void TestMainFormClock::unreadableDateBoxIsLeftAlone()
{
    MainFormFixture f;
    for (const QString& text : {QString(), QStringLiteral("not a date")}) {
        f.datumBox()->setText(text);
        f.form.Klok_Timer();
        QCOMPARE(f.datumBox()->text(), text);
    }
    QCOMPARE(f.processEnds, 0);
    QVERIFY(!f.state.SaveBlocked);
    QVERIFY(!f.showDelay()->isActive());
}

void TestMainFormClock::minimizedClockTicksEveryMinute_data()
{
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("interval");

    QTest::newRow("normal, on the minute") << false << 0 << 1000;
    // The long period may begin only at second 0. Begun at second 30, a 60000 ms period would keep
    // ticking at half past each minute and show every new minute 30 seconds late.
    QTest::newRow("minimized, mid-minute") << true << 30 << 1000;
    QTest::newRow("minimized, on the minute") << true << 0 << 60000;
}

void TestMainFormClock::minimizedClockTicksEveryMinute()
{
    QFETCH(bool, minimized);
    QFETCH(int, second);
    QFETCH(int, interval);
    MainFormFixture f;
    f.form.Form_Activate();
    f.klok()->start(1000);
    if (minimized)
        f.form.Command4_Click();
    QCOMPARE(f.form.isMinimized(), minimized);

    f.clock.set(QDateTime(f.today(), QTime(10, 7, second)));
    f.form.Klok_Timer();
    QCOMPARE(f.klok()->interval(), interval);
    QVERIFY(f.klok()->isActive());

    if (!minimized)
        return;
    // Restored, the clock shows seconds again from the next idle moment on.
    f.form.setWindowState(Qt::WindowNoState);
    QCOMPARE(f.klok()->interval(), 1000);
    QVERIFY(f.klok()->isActive());
    f.clock.advanceSeconds(5);
    // Klok_Timer is not called here: the idle ticks alone must bring the time box up to date, five
    // seconds on.
    MainFormFixture::runIdleTicks();
    QCOMPARE(f.child<QLineEdit>(QStringLiteral("The_Time"))->text(),
             f.clock.now().toString(QStringLiteral("hh:mm:ss")));
}

void TestMainFormClock::alarmCheck_data()
{
    QTest::addColumn<QStringList>("alarms"); // one entry due today for each; "" for no alarm
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("alarmShowing");
    QTest::addColumn<int>("row"); // 0: no alarm window

    QTest::newRow("in its minute")
        << QStringList{QStringLiteral("10:00")} << QTime(10, 0, 59) << false << 1;
    QTest::newRow("a minute early")
        << QStringList{QStringLiteral("10:01")} << QTime(10, 0, 59) << false << 0;
    // The hour has a single digit on purpose. Compared as text, "9:05" sorts after "14:30" and the
    // alarm would seem to lie ahead; compared as times it is long due.
    QTest::newRow("long past") << QStringList{QStringLiteral("9:05")} << QTime(14, 30) << false
                               << 1;
    // Row 1 has no alarm and row 2 is an hour ahead. Rows 3 and 4 are equally due, so the lower
    // row number wins.
    QTest::newRow("first due row") << QStringList{QString(), QStringLiteral("11:00"),
                                                  QStringLiteral("08:00"), QStringLiteral("08:00")}
                                   << QTime(10, 0) << false << 3;
    QTest::newRow("alarm window open")
        << QStringList{QStringLiteral("10:00")} << QTime(10, 0) << true << 0;
}

void TestMainFormClock::alarmCheck()
{
    QFETCH(QStringList, alarms);
    QFETCH(QTime, now);
    QFETCH(bool, alarmShowing);
    QFETCH(int, row);
    MainFormFixture f;
    for (qsizetype i = 0; i < alarms.size(); ++i) {
        f.add(f.today(), QStringLiteral("Today %1").arg(i + 1));
        f.state.Messages(f.state.MessageCount, Field::AlarmTime) = alarms[i];
    }
    // Its time, 00:00, has passed at any hour of the day, so only its date keeps it from ringing.
    // The rows that expect 0 would fail if the check looked at times alone.
    f.add(f.today().addDays(1), QStringLiteral("Tomorrow, no alarm today"));
    f.state.Messages(f.state.MessageCount, Field::AlarmTime) = QStringLiteral("00:00");
    f.form.Form_Activate();
    f.form.UpdateBoard();
    f.state.AlarmShowing = alarmShowing;

    f.clock.set(QDateTime(f.today(), now));
    f.form.Klok_Timer();

    QCOMPARE(f.alarmsOpened, row ? QList<int>{row} : QList<int>{});
    if (row)
        QCOMPARE(int(f.state.AlarmRow), row);
}

void TestMainFormClock::activation_data()
{
    QTest::addColumn<qint32>("textBackColor"); // as the settings hold it: 0xBBGGRR
    QTest::addColumn<QColor>("shown");

    // White and grey read the same in either byte order. Red and pale blue catch a swap: 0xFFE0C0
    // is blue 0xFF, green 0xE0, red 0xC0, which gives QColor(192, 224, 255).
    QTest::newRow("white") << qint32(0xFFFFFF) << QColor(255, 255, 255);
    QTest::newRow("light grey") << qint32(0xE0E0E0) << QColor(224, 224, 224);
    QTest::newRow("red") << qint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("pale blue") << qint32(0xFFE0C0) << QColor(192, 224, 255);
}

void TestMainFormClock::activation()
{
    QFETCH(qint32, textBackColor);
    QFETCH(QColor, shown);
    MainFormFixture f;
    f.state.TextBackColor = textBackColor;
    f.state.MessagesChanged = true;

    f.form.Form_Activate();

    for (const char* box :
         {"The_Time", "Datum_Box", "Message1_Title", "Message4_Title", "Total_Messages"})
        QCOMPARE(f.child<QLineEdit>(QLatin1String(box))->palette().color(QPalette::Base), shown);
    QCOMPARE(
        f.child<QPlainTextEdit>(QStringLiteral("Message3_Body"))->palette().color(QPalette::Base),
        shown);
    QCOMPARE(f.datumBox()->text(), f.locale.shortDate(f.today()));
    QVERIFY(f.form.FormActive);
    QVERIFY(f.updateDelay()->isActive());

    // The deferred rebuild runs once.
    f.add(f.today().addDays(2), QStringLiteral("Added by another window"));
    // The entry above was added after the activation and is still counted below, so the rebuild
    // reads the store when the delay ends, not when it is started.
    f.form.Update_Delay_Timer();
    QVERIFY(!f.updateDelay()->isActive());
    QVERIFY(!f.state.MessagesChanged);
    QCOMPARE(f.state.ShownCount, 1);
    QVERIFY(f.showDelay()->isActive());

    f.form.Form_Deactivate();
    QVERIFY(!f.form.FormActive);
    // MessagesChanged was cleared by the rebuild, so this second activation has no reason to start
    // the delay again.
    f.form.Form_Activate();
    QVERIFY(!f.updateDelay()->isActive());
}

void TestMainFormClock::iconTexts_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("perSecond");
    QTest::addColumn<QString>("time");

    QTest::newRow("colon blinks off")
        << QTime(9, 5, 7) << QStringLiteral("09:05") << true << QStringLiteral("09 05");
    QTest::newRow("colon blinks on")
        << QTime(9, 5, 8) << QStringLiteral("09 05") << true << QStringLiteral("09:05");
    // The text shown before has a colon, as in the first row, yet the new one has it too: 23:00
    // takes the place of 22:59 with its colon on.
    QTest::newRow("on the minute")
        << QTime(23, 0, 0) << QStringLiteral("22:59") << true << QStringLiteral("23:00");
    // With one update a minute there is no blinking: second 7, which gives a blank in the first
    // row, gives a colon here.
    QTest::newRow("per minute") << QTime(9, 5, 7) << QStringLiteral("09:04") << false
                                << QStringLiteral("09:05");
}

void TestMainFormClock::iconTexts()
{
    QFETCH(QTime, now);
    QFETCH(QString, shown);
    QFETCH(bool, perSecond);
    QFETCH(QString, time);
    QCOMPARE(iconTimeText(now, shown, perSecond), time);
    // Independent of the table's row. The locale is named outright so that the machine's own
    // language does not change the day and month names.
    QCOMPARE(iconDateText(QDate(2026, 3, 15), DateLocale(QLocale(QLocale::English))),
             QStringLiteral("Sun, Mar 15"));
}

// The moc output is included after this because the Q_OBJECT class is declared in a source file,
// not in a header.
QTEST_MAIN(TestMainFormClock)
#include "tst_mainform_clock.moc"
