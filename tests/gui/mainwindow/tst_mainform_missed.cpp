// Alarms that came while the program was off or the computer asleep: found at the start and
// after a jump of the date, before the board rolls repeating dates past them, and shown once.
#include "platform/SingleInstance.h"
#include "store/MessageFile.h"
#include "store/MissedAlarms.h"
#include "store/Settings.h"
#include "support/FileBytes.h"
#include "support/MainFormFixture.h"
#include "support/MissedAlarmText.h"

#include <QTimer>
#include <QWindow>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

const QStringList Program{QStringLiteral("Kelvaro")};
// The program closed on Friday 13 March 2026 at six in the evening.
const QDateTime FridayEvening(QDate(2026, 3, 13), QTime(18, 0));
const QDateTime MondayMorning(QDate(2026, 3, 16), QTime(8, 0));

// A program folder whose settings, message file and last look for alarms a start reads.
struct MissedFixture : MainFormFixture {
    MissedFixture()
    {
        state.OptionsFile = defaultOptionsFile(state);
        state.ConfirmRemoval = false;
    }

    void addAlarm(QDate date, const QString& title, const QString& repeat, const QString& time)
    {
        add(date, title, repeat);
        state.Messages(state.MessageCount, Field::AlarmTime) = time;
    }

    // The files written as the program left them when it last looked at `lastCheck`.
    void saveFolder(const QDateTime& lastCheck)
    {
        QVERIFY(WriteOptions(ctx));
        QVERIFY(SaveMessages(ctx));
        QString error;
        QVERIFY(writeLastAlarmCheck(alarmCheckFile(state.AppDir), lastCheck, &error));
    }

    // The load sequence and the board's first build, as the window's first idle moment brings it.
    void start(MainForm& window, const QString& lockName)
    {
        SingleInstance instance(dir.filePath(lockName));
        QVERIFY(window.Form_Load(Program, dir.path(), instance));
        window.Update_Delay_Timer();
    }
};

} // namespace

class TestMainFormMissed : public QObject {
    Q_OBJECT
private slots:
    void weekendOffShownOnceAtTheStart();
    void asleepAcrossMidnightWhileRunning();
    void alarmStillRingingAtMidnightIsNotMissed();
    void nothingMissedOpensNothing();
    void startMarkWaitsForTheFirstPaint_data();
    void startMarkWaitsForTheFirstPaint();
};

void TestMainFormMissed::weekendOffShownOnceAtTheStart()
{
    MissedFixture f;
    f.clock.set(FridayEvening);
    f.addAlarm(QDate(2026, 3, 13), QStringLiteral("Dentist"), QStringLiteral("ONCE"),
               QStringLiteral("19:15"));
    f.addAlarm(QDate(2026, 3, 14), QStringLiteral("Choir"), QStringLiteral("WEEKLY"),
               QStringLiteral("09:30"));
    f.addAlarm(QDate(2026, 3, 15), QStringLiteral("Rent"), QStringLiteral("MONTHLY"),
               QStringLiteral("10:00"));
    f.addAlarm(QDate(2026, 3, 16), QStringLiteral("Standup"), QStringLiteral("DAYLY"),
               QStringLiteral("07:45"));
    f.saveFolder(FridayEvening);
    const QByteArray messageBytes = readBytes(f.state.MessageFile);
    f.state = SharedState();
    f.state.AppDir = f.dir.path() + u'/';
    f.clock.set(MondayMorning);
    // The list waits for the board: the weekly choir next Saturday and today's standup.
    int shownWhenAsked = -1;
    f.windows.whenAsked = [&](const QString& kind) {
        if (kind == u"missed alarms")
            shownWhenAsked = f.state.ShownCount;
    };

    f.start(f.form, QStringLiteral("lock"));

    QCOMPARE(f.windows.opened.count(QStringLiteral("missed alarms")), 1);
    QCOMPARE(shownWhenAsked, 2);
    const QList<MissedAlarm> expected{
        {QDate(2026, 3, 13), QTime(19, 15), QStringLiteral("Dentist")},
        {QDate(2026, 3, 14), QTime(9, 30), QStringLiteral("Choir")},
        {QDate(2026, 3, 15), QTime(10, 0), QStringLiteral("Rent")},
    };
    QCOMPARE(f.windows.missedAlarms.size(), 1);
    QCOMPARE(f.windows.missedAlarms.first(), expected);
    // Today's alarm rings as before.
    f.form.Klok_Timer();
    QCOMPARE(f.windows.opened.count(QStringLiteral("alarm")), 1);
    QCOMPARE(f.state.Shown(f.state.AlarmRow, ShownField::Title).string(),
             QStringLiteral("Standup"));
    // The board rolled the weekly and monthly dates on, in memory: the file is as it was.
    QCOMPARE(readBytes(f.state.MessageFile), messageBytes);

    // Started again a minute later, after the first was killed without its exit: nothing new.
    f.clock.advanceSeconds(60);
    SharedState state2;
    FakeUserInterface ui2;
    StoreEvents events2;
    const StoreContext ctx2{state2, f.clock, f.locale, ui2, &events2};
    FakeWindowOpening windows2;
    MainForm second(ctx2, f.sound, windows2, f.calendars);
    f.start(second, QStringLiteral("lock2"));
    QVERIFY(!windows2.opened.contains(QStringLiteral("missed alarms")));
    QCOMPARE(readLastAlarmCheck(alarmCheckFile(f.state.AppDir)), f.clock.now());
    QCOMPARE(readBytes(f.state.MessageFile), messageBytes);
}

void TestMainFormMissed::asleepAcrossMidnightWhileRunning()
{
    MissedFixture f;
    const QDateTime sundayEvening(QDate(2026, 3, 15), QTime(22, 0));
    f.clock.set(sundayEvening);
    f.addAlarm(QDate(2026, 3, 15), QStringLiteral("Call home"), QStringLiteral("WEEKLY"),
               QStringLiteral("23:30"));
    f.addAlarm(QDate(2026, 3, 15), QStringLiteral("Pills"), QStringLiteral("DAYLY"),
               QStringLiteral("23:45"));
    f.saveFolder(sundayEvening);
    f.start(f.form, QStringLiteral("lock"));
    QVERIFY(f.windows.opened.isEmpty());
    const QByteArray messageBytes = readBytes(f.state.MessageFile);

    // Asleep from ten past ten until Tuesday morning; the first tick after the resume.
    f.clock.advanceSeconds(600);
    f.form.Klok_Timer();
    f.clock.set(QDateTime(QDate(2026, 3, 17), QTime(7, 0)));
    f.form.Klok_Timer();

    const QList<MissedAlarm> expected{
        {QDate(2026, 3, 15), QTime(23, 30), QStringLiteral("Call home")},
        {QDate(2026, 3, 15), QTime(23, 45), QStringLiteral("Pills")},
        {QDate(2026, 3, 16), QTime(23, 45), QStringLiteral("Pills")},
    };
    QCOMPARE(f.windows.missedAlarms.size(), 1);
    QCOMPARE(f.windows.missedAlarms.first(), expected);
    // Found before the board rolled the weekly call on to next Sunday.
    QCOMPARE(f.dateOf(1), QDate(2026, 3, 17));
    QCOMPARE(f.dateOf(2), QDate(2026, 3, 22));
    QCOMPARE(readLastAlarmCheck(alarmCheckFile(f.state.AppDir)), f.clock.now());
    QCOMPARE(readBytes(f.state.MessageFile), messageBytes);

    // The next tick of the day and an activation find nothing more.
    f.clock.advanceSeconds(1);
    f.form.Klok_Timer();
    f.form.Form_Activate();
    QCOMPARE(f.windows.missedAlarms.size(), 1);
}

void TestMainFormMissed::alarmStillRingingAtMidnightIsNotMissed()
{
    MissedFixture f;
    const QDateTime lateEvening(QDate(2026, 3, 15), QTime(23, 40));
    f.clock.set(lateEvening);
    f.addAlarm(QDate(2026, 3, 15), QStringLiteral("Lock up"), QStringLiteral("ONCE"),
               QStringLiteral("23:45"));
    f.addAlarm(QDate(2026, 3, 15), QStringLiteral("Cat in"), QStringLiteral("ONCE"),
               QStringLiteral("23:50"));
    f.saveFolder(lateEvening);
    f.start(f.form, QStringLiteral("lock"));
    // The alarm window stays up, unanswered, as the real one does while it rings.
    f.windows.alarm = [&f](AlarmBoard&) { f.state.AlarmShowing = true; };
    f.clock.advanceSeconds(5 * 60);
    f.form.Klok_Timer();
    QCOMPARE(f.windows.opened, QStringList{QStringLiteral("alarm")});

    f.clock.advanceSeconds(20 * 60);
    f.form.Klok_Timer();

    // The one that could not ring behind it is missed; the ringing one is not.
    const QList<MissedAlarm> expected{
        {QDate(2026, 3, 15), QTime(23, 50), QStringLiteral("Cat in")}};
    QCOMPARE(f.windows.missedAlarms.size(), 1);
    QCOMPARE(f.windows.missedAlarms.first(), expected);
}

void TestMainFormMissed::nothingMissedOpensNothing()
{
    // A first start: the example messages, today's alarm among them, and no check before.
    MissedFixture f;
    SingleInstance instance(f.dir.filePath(QStringLiteral("lock")));
    QVERIFY(f.form.Form_Load(Program, f.dir.path(), instance));
    // Written once the board is up, not while the window waits to appear.
    QVERIFY(!QFile::exists(alarmCheckFile(f.state.AppDir)));
    f.form.Update_Delay_Timer();
    QVERIFY(!f.windows.opened.contains(QStringLiteral("missed alarms")));
    QCOMPARE(readLastAlarmCheck(alarmCheckFile(f.state.AppDir)), f.clock.now());

    // The clock does not touch the file; the exit writes when it ended.
    QFile::remove(alarmCheckFile(f.state.AppDir));
    for (int i = 0; i < 5; ++i) {
        f.clock.advanceSeconds(1);
        f.form.Klok_Timer();
    }
    QVERIFY(!QFile::exists(alarmCheckFile(f.state.AppDir)));
    QVERIFY(f.form.Form_Unload());
    QCOMPARE(readLastAlarmCheck(alarmCheckFile(f.state.AppDir)), f.clock.now());
}

void TestMainFormMissed::startMarkWaitsForTheFirstPaint_data()
{
    QTest::addColumn<bool>("painted");

    // Shown but not yet painted, as at the start: the write and its wait for the disk follow the
    // first paint.
    QTest::newRow("not yet painted") << false;
    // On the screen already: written as the list is shown.
    QTest::newRow("on the screen") << true;
}

void TestMainFormMissed::startMarkWaitsForTheFirstPaint()
{
    QFETCH(bool, painted);
    MissedFixture f;
    f.clock.set(MondayMorning);
    f.addAlarm(QDate(2026, 3, 13), QStringLiteral("Dentist"), QStringLiteral("ONCE"),
               QStringLiteral("19:15"));
    f.saveFolder(FridayEvening);
    const QString mark = alarmCheckFile(f.state.AppDir);
    SingleInstance instance(f.dir.filePath(QStringLiteral("lock")));
    QVERIFY(f.form.Form_Load(Program, f.dir.path(), instance));
    // The board's first build comes below, at the moment chosen, not from its timer while the
    // test waits for the window.
    f.child<QTimer>(QStringLiteral("Update_Delay"))->stop();
    f.form.show();
    if (painted)
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QCOMPARE(f.form.windowHandle()->isExposed(), painted);

    f.form.Update_Delay_Timer();
    QCOMPARE(f.windows.missedAlarms.size(), 1);
    QCOMPARE(readLastAlarmCheck(mark), painted ? MondayMorning : FridayEvening);
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    MainFormFixture::runIdleTicks();
    QCOMPARE(readLastAlarmCheck(mark), MondayMorning);
}

QTEST_MAIN(TestMainFormMissed)
#include "tst_mainform_missed.moc"
