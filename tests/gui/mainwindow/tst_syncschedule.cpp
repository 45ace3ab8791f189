// When the running program syncs, against a real Radicale: after gathered saves, each interval,
// a resume, never on its own otherwise; a failure said once; the exit with a server that never
// answers.
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/SyncSchedule.h"
#include "platform/Keyring.h"
#include "platform/SingleInstance.h"
#include "store/MessageFile.h"
#include "store/Settings.h"
#include "store/SyncAccount.h"
#include "support/CalDavServers.h"
#include "support/LogindService.h"
#include "support/MainFormFixture.h"
#include "support/Phone.h"
#include "support/StoreFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The keyring's answer for every account, given at once.
class AnsweringKeyring final : public Keyring {
public:
    explicit AnsweringKeyring(QString password) : m_password(std::move(password)) {}
    void readPassword(const QString& account, Answer answer) override
    {
        asked << account;
        answer(Result::Ok, m_password);
    }
    void writePassword(const QString&, const QString&, Answer answer) override
    {
        answer(Result::Ok, QString());
    }
    void deletePassword(const QString&, Answer answer) override { answer(Result::Ok, QString()); }
    QStringList asked;

private:
    QString m_password;
};

// A program's store with a message file and a sync account for calendar.
struct Program : StoreFixture {
    explicit Program(const QUrl& calendar, const QString& user, int intervalMinutes = 15)
        : StoreFixture(QLocale::c(), QDate::currentDate())
    {
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        add(QDate::currentDate().addDays(3), QStringLiteral("Dentist"));
        QVERIFY(SaveMessages(ctx));
        SyncAccount account;
        account.server = calendar;
        account.calendar = calendar;
        account.user = user;
        account.intervalMinutes = intervalMinutes;
        QString error;
        QVERIFY2(writeSyncAccount(state.OptionsFile, account, &error), qPrintable(error));
    }

    void addMessage(const QString& title)
    {
        add(QDate::currentDate().addDays(5), title);
        QVERIFY(
            saveMessageChange(ctx, MessageChange::append(state.Messages.row(state.MessageCount))));
    }
};

// The calendar module the build made, as the program loads it.
CalendarService& builtCalendars()
{
    static CalendarModule calendars({QStringLiteral(KELVARO_BUILT_MODULES)});
    return calendars;
}

// A program with an account on calendar, its background sync and the schedule of it, with a
// record of each sync's end.
struct Scheduled {
    Scheduled(const QUrl& calendar, const CalDavServer& server)
        : program(calendar, server.user()), keyring(server.password()),
          background(program.clock, builtCalendars()), schedule(program.ctx, background, keyring),
          ended(&background, &sync::BackgroundSync::finished)
    {
    }
    Program program;
    AnsweringKeyring keyring;
    sync::BackgroundSync background;
    SyncSchedule schedule;
    QSignalSpy ended;
};

// Waits for the next sync's end; false when none ends in time.
bool syncEnds(QSignalSpy& ended, int before)
{
    return QTest::qWaitFor([&] { return ended.count() > before; }, 60'000);
}

// Reads the message file as the program's watch would, and looks for a message of that title.
bool reloadAndFind(Program& program, const QString& title)
{
    readMessageFile(program.ctx, ReadMode::Program);
    for (int i = 1; i <= program.state.MessageCount; ++i) {
        if (program.state.Messages(i, Field::Title).string() == title)
            return true;
    }
    return false;
}

// The board's corner that says how the last sync went.
QLabel* corner(MainForm& form)
{
    auto* label = form.findChild<QLabel*>(QStringLiteral("Sync_Status"));
    if (!label)
        qFatal("the board has no Sync_Status");
    return label;
}

// What the timer does when its time comes, without waiting for it.
void fire(QTimer* timer)
{
    QVERIFY(timer->isActive());
    QMetaObject::invokeMethod(timer, "timeout");
}

} // namespace

class TestSyncSchedule : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void syncsAtStartAfterSavesEachIntervalAndOnResume();
    void wakingFromSleepSyncs();
    void failureIsSaidOnceAndRecoverySaidOnce();
    void exitDoesNotHangOnASilentServer();
    void theWindowSyncsAfterItsBoardNeverOnItsTick();

private:
    CalDavServer m_server{CalDavServer::Kind::Radicale};
};

void TestSyncSchedule::initTestCase()
{
    // Before anything asks for the system bus: logind's announcements come from the test's own.
    if (LogindService::unavailable().isEmpty())
        LogindService::becomeSystemBus();
    const QString why = m_server.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TestSyncSchedule::syncsAtStartAfterSavesEachIntervalAndOnResume()
{
    QString why;
    const QUrl calendar = m_server.makeCalendar(QString(), &why);
    QVERIFY2(!calendar.isEmpty(), qPrintable(why));
    Program program(calendar, m_server.user(), 30);
    AnsweringKeyring keyring(m_server.password());
    sync::BackgroundSync background(program.clock, builtCalendars());
    SyncSchedule schedule(program.ctx, background, keyring);
    QSignalSpy ended(&background, &sync::BackgroundSync::finished);
    Phone phone(calendar, m_server.user(), m_server.password());

    // Nothing before the board is up; the first sync once it is.
    program.addMessage(QStringLiteral("Before the board"));
    QVERIFY(!schedule.saveDelay()->isActive());
    QCOMPARE(ended.count(), 0);
    schedule.start();
    QCOMPARE(keyring.asked.size(), 1);
    QVERIFY(syncEnds(ended, 0));
    QCOMPARE(phone.list().size(), 2);
    QCOMPARE(schedule.interval()->interval(), 30 * 60 * 1000);

    // Three saves, one sync, once the saves have settled.
    for (const char* title : {"One", "Two", "Three"})
        program.addMessage(QString::fromLatin1(title));
    QCOMPARE(ended.count(), 1);
    QVERIFY(!background.status().running);
    fire(schedule.saveDelay());
    QVERIFY(syncEnds(ended, 1));
    QCOMPARE(phone.list().size(), 5);

    // The interval and a resume each bring one from the phone.
    phone.add(QStringLiteral("phone-1"), QStringLiteral("From the phone"),
              QDate::currentDate().addDays(2).toString(Qt::ISODate));
    fire(schedule.interval());
    QVERIFY(syncEnds(ended, 2));
    QVERIFY(reloadAndFind(program, QStringLiteral("From the phone")));
    phone.add(QStringLiteral("phone-2"), QStringLiteral("After the resume"),
              QDate::currentDate().addDays(2).toString(Qt::ISODate));
    schedule.resumed();
    fire(schedule.saveDelay());
    QVERIFY(syncEnds(ended, 3));
    QVERIFY(reloadAndFind(program, QStringLiteral("After the resume")));
    QVERIFY(schedule.interval()->isActive());

    // Nothing else starts one: no timer of the schedule is waiting.
    QVERIFY(!schedule.saveDelay()->isActive());
    QTest::qWait(0);
    QCOMPARE(ended.count(), 4);
    QCOMPARE(program.ui.notices, QStringList());
    QVERIFY(schedule.finish());
}

void TestSyncSchedule::wakingFromSleepSyncs()
{
    if (const QString why = LogindService::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    LogindService logind;
    QVERIFY(logind.start());
    QString why;
    const QUrl calendar = m_server.makeCalendar(QString(), &why);
    QVERIFY2(!calendar.isEmpty(), qPrintable(why));
    Scheduled s(calendar, m_server);
    auto& [program, keyring, background, schedule, ended] = s;
    schedule.start();
    QVERIFY(syncEnds(ended, 0));

    // Going to sleep starts nothing; the wake syncs once the network has had its moment, long
    // before the interval's 15 minutes.
    Phone phone(calendar, m_server.user(), m_server.password());
    phone.add(QStringLiteral("phone-1"), QStringLiteral("While asleep"),
              QDate::currentDate().addDays(2).toString(Qt::ISODate));
    LogindService::prepareForSleep(true);
    QTest::qWait(200);
    QVERIFY(!schedule.saveDelay()->isActive());
    LogindService::prepareForSleep(false);
    QTRY_VERIFY(schedule.saveDelay()->isActive());
    fire(schedule.saveDelay());
    QVERIFY(syncEnds(ended, 1));
    QVERIFY(reloadAndFind(program, QStringLiteral("While asleep")));
    QCOMPARE(program.ui.notices, QStringList());
    QVERIFY(schedule.finish());
}

void TestSyncSchedule::failureIsSaidOnceAndRecoverySaidOnce()
{
    CalDavServer server(CalDavServer::Kind::Radicale);
    QVERIFY(server.start().isEmpty());
    QString why;
    const QUrl calendar = server.makeCalendar(QString(), &why);
    Scheduled s(calendar, server);
    auto& [program, keyring, background, schedule, ended] = s;
    schedule.start();
    QVERIFY(syncEnds(ended, 0));

    // Offline: the program keeps working, the failure is said once over three intervals.
    server.stop();
    program.addMessage(QStringLiteral("Written offline"));
    fire(schedule.saveDelay());
    QVERIFY(syncEnds(ended, 1));
    fire(schedule.interval());
    QVERIFY(syncEnds(ended, 2));
    fire(schedule.interval());
    QVERIFY(syncEnds(ended, 3));
    QCOMPARE(program.ui.notices.size(), 1);
    QVERIFY2(program.ui.notices.at(0).startsWith(QStringLiteral("Sync failed: No connection")),
             qPrintable(program.ui.notices.at(0)));
    QVERIFY(background.status().lastError);

    // Online again: what was written offline goes, and that is said once.
    QVERIFY(server.start().isEmpty());
    fire(schedule.interval());
    QVERIFY(syncEnds(ended, 4));
    fire(schedule.interval());
    QVERIFY(syncEnds(ended, 5));
    QCOMPARE(program.ui.notices.size(), 2);
    QVERIFY2(program.ui.notices.at(1).startsWith(QStringLiteral("Sync works again")),
             qPrintable(program.ui.notices.at(1)));
    QVERIFY(!background.status().lastError);
    Phone phone(calendar, server.user(), server.password());
    QCOMPARE(phone.list().size(), 2);
}

void TestSyncSchedule::exitDoesNotHangOnASilentServer()
{
    // A server that takes the connection and never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QUrl calendar(
        QStringLiteral("http://127.0.0.1:%1/kelvaro/calendar/").arg(silent.serverPort()));
    Program program(calendar, QStringLiteral("kelvaro"));
    const QByteArray file = [&] {
        QFile f(program.state.MessageFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    AnsweringKeyring keyring(QStringLiteral("secret"));
    sync::BackgroundSync background(program.clock, builtCalendars());
    SyncSchedule schedule(program.ctx, background, keyring);
    schedule.start();
    QVERIFY(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }, 10'000));
    QVERIFY(background.status().running);

    QElapsedTimer exit;
    exit.start();
    QVERIFY(!schedule.finish());
    QVERIFY2(exit.elapsed() < SyncSchedule::ExitWaitMs + 2'000,
             qPrintable(QString::number(exit.elapsed())));
    QFile f(program.state.MessageFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), file);
}

void TestSyncSchedule::theWindowSyncsAfterItsBoardNeverOnItsTick()
{
    QString why;
    const QUrl calendar = m_server.makeCalendar(QString(), &why);
    QVERIFY2(!calendar.isEmpty(), qPrintable(why));
    MainFormFixture f;
    f.clock.set(QDateTime::currentDateTime());
    f.state.AppDir = f.dir.path() + u'/';
    f.state.OptionsFile = f.dir.filePath(QStringLiteral("Kelvaro.dat"));
    f.state.MessageFile = f.dir.filePath(QStringLiteral("Kelvaro.rmf"));
    f.add(QDate::currentDate().addDays(3), QStringLiteral("Dentist"));
    QVERIFY(WriteOptions(f.ctx));
    QVERIFY(SaveMessages(f.ctx));
    AnsweringKeyring keyring(m_server.password());
    sync::BackgroundSync background(f.clock, f.calendars);
    SyncSchedule schedule(f.ctx, background, keyring);
    f.form.setSyncSchedule(&schedule);
    QSignalSpy ended(&background, &sync::BackgroundSync::finished);

    // Without an account, "Sync now" opens the dialog to set one up.
    SingleInstance instance(f.dir.filePath(QStringLiteral("lock")));
    QVERIFY(f.form.Form_Load({QStringLiteral("Kelvaro")}, f.dir.path(), instance));
    f.form.Update_Delay_Timer();
    f.form.mSyncNow_Click();
    QCOMPARE(f.windows.opened.count(QStringLiteral("sync")), 1);
    QCOMPARE(keyring.asked.size(), 0);
    QVERIFY(!corner(f.form)->isVisibleTo(&f.form));

    // With one: the first sync comes with the board, once.
    SyncAccount account;
    account.server = calendar;
    account.user = m_server.user();
    QString error;
    QVERIFY(writeSyncAccount(f.state.OptionsFile, account, &error));
    MainFormFixture g;
    g.clock.set(QDateTime::currentDateTime());
    SyncSchedule second(g.ctx, background, keyring);
    g.form.setSyncSchedule(&second);
    SingleInstance other(f.dir.filePath(QStringLiteral("lock2")));
    QVERIFY(g.form.Form_Load({QStringLiteral("Kelvaro")}, f.dir.path(), other));
    QCOMPARE(keyring.asked.size(), 0); // nothing before the board is up
    g.form.Update_Delay_Timer();
    g.form.Update_Delay_Timer();
    QVERIFY(syncEnds(ended, 0));
    QCOMPARE(keyring.asked.size(), 1);
    // The corner of the board says when.
    QLabel* said = corner(g.form);
    QVERIFY(said->isVisibleTo(&g.form));
    QVERIFY2(said->text().startsWith(QStringLiteral("Synced ")), qPrintable(said->text()));
    QVERIFY2(said->toolTip().startsWith(QStringLiteral("Last synced: ")),
             qPrintable(said->toolTip()));

    // An hour of ticks starts none.
    for (int i = 0; i < 3600; ++i) {
        g.clock.advanceSeconds(1);
        g.form.Klok_Timer();
    }
    QTest::qWait(0);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!background.status().running);

    // The next day after a sleep: one sync; and "Sync now": one more.
    g.clock.advanceDays(1);
    g.form.Klok_Timer();
    QVERIFY(syncEnds(ended, 1));
    g.form.mSyncNow_Click();
    QVERIFY(syncEnds(ended, 2));
    QVERIFY(g.form.Form_Unload());
}

QTEST_MAIN(TestSyncSchedule)
#include "tst_syncschedule.moc"
