// Kelvaro --sync, through the real executable, against real CalDAV servers on this computer, with
// a phone (python3-caldav) and a second computer on the same calendar.
#include "SyncComputer.h"
#include "support/CalDavServers.h"
#include "support/Phone.h"
#include "sync/CalDavClient.h"
#include "sync/SyncRun.h"

#include <QJsonObject>
#include <QTest>
#include <QUuid>
#include <map>
#include <memory>

using namespace kelvaro;
using namespace kelvaro::test;
using Kind = CalDavServer::Kind;
using namespace Qt::StringLiterals;

namespace {

const QDate Today = QDate::currentDate();

QString day(int fromToday)
{
    return Today.addDays(fromToday).toString(Qt::ISODate);
}

// The phone's events by summary: how often each summary is there.
std::map<QString, int> summaries(const QJsonArray& events)
{
    std::map<QString, int> count;
    for (const QJsonValue& event : events)
        ++count[event.toObject().value(u"summary").toString()];
    return count;
}

QJsonObject eventOf(const QJsonArray& events, const QString& summary)
{
    for (const QJsonValue& event : events) {
        if (event.toObject().value(u"summary").toString() == summary)
            return event.toObject();
    }
    return {};
}

} // namespace

class TestSync : public QObject {
    Q_OBJECT

private slots:
    void firstSyncAddsEachSideToTheOther_data() { servers(); }
    void firstSyncAddsEachSideToTheOther();
    void changesAndDeletionsTravelBothWays_data() { servers(); }
    void changesAndDeletionsTravelBothWays();
    void changedOnBothSidesKeepsBoth_data() { servers(); }
    void changedOnBothSidesKeepsBoth();
    void twoComputersTakeTurns_data() { servers(); }
    void twoComputersTakeTurns();
    void interruptedSyncResumes_data() { servers(); }
    void interruptedSyncResumes();
    void failuresLeaveTheFileAlone_data();
    void failuresLeaveTheFileAlone();
    void wrongAccountsAreRefused_data();
    void wrongAccountsAreRefused();
    void syncsWithTheProgramsAccount_data();
    void syncsWithTheProgramsAccount();
    void programsAccountProblems_data();
    void programsAccountProblems();

private:
    static void servers()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("Radicale") << Kind::Radicale;
        QTest::newRow("Xandikos") << Kind::Xandikos;
    }

    CalDavServer& server(Kind kind)
    {
        std::unique_ptr<CalDavServer>& slot = m_servers[kind];
        if (!slot) {
            slot = std::make_unique<CalDavServer>(kind);
            const QString why = slot->start();
            if (!why.isEmpty())
                qFatal("%s did not start: %s", qPrintable(CalDavServer::name(kind)),
                       qPrintable(why));
        }
        return *slot;
    }

    // A calendar of the test's own on the server of this row.
    QUrl freshCalendar(Kind kind)
    {
        QString why;
        const QUrl url = server(kind).makeCalendar(QString(), &why);
        if (url.isEmpty())
            qFatal("no calendar: %s", qPrintable(why));
        return url;
    }

    std::map<Kind, std::unique_ptr<CalDavServer>> m_servers;
};

void TestSync::firstSyncAddsEachSideToTheOther()
{
    QFETCH(Kind, kind);
    CalDavServer& s = server(kind);
    const QUrl calendar = freshCalendar(kind);
    Phone phone(calendar, s.user(), s.password());
    QVERIFY2(
        !phone.add(QStringLiteral("phone-dentist"), QStringLiteral("Dentist"), day(3)).isEmpty(),
        qPrintable(phone.problem()));
    phone.add(QStringLiteral("phone-party"), QStringLiteral("Party"), day(10));
    // A meeting at a time of day with a reminder 15 minutes before, and a birthday every year.
    phone.add(QStringLiteral("phone-meeting"), QStringLiteral("Team meeting"),
              day(2) + QStringLiteral("T14:00"), QString(), true);
    phone.add(QStringLiteral("phone-anna"), QStringLiteral("Anna's birthday"),
              QStringLiteral("1990-%1").arg(Today.addDays(20).toString(QStringLiteral("MM-dd"))),
              QStringLiteral("FREQ=YEARLY"));
    const QJsonObject meetingBefore = eventOf(phone.list(), QStringLiteral("Team meeting"));

    SyncComputer computer;
    computer.write({SyncComputer::message(Today.addDays(3), QStringLiteral("Dentist"),
                                          QStringLiteral("Bring card")),
                    SyncComputer::message(Today.addDays(-2), QStringLiteral("Choir"), QString(),
                                          QStringLiteral("WEEKLY"), QStringLiteral("19:30"))});
    const SyncComputer::Run run = computer.sync(calendar, s.user(), s.password());
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));

    QCOMPARE(computer.titles(),
             (QStringList{QStringLiteral("Anna's birthday"), QStringLiteral("Choir"),
                          QStringLiteral("Dentist"), QStringLiteral("Party"),
                          QStringLiteral("Team meeting")}));
    QCOMPARE(computer.find(QStringLiteral("Dentist"))[Field::Body - 1].string(),
             QStringLiteral("Bring card"));
    const MessageTable::Row meeting = computer.find(QStringLiteral("Team meeting"));
    QCOMPARE(meeting[Field::AlarmTime - 1].string(), QStringLiteral("13:45"));
    QCOMPARE(meeting[Field::Date - 1].toDate(DateLocale()), Today.addDays(2));
    QCOMPARE(computer.find(QStringLiteral("Anna's birthday"))[Field::Repeat - 1].string(),
             QStringLiteral("YEARLY"));

    const QJsonArray events = phone.list();
    QCOMPARE(summaries(events), (std::map<QString, int>{{QStringLiteral("Anna's birthday"), 1},
                                                        {QStringLiteral("Choir"), 1},
                                                        {QStringLiteral("Dentist"), 1},
                                                        {QStringLiteral("Party"), 1},
                                                        {QStringLiteral("Team meeting"), 1}}));
    const QJsonObject choir = eventOf(events, QStringLiteral("Choir"));
    QVERIFY2(choir.value(u"rrule").toString().contains(QStringLiteral("WEEKLY")),
             qPrintable(choir.value(u"rrule").toString()));
    QVERIFY(!choir.value(u"alarm").isNull());
    // The meeting Kelvaro cannot express exactly is left as the phone wrote it.
    QCOMPARE(eventOf(events, QStringLiteral("Team meeting")), meetingBefore);

    // Nothing changed since: no write on either side, not even the state file.
    const QByteArray file = computer.bytes();
    const QByteArray state = computer.stateBytes();
    QVERIFY(!state.isEmpty());
    sync::Account account{calendar, s.user(), s.password()};
    sync::CalDavClient client(account);
    const sync::SyncOutcome again = sync::syncMessages(computer.context(), client, account);
    QVERIFY2(!again.error, qPrintable(again.error.text));
    QCOMPARE(again.sent, 0);
    QCOMPARE(again.received, 0);
    QCOMPARE(client.requestCounts().count("PUT"), std::size_t(0));
    QCOMPARE(client.requestCounts().count("DELETE"), std::size_t(0));
    QCOMPARE(computer.bytes(), file);
    if (computer.stateBytes() != state) {
        qWarning("%s\n----\n%s", state.constData(), computer.stateBytes().constData());
    }
    QCOMPARE(computer.stateBytes(), state);
}

void TestSync::changesAndDeletionsTravelBothWays()
{
    QFETCH(Kind, kind);
    CalDavServer& s = server(kind);
    const QUrl calendar = freshCalendar(kind);
    Phone phone(calendar, s.user(), s.password());
    phone.add(QStringLiteral("phone-party"), QStringLiteral("Party"), day(10));
    SyncComputer computer;
    computer.write({SyncComputer::message(Today.addDays(3), QStringLiteral("Dentist"),
                                          QStringLiteral("Bring card")),
                    SyncComputer::message(Today.addDays(5), QStringLiteral("Choir"))});
    QCOMPARE(computer.sync(calendar, s.user(), s.password()).exitCode, 0);
    const QString choirUid =
        eventOf(phone.list(), QStringLiteral("Choir")).value(u"uid").toString();
    QVERIFY(!choirUid.isEmpty());

    // A change on each side, the title of one message among them.
    phone.editSummary(QStringLiteral("phone-party"), QStringLiteral("Party at Eva's"));
    computer.edit(QStringLiteral("Dentist"), Field::Body, QStringLiteral("Bring card and letter"));
    computer.edit(QStringLiteral("Choir"), Field::Title, QStringLiteral("Choir rehearsal"));
    SyncComputer::Run run = computer.sync(calendar, s.user(), s.password());
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(computer.titles(),
             (QStringList{QStringLiteral("Choir rehearsal"), QStringLiteral("Dentist"),
                          QStringLiteral("Party at Eva's")}));
    QJsonArray events = phone.list();
    QCOMPARE(events.size(), 3);
    QCOMPARE(eventOf(events, QStringLiteral("Dentist")).value(u"description").toString(),
             QStringLiteral("Bring card and letter"));
    // An edit stays an edit: the same event under its new title.
    QCOMPARE(eventOf(events, QStringLiteral("Choir rehearsal")).value(u"uid").toString(), choirUid);

    // A deletion each way.
    phone.remove(QStringLiteral("phone-party"));
    computer.remove(QStringLiteral("Dentist"));
    run = computer.sync(calendar, s.user(), s.password());
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(computer.titles(), QStringList{QStringLiteral("Choir rehearsal")});
    QCOMPARE(summaries(phone.list()),
             (std::map<QString, int>{{QStringLiteral("Choir rehearsal"), 1}}));
}

void TestSync::changedOnBothSidesKeepsBoth()
{
    QFETCH(Kind, kind);
    CalDavServer& s = server(kind);
    const QUrl calendar = freshCalendar(kind);
    Phone phone(calendar, s.user(), s.password());
    SyncComputer computer;
    computer.write({SyncComputer::message(Today.addDays(3), QStringLiteral("Dentist"),
                                          QStringLiteral("Bring card"))});
    QCOMPARE(computer.sync(calendar, s.user(), s.password()).exitCode, 0);
    const QString uid = eventOf(phone.list(), QStringLiteral("Dentist")).value(u"uid").toString();

    // The same field on both sides: both versions stay, and the user hears of it.
    phone.editSummary(uid, QStringLiteral("Dentist at 9"));
    computer.edit(QStringLiteral("Dentist"), Field::Title, QStringLiteral("Dentist, Dr Weiss"));
    const SyncComputer::Run run = computer.sync(calendar, s.user(), s.password());
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    QVERIFY2(run.err.contains(QStringLiteral("both versions are kept")), qPrintable(run.err));
    QCOMPARE(computer.titles(),
             (QStringList{QStringLiteral("Dentist at 9"), QStringLiteral("Dentist, Dr Weiss")}));
    QCOMPARE(summaries(phone.list()),
             (std::map<QString, int>{{QStringLiteral("Dentist at 9"), 1},
                                     {QStringLiteral("Dentist, Dr Weiss"), 1}}));

    // Different fields on both sides: merged into one.
    phone.editSummary(uid, QStringLiteral("Dentist (moved)"));
    computer.edit(QStringLiteral("Dentist, Dr Weiss"), Field::Body, QStringLiteral("Bring letter"));
    QCOMPARE(computer.sync(calendar, s.user(), s.password()).exitCode, 0);
    const QJsonArray events = phone.list();
    QCOMPARE(events.size(), 2);
    QCOMPARE(eventOf(events, QStringLiteral("Dentist (moved)")).value(u"description").toString(),
             QStringLiteral("Bring letter"));
    QCOMPARE(computer.find(QStringLiteral("Dentist (moved)"))[Field::Body - 1].string(),
             QStringLiteral("Bring letter"));
}

void TestSync::twoComputersTakeTurns()
{
    QFETCH(Kind, kind);
    CalDavServer& s = server(kind);
    const QUrl calendar = freshCalendar(kind);
    SyncComputer office;
    SyncComputer laptop;
    office.write({SyncComputer::message(Today.addDays(1), QStringLiteral("Standup"), QString(),
                                        QStringLiteral("DAILY"), QStringLiteral("09:00")),
                  SyncComputer::message(Today.addDays(2), QStringLiteral("Pills"), QString(),
                                        QStringLiteral("WEEKLY"), QStringLiteral("08:00"))});
    const auto sync = [&](SyncComputer& computer) {
        const SyncComputer::Run run = computer.sync(calendar, s.user(), s.password());
        QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    };
    sync(office);
    sync(laptop);
    QCOMPARE(laptop.titles(), (QStringList{QStringLiteral("Pills"), QStringLiteral("Standup")}));

    // A snooze and a dismissal on the office computer reach the laptop.
    office.alarm(QStringLiteral("Standup"), QStringLiteral("09:05"));
    office.alarm(QStringLiteral("Pills"), QString());
    sync(office);
    sync(laptop);
    QCOMPARE(laptop.find(QStringLiteral("Standup"))[Field::AlarmTime - 1].string(),
             QStringLiteral("09:05"));
    QCOMPARE(laptop.find(QStringLiteral("Pills"))[Field::AlarmTime - 1].string(), QString());

    // Adding, editing and deleting in turn.
    laptop.add(SyncComputer::message(Today.addDays(4), QStringLiteral("Dinner")));
    sync(laptop);
    sync(office);
    office.edit(QStringLiteral("Dinner"), Field::Title, QStringLiteral("Dinner with Jo"));
    office.add(SyncComputer::message(Today.addDays(6), QStringLiteral("Car service")));
    sync(office);
    laptop.remove(QStringLiteral("Standup"));
    sync(laptop);
    sync(office);
    sync(laptop);
    const QStringList expected{QStringLiteral("Car service"), QStringLiteral("Dinner with Jo"),
                               QStringLiteral("Pills")};
    QCOMPARE(office.titles(), expected);
    QCOMPARE(laptop.titles(), expected);
    Phone phone(calendar, s.user(), s.password());
    QCOMPARE(phone.list().size(), 3);
}

void TestSync::interruptedSyncResumes()
{
    QFETCH(Kind, kind);
    // A server of its own, since it is stopped under the sync.
    CalDavServer s(kind);
    QVERIFY2(s.start().isEmpty(), qPrintable(s.output()));
    QString why;
    const QUrl calendar = s.makeCalendar(QString(), &why);
    QVERIFY2(!calendar.isEmpty(), qPrintable(why));
    Phone phone(calendar, s.user(), s.password());
    phone.add(QStringLiteral("phone-party"), QStringLiteral("Party"), day(10));

    constexpr int Count = 300;
    std::vector<MessageTable::Row> records;
    for (int i = 0; i < Count; ++i)
        records.push_back(
            SyncComputer::message(Today.addDays(1 + i % 300), QStringLiteral("Message %1").arg(i)));
    SyncComputer computer;
    computer.write(records);

    // Stopped once the sync is under way: the events have started to arrive.
    QProcess process;
    computer.startSync(process, calendar, s.user(), s.password());
    QVERIFY(process.waitForStarted());
    sync::Account account{calendar, s.user(), s.password()};
    sync::CalDavClient client(account);
    client.setCalendarUrl(calendar);
    const auto arrived = [&client] {
        sync::CollectionChanges listing;
        return client.changesSince(QByteArray(), &listing)
                   ? 0
                   : static_cast<int>(listing.changed.size());
    };
    QDeadlineTimer deadline(60'000);
    while (process.state() == QProcess::Running && !deadline.hasExpired() && arrived() < 20)
        process.waitForFinished(10);
    s.stop();
    QVERIFY(process.waitForFinished(60'000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(
        QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("connection")),
        "the sync was not interrupted");

    QVERIFY(s.start().isEmpty());
    const SyncComputer::Run run = computer.sync(calendar, s.user(), s.password());
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(static_cast<int>(computer.messages().size()), Count + 1);
    const std::map<QString, int> events = summaries(phone.list());
    QCOMPARE(static_cast<int>(events.size()), Count + 1);
    for (const auto& [summary, n] : events)
        QVERIFY2(n == 1, qPrintable(summary));
}

void TestSync::failuresLeaveTheFileAlone_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("wrong password")
        << QStringLiteral("password") << QStringLiteral("refused the user name or password");
    QTest::newRow("calendar gone")
        << QStringLiteral("gone") << QStringLiteral("calendar no longer exists");
    QTest::newRow("certificate not trusted")
        << QStringLiteral("certificate") << QStringLiteral("SHA-256 fingerprint");
    QTest::newRow("server unreachable")
        << QStringLiteral("unreachable") << QStringLiteral("No connection");
    QTest::newRow("plain http to another computer")
        << QStringLiteral("http") << QStringLiteral("only over https://");
}

void TestSync::failuresLeaveTheFileAlone()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    SyncComputer computer;
    computer.write({SyncComputer::message(Today.addDays(3), QStringLiteral("Dentist"))});
    CalDavServer& s = server(Kind::Radicale);
    QUrl calendar = freshCalendar(Kind::Radicale);
    QString password = s.password();
    std::unique_ptr<CalDavServer> tls;
    if (failure == u"gone") {
        // Synced once, then the calendar is deleted on the server.
        QCOMPARE(computer.sync(calendar, s.user(), password).exitCode, 0);
        QCOMPARE(s.request("DELETE", calendar), 200);
    } else if (failure == u"password") {
        password = QStringLiteral("wrong");
    } else if (failure == u"certificate") {
        tls = std::make_unique<CalDavServer>(Kind::RadicaleTls);
        QVERIFY2(tls->start().isEmpty(), qPrintable(tls->output()));
        calendar = tls->calendarUrl();
    } else if (failure == u"unreachable") {
        calendar = QUrl(
            QStringLiteral("http://127.0.0.1:%1/kelvaro/calendar/").arg(CalDavServer::freePort()));
    } else if (failure == u"http") {
        calendar = QUrl(QStringLiteral("http://calendar.example.org/kelvaro/calendar/"));
    }
    const QByteArray file = computer.bytes();
    const QByteArray state = computer.stateBytes();
    const SyncComputer::Run run = computer.sync(calendar, s.user(), password);
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe()));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY2(!run.err.contains(password) || failure == u"password", "the password was printed");
    QVERIFY(!run.err.contains(s.password()));
    QCOMPARE(computer.bytes(), file);
    QCOMPARE(computer.stateBytes(), state);
}

void TestSync::wrongAccountsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no address") << QStringList{u"--user"_s, u"anna"_s} << QStringLiteral("pw")
                                << QStringLiteral("--user goes with --server");
    QTest::newRow("password in the address")
        << QStringList{u"--server"_s, u"https://anna:secret@cloud.example.org/"_s}
        << QStringLiteral("pw") << QStringLiteral("not in the address");
    QTest::newRow("no password") << QStringList{u"--server"_s, u"https://cloud.example.org/"_s,
                                                u"--user"_s, u"anna"_s}
                                 << QString() << QStringLiteral("KELVARO_SYNC_PASSWORD");
    QTest::newRow("not a web address")
        << QStringList{u"--server"_s, u"ftp://cloud.example.org/"_s} << QStringLiteral("pw")
        << QStringLiteral("not an http:// or https:// address");
}

void TestSync::wrongAccountsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(QString, reason);
    SyncComputer computer;
    computer.write({SyncComputer::message(Today.addDays(3), QStringLiteral("Dentist"))});
    const QByteArray file = computer.bytes();
    const SyncComputer::Run run = computer.run(arguments, password);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY(!run.err.contains(QStringLiteral("secret")));
    QCOMPARE(computer.bytes(), file);
    QVERIFY(computer.stateBytes().isEmpty());
}

void TestSync::syncsWithTheProgramsAccount_data()
{
    QTest::addColumn<bool>("calendarChosen");
    // The calendar chosen in the program goes before the address the user typed, which here
    // leads nowhere.
    QTest::newRow("the calendar chosen") << true;
    QTest::newRow("the address typed") << false;
}

void TestSync::syncsWithTheProgramsAccount()
{
    QFETCH(bool, calendarChosen);
    CalDavServer& s = server(Kind::Radicale);
    // A name as a user gives it, which the address carries escaped.
    QString why;
    const QUrl calendar = s.makeCalendar(
        QStringLiteral("Zoë's home ") + QUuid::createUuid().toString(QUuid::Id128), &why);
    QVERIFY2(!calendar.isEmpty(), qPrintable(why));
    SyncComputer computer;
    computer.write({SyncComputer::message(Today.addDays(3), QStringLiteral("Dentist"))});
    SyncAccount account;
    account.user = s.user();
    account.server = calendarChosen ? QUrl(QStringLiteral("http://127.0.0.1:9/")) : calendar;
    account.calendar = calendarChosen ? calendar : QUrl();
    computer.setAccount(account);

    const SyncComputer::Run run = computer.run({}, s.password());
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    QVERIFY2(run.out.contains(calendar.toString(QUrl::RemoveUserInfo)), qPrintable(run.out));
    Phone phone(calendar, s.user(), s.password());
    QCOMPARE(summaries(phone.list()), (std::map<QString, int>{{QStringLiteral("Dentist"), 1}}));
    QVERIFY(!computer.stateBytes().isEmpty());
}

void TestSync::programsAccountProblems_data()
{
    QTest::addColumn<QByteArray>("accountFile"); // null: none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("reasons");

    const QByteArray account = "server=https://cloud.example.org/\nuser=anna\n";
    const QString noAccount = QStringLiteral("No calendar account: set one up in Kelvaro (File, "
                                             "Sync...) or give --server URL.");
    QTest::newRow("no account") << QByteArray() << QStringList() << QStringLiteral("pw") << 2
                                << QStringList{noAccount};
    QTest::newRow("damaged account")
        << QByteArray("anna\ncloud.example.org\n") << QStringList() << QStringLiteral("pw") << 2
        << QStringList{QStringLiteral("could not be read (a copy is kept as"), noAccount};
    QTest::newRow("a user for the account")
        << account << QStringList{u"--user"_s, u"bob"_s} << QStringLiteral("pw") << 2
        << QStringList{QStringLiteral("--user goes with --server")};
    QTest::newRow("not a web address")
        << QByteArray("server=ftp://cloud.example.org/\nuser=anna\n") << QStringList()
        << QStringLiteral("pw") << 2
        << QStringList{
               QStringLiteral("\"ftp://cloud.example.org/\" is not an http:// or https://")};
    QTest::newRow("no password anywhere")
        << account << QStringList() << QString() << 1
        << QStringList{QStringLiteral("no keyring to take the password of anna@cloud.example.org"),
                       QStringLiteral("KELVARO_SYNC_PASSWORD")};
}

void TestSync::programsAccountProblems()
{
    QFETCH(QByteArray, accountFile);
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(int, exitCode);
    QFETCH(QStringList, reasons);
    SyncComputer computer;
    computer.write({SyncComputer::message(Today.addDays(3), QStringLiteral("Dentist"))});
    const QString accountPath = syncAccountPath(computer.settingsFile());
    if (!accountFile.isNull()) {
        QFile file(accountPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(accountFile);
    }
    const QByteArray before = computer.bytes();

    const SyncComputer::Run run = computer.run(arguments, password);
    QCOMPARE(run.exitCode, exitCode);
    for (const QString& reason : reasons)
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(computer.bytes(), before);
    QVERIFY(computer.stateBytes().isEmpty());
    if (!accountFile.isNull()) {
        // The account is the user's: a sync leaves it as it was, a damaged one with its copy.
        QFile file(accountPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), accountFile);
    }
}

QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"
