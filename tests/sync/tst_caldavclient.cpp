// The calendar client against real servers on 127.0.0.1: Radicale and Xandikos started for the
// test, a phone (python3-caldav) changing the same calendar, a Radicale over TLS whose certificate
// nobody trusts, and the failures a person meets: a wrong password, a calendar deleted elsewhere,
// a server that is down or never answers, plain http:// to another computer.
#include "support/CalDavServers.h"
#include "support/Phone.h"
#include "sync/CalDavClient.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTest>
#include <memory>

using namespace kelvaro::sync;
using kelvaro::test::CalDavServer;
using kelvaro::test::Phone;
using Kind = CalDavServer::Kind;

// Runs the client through whole exchanges and judges a call by the error it returns, by what it
// leaves in its output arguments and, in many tests, by how many requests it counted.
// initTestCase() starts two servers that the tests share, and freshCalendar() keeps those tests
// apart by giving a test its own empty calendar there. Tests that depend on which calendars exist,
// or on TLS, start a server of their own, and ScriptedServer gives answers written by hand.
// Results are compared as sorted lists of hrefs. The declaration here lets Kind be a column of the
// data tables.
Q_DECLARE_METATYPE(CalDavServer::Kind)

namespace {

QString describe(const SyncError& e)
{
    // The kind prints as its number in the enum. The text goes in last, so a percent sign in it,
    // as in an encoded address, is not taken for a place marker by a later arg().
    return QStringLiteral("kind %1, HTTP %2: %3").arg(int(e.kind)).arg(e.httpStatus).arg(e.text);
}

// The list comes by value, so the caller's own order stays as it was. Sorting both sides lets a
// test ignore the order a server lists things in, while a doubled entry still makes the comparison
// fail.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Reduces items to their addresses, leaving ETags and data to separate checks. Duplicates are
// kept, so a resource reported twice does not pass for one reported once.
QStringList hrefsOf(const std::vector<RemoteItem>& items)
{
    QStringList hrefs;
    for (const RemoteItem& item : items)
        hrefs << item.href;
    return sorted(hrefs);
}

// The same sorted form for plain hrefs, as CollectionChanges::removed holds them, so that both
// kinds of list can be compared with one QCOMPARE.
QStringList listOf(const std::vector<QString>& hrefs)
{
    return sorted(QStringList(hrefs.begin(), hrefs.end()));
}

// The smallest calendar object the tests store: one event, whose start is the same for whoever
// calls. The summary goes in as it is, so a comma, semicolon or line break in it would have to be
// escaped by the caller.
QByteArray calendarText(const QString& uid, const QString& summary)
{
    // iCalendar lines end in CR LF. The two-argument arg() fills both places in one pass, so a
    // "%2" inside the UID would stay as it is.
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvaro//Kelvaro//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
                          "DTSTART:20260510T090000Z\r\nSUMMARY:%2\r\nEND:VEVENT\r\n"
                          "END:VCALENDAR\r\n")
        .arg(uid, summary)
        .toUtf8();
}

// A server with one scripted answer per method ("*" for any other), for what the real servers
// never answer: a redirect to another host or port, or back to itself without end; no
// sync-collection. "%1" in an answer is the server's own port.
class ScriptedServer : public QObject {
public:
    // The status is what follows "HTTP/1.1 " on the first line. The headers may be empty;
    // otherwise they need their closing CR LF, because answer() writes Content-Length straight
    // after them.
    struct Answer {
        QByteArray status;  // "207 Multi-Status"
        QByteArray headers; // each ending in CR LF
        QByteArray body;
    };

    // The server lives in the test's own thread, so it can answer only while that thread handles
    // events, which is while a call of the client waits. The answers need an entry for "*" unless
    // they name each method the client will use.
    explicit ScriptedServer(std::map<QByteArray, Answer> answers) : m_answers(std::move(answers))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several connections, so the loop takes them until none is
            // waiting.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // With the socket as context the handler goes when the socket does, and it cannot
                // run on a deleted one.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // The number is known only from here on, which is why answers write it as "%1".
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }
    QByteArrayList methods; // of the requests answered, in order
    QByteArrayList heads;   // their request lines and headers

private:
    // Answers once the request's head is in, whatever pieces it came in; the body is not read.
    void answer(QTcpSocket* socket)
    {
        // What has come in so far is kept on the socket itself, so connections open at the same
        // time do not mix their bytes.
        const QByteArray seen = socket->property("seen").toByteArray() + socket->readAll();
        socket->setProperty("seen", seen);
        // A body can arrive after its head was answered and raise readyRead again. A PUT in two
        // pieces, for example, comes here twice; without the "done" mark it would be answered and
        // counted twice.
        if (!seen.contains("\r\n\r\n") || socket->property("done").toBool())
            return;
        socket->setProperty("done", true);
        // The method is what stands before the first space: "PROPFIND /cal/ HTTP/1.1" gives
        // "PROPFIND".
        const QByteArray method = seen.left(seen.indexOf(' '));
        methods << method;
        // The head is cut before its blank line, so the last header kept has no CR LF after it.
        heads << seen.left(seen.indexOf("\r\n\r\n"));
        const auto found = m_answers.find(method);
        // A method without an entry falls back to "*". If that is missing too, at() throws
        // std::out_of_range.
        const Answer& a = found != m_answers.end() ? found->second : m_answers.at("*");
        const QByteArray ownPort = QByteArray::number(port());
        // The port is put in before the length is taken. Port 40123 makes the body three bytes
        // longer than its "%1", and a Content-Length counted earlier would cut the answer short.
        const QByteArray body = QByteArray(a.body).replace("%1", ownPort);
        socket->write("HTTP/1.1 " + a.status + "\r\n" +
                      QByteArray(a.headers).replace("%1", ownPort) + "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes once the bytes written above have gone out, as the Connection header announces. A
        // following request therefore arrives on a new connection and is counted on its own.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QByteArray, Answer> m_answers;
};

} // namespace

// Qt Test runs the private slots in the order they stand here, once for each row of the slot of
// the same name ending in _data. The shared servers live through the whole run, so a test that
// stops one must start it again for those that follow.
class TestCalDavClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void discovers_data();
    void discovers();
    void discoversOnlyACalendarOfEvents();
    void listsEveryCalendarOfEvents_data();
    void listsEveryCalendarOfEvents();
    void makesACalendarThePhoneWritesTo_data();
    void makesACalendarThePhoneWritesTo();
    void writesOnlyOverTheVersionSeen_data();
    void writesOnlyOverTheVersionSeen();
    void listsWhatThePhoneChanged_data();
    void listsWhatThePhoneChanged();
    void startsOverOnAnUnknownToken_data();
    void startsOverOnAnUnknownToken();
    void fetchesInBatches_data();
    void fetchesInBatches();
    void failsWhenTheCalendarIsDeleted_data();
    void failsWhenTheCalendarIsDeleted();
    void goesOnAfterTheServerRestarts_data();
    void goesOnAfterTheServerRestarts();

    void refusesWrongPassword();
    void refusesUntrustedCertificate();
    void trustsACertificateForItsServerAlone_data();
    void trustsACertificateForItsServerAlone();
    void refusesPlainHttpToAnotherComputer_data();
    void refusesPlainHttpToAnotherComputer();
    void followsRedirectsOnlyOnTheSameServer_data();
    void followsRedirectsOnlyOnTheSameServer();
    void listsEveryEtagWithoutSyncCollection_data();
    void listsEveryEtagWithoutSyncCollection();
    void asksForNothingBeforeTheCalendarIsKnown();
    void failsWithoutConnection();
    void failsWhenNoAnswerComes();
    void refusesAnswerOverTheLimit();

private:
    static void addServerRows();
    // Any kind but Xandikos gives the shared Radicale, RadicaleTls too, so the TLS tests start
    // their own server. Both pointers are empty until initTestCase() has run.
    CalDavServer& server(Kind kind) { return kind == Kind::Xandikos ? *m_xandikos : *m_radicale; }
    // The URL is where the client begins to look; the user name and password are those of the
    // shared server of that kind.
    Account account(Kind kind, const QUrl& url)
    {
        return {url, server(kind).user(), server(kind).password()};
    }
    // A fresh empty calendar on the server, and a client set to it.
    std::unique_ptr<CalDavClient> freshCalendar(Kind kind, QUrl* url)
    {
        QString problem;
        *url = server(kind).makeCalendar({}, &problem);
        // On failure the reason is dropped and the caller gets a null pointer, so callers check
        // the client with QVERIFY before using it.
        if (url->isEmpty())
            return nullptr;
        auto client = std::make_unique<CalDavClient>(account(kind, *url));
        // Setting the address by hand saves the discovery, so requestCounts() holds nothing but
        // what the test itself causes.
        client->setCalendarUrl(*url);
        return client;
    }
    Phone phoneOn(Kind kind, const QUrl& url)
    {
        return Phone(url, server(kind).user(), server(kind).password());
    }

    std::unique_ptr<CalDavServer> m_radicale;
    std::unique_ptr<CalDavServer> m_xandikos;
};

// A failure here makes Qt Test skip the test functions, so they can count on both servers having
// started.
void TestCalDavClient::initTestCase()
{
    m_radicale = std::make_unique<CalDavServer>(Kind::Radicale);
    m_xandikos = std::make_unique<CalDavServer>(Kind::Xandikos);
    for (CalDavServer* s : {m_radicale.get(), m_xandikos.get()}) {
        // start() returns an empty text on success and otherwise the reason, which QVERIFY2
        // prints.
        const QString why = s->start();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

void TestCalDavClient::addServerRows()
{
    // The column's name and type must match the QFETCH(Kind, kind) of the tests that use these
    // rows.
    QTest::addColumn<Kind>("kind");
    QTest::newRow("Radicale") << Kind::Radicale;
    QTest::newRow("Xandikos") << Kind::Xandikos;
}

void TestCalDavClient::discovers_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("from"); // a path, or empty for the calendar's own address
    QTest::newRow("Radicale, from the server's root") << Kind::Radicale << QStringLiteral("/");
    QTest::newRow("Xandikos, from the server's root") << Kind::Xandikos << QStringLiteral("/");
    QTest::newRow("Radicale, sent on from the well-known address")
        << Kind::Radicale << QStringLiteral("/.well-known/caldav");
    QTest::newRow("Xandikos, sent on from the well-known address")
        << Kind::Xandikos << QStringLiteral("/.well-known/caldav");
    QTest::newRow("Radicale, from the calendar") << Kind::Radicale << QString();
    QTest::newRow("Xandikos, from the calendar") << Kind::Xandikos << QString();
}

void TestCalDavClient::discovers()
{
    QFETCH(Kind, kind);
    QFETCH(QString, from);
    const bool fromCalendar = from.isEmpty();
    // A server of its own, so the calendar it starts with is the only one there.
    CalDavServer own(kind);
    const QString why = own.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // A path that begins with a slash replaces the whole path of the server's address, whatever
    // that was.
    QUrl start = fromCalendar ? own.calendarUrl() : own.serverUrl().resolved(QUrl(from));
    // "/user/cal/" becomes "/user/cal". The comparison with calendarUrl() below then also proves
    // that the client puts the slash back, without which relative addresses would resolve beside
    // the calendar and not inside it.
    if (fromCalendar) // as a person copies it: without the closing slash
        start.setPath(start.path().chopped(1));

    CalDavClient client({start, own.user(), own.password()});
    const SyncError error = client.discover();
    QVERIFY2(!error, qPrintable(describe(error)));
    QCOMPARE(client.calendarUrl(), own.calendarUrl());
    // An address that is itself a calendar is settled by one question; the client need not go on
    // to look for the user's other calendars.
    if (fromCalendar)
        QCOMPARE(client.requestCounts().at("PROPFIND"), 1);

    // The calendar found is one the client can work with.
    CollectionChanges changes;
    // A SyncError counts as true when something went wrong, so the negation means success. The
    // empty token asks for the full listing, which is what complete reports.
    QVERIFY(!client.changesSince({}, &changes));
    QVERIFY(changes.complete);
}

void TestCalDavClient::discoversOnlyACalendarOfEvents()
{
    // On Radicale: Xandikos makes every calendar hold every kind of component.
    CalDavServer own(Kind::Radicale);
    const QString why = own.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QString problem;
    QVERIFY2(
        !own.makeCalendar(QStringLiteral("tasks"), &problem, QStringLiteral("VTODO")).isEmpty(),
        qPrintable(problem));
    // Removes the calendar the server starts with, so that the one of tasks is left alone.
    // Dividing by 100 accepts any success status: 204 / 100 is 2.
    QCOMPARE(own.request("DELETE", own.calendarUrl()) / 100, 2);

    // Only a calendar of tasks: none to sync with.
    CalDavClient client({own.serverUrl(), own.user(), own.password()});
    SyncError error = client.discover();
    QCOMPARE(error.kind, SyncError::Kind::NoCalendar);
    QCOMPARE(error.text, QStringLiteral("Kelvaro found no calendar of events at %1.")
                             .arg(own.serverUrl().toString()));
    // A failed discovery leaves no address behind that later calls could take for a calendar.
    QVERIFY(client.calendarUrl().isEmpty());

    const QUrl events =
        own.makeCalendar(QStringLiteral("events"), &problem, QStringLiteral("VEVENT"));
    QVERIFY2(!events.isEmpty(), qPrintable(problem));
    // The same client asks again, so its earlier failure must not stick. The calendar of tasks is
    // still there and has to be passed over.
    error = client.discover();
    QVERIFY2(!error, qPrintable(describe(error)));
    QCOMPARE(client.calendarUrl(), events);
}

void TestCalDavClient::listsEveryCalendarOfEvents_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("fromCalendar"); // from a calendar's address, else the server's
    QTest::newRow("Radicale, from the server") << Kind::Radicale << false;
    QTest::newRow("Xandikos, from the server") << Kind::Xandikos << false;
    QTest::newRow("Radicale, from a calendar") << Kind::Radicale << true;
    QTest::newRow("Xandikos, from a calendar") << Kind::Xandikos << true;
}

void TestCalDavClient::listsEveryCalendarOfEvents()
{
    QFETCH(Kind, kind);
    QFETCH(bool, fromCalendar);
    CalDavServer own(kind);
    const QString why = own.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // A separate client makes the calendars, because makeCalendar() also sets the calendar of the
    // client it is called on. The client under test must start without one for the last check to
    // mean anything.
    CalDavClient maker({own.serverUrl(), own.user(), own.password()});
    QUrl work;
    QUrl family;
    SyncError error = maker.makeCalendar(QStringLiteral("Work"), &work);
    QVERIFY2(!error, qPrintable(describe(error)));
    // The ampersand must be escaped in the XML of the request and turned back when the name is
    // read from the listing.
    error = maker.makeCalendar(QStringLiteral("Family & friends"), &family);
    QVERIFY2(!error, qPrintable(describe(error)));
    QVERIFY(work != family);
    QString problem;
    if (kind == Kind::Radicale) { // Xandikos lets every calendar hold tasks
        QVERIFY2(
            !own.makeCalendar(QStringLiteral("tasks"), &problem, QStringLiteral("VTODO")).isEmpty(),
            qPrintable(problem));
    }

    const QUrl start = fromCalendar ? family : own.serverUrl();
    CalDavClient client({start, own.user(), own.password()});
    std::vector<CalendarInfo> calendars;
    error = client.listCalendars(&calendars);
    QVERIFY2(!error, qPrintable(describe(error)));
    // Address and name are joined into one string, so a name listed with the wrong calendar fails
    // the comparison just as a missing calendar does.
    QStringList found;
    for (const CalendarInfo& c : calendars)
        found << c.url.toString() + u'=' + c.name;
    // The calendar the server starts with goes by the name the server gives it.
    QString first;
    for (const CalendarInfo& c : calendars) {
        if (c.url == own.calendarUrl())
            first = c.name;
    }
    // Proves that the server's own calendar was listed, and with a name. Without this check a
    // nameless one would match, as the expected entry is built from the same value.
    QVERIFY(!first.isEmpty());
    const QStringList expected{own.calendarUrl().toString() + u'=' + first,
                               work.toString() + QStringLiteral("=Work"),
                               family.toString() + QStringLiteral("=Family & friends")};
    QCOMPARE(sorted(found), sorted(expected));
    // As discovery chooses: the address itself when it is a calendar, else the first listed.
    QCOMPARE(client.calendarUrl(), fromCalendar ? family : calendars.front().url);
}

void TestCalDavClient::makesACalendarThePhoneWritesTo_data()
{
    addServerRows();
}

void TestCalDavClient::makesACalendarThePhoneWritesTo()
{
    QFETCH(Kind, kind);
    // The client gets the server's address and has no calendar yet; makeCalendar() must find out
    // by itself where the user's calendars are kept.
    CalDavClient client({server(kind).serverUrl(), server(kind).user(), server(kind).password()});
    QUrl made;
    const SyncError error = client.makeCalendar(QStringLiteral("Holidays"), &made);
    QVERIFY2(!error, qPrintable(describe(error)));
    QVERIFY2(made.path().startsWith(server(kind).homePath()), qPrintable(made.toString()));
    QVERIFY(made != server(kind).calendarUrl());
    // The new calendar becomes the client's current one, so changesSince(), hrefForUid() and put()
    // below work in it without a call of setCalendarUrl().
    QCOMPARE(client.calendarUrl(), made);
    QCOMPARE(client.requestCounts().at("MKCALENDAR"), 1);

    Phone phone = phoneOn(kind, made);
    const QString href = phone.add(QStringLiteral("trip@phone"), QStringLiteral("Ferry"),
                                   QStringLiteral("2026-07-01"));
    QVERIFY2(phone.problem().isEmpty(), qPrintable(phone.problem()));
    CollectionChanges changes;
    QVERIFY(!client.changesSince({}, &changes));
    // The listing holds the phone's event and nothing else: a new calendar starts empty, and the
    // calendar itself is not reported as an item.
    QCOMPARE(hrefsOf(changes.changed), QStringList{href});
    QByteArray etag;
    const QString mine = client.hrefForUid(QStringLiteral("k@kelvaro"));
    QVERIFY(!client.put(mine, calendarText(QStringLiteral("k@kelvaro"), QStringLiteral("Pack")), {},
                        &etag));
    // The phone's "Ferry" and the client's "Pack" make two, so each side can write where the other
    // does.
    QCOMPARE(phone.list().size(), 2);
}

void TestCalDavClient::writesOnlyOverTheVersionSeen_data()
{
    addServerRows();
}

void TestCalDavClient::writesOnlyOverTheVersionSeen()
{
    QFETCH(Kind, kind);
    QUrl url;
    const auto client = freshCalendar(kind, &url);
    QVERIFY(client);
    const QString href = client->hrefForUid(QStringLiteral("k1@host name/ä"));
    // The space, the slash and the "ä" each become one underscore, while "@" stays. A slash left
    // in would name a resource in a folder below the calendar.
    QCOMPARE(href, url.path() + QStringLiteral("k1@host_name__.ics"));

    QByteArray first;
    SyncError error =
        client->put(href, calendarText(QStringLiteral("k1"), QStringLiteral("One")), {}, &first);
    QVERIFY2(!error, qPrintable(describe(error)));
    // The empty ETag passed to put() means "only if nothing is there yet". The ETag that comes
    // back names the stored version and is what the next write has to show.
    QVERIFY(!first.isEmpty());

    // Where one is already: a new write without an ETag does not overwrite it.
    QByteArray unchanged = "untouched";
    error = client->put(href, calendarText(QStringLiteral("k1"), QStringLiteral("Other")), {},
                        &unchanged);
    QCOMPARE(error.kind, SyncError::Kind::Conflict);
    QCOMPARE(error.httpStatus, 412);
    // A refused write leaves the caller's ETag as it was. Were it changed, the caller would take
    // the other version for the one it knows and overwrite it next time.
    QCOMPARE(unchanged, QByteArray("untouched"));

    QByteArray second;
    error = client->put(href, calendarText(QStringLiteral("k1"), QStringLiteral("Two")), first,
                        &second);
    QVERIFY2(!error, qPrintable(describe(error)));
    QVERIFY(!second.isEmpty());
    // A changed event has a new ETag, which is what makes the first one stale for the two attempts
    // that follow.
    QVERIFY(second != first);

    // The version first seen is gone: neither a write nor a delete goes over it.
    error = client->put(href, calendarText(QStringLiteral("k1"), QStringLiteral("Stale")), first,
                        nullptr);
    QCOMPARE(error.kind, SyncError::Kind::Conflict);
    QVERIFY2(error.text.contains(href), qPrintable(error.text));
    error = client->remove(href, first);
    QCOMPARE(error.kind, SyncError::Kind::Conflict);

    Phone phone = phoneOn(kind, url);
    QJsonArray events = phone.list();
    QVERIFY2(phone.problem().isEmpty(), qPrintable(phone.problem()));
    // One event with the summary "Two" shows that neither refused write left a trace and that the
    // refused delete removed nothing.
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0][u"summary"].toString(), QStringLiteral("Two"));
    QCOMPARE(events[0][u"href"].toString(), href);

    error = client->remove(href, second);
    QVERIFY2(!error, qPrintable(describe(error)));
    QCOMPARE(phone.list().size(), 0);
    // Already gone is what a delete wants.
    error = client->remove(href, second);
    QVERIFY2(!error, qPrintable(describe(error)));
    // The writes were "One", "Other", "Two" and "Stale", which makes 4. The deletes were one with
    // the stale ETag, one that worked and one on a resource already gone, which makes 3. Refused
    // requests count too, and none was repeated.
    QCOMPARE(client->requestCounts().at("PUT"), 4);
    QCOMPARE(client->requestCounts().at("DELETE"), 3);
}

void TestCalDavClient::listsWhatThePhoneChanged_data()
{
    addServerRows();
}

void TestCalDavClient::listsWhatThePhoneChanged()
{
    QFETCH(Kind, kind);
    QUrl url;
    const auto client = freshCalendar(kind, &url);
    QVERIFY(client);
    Phone phone = phoneOn(kind, url);

    const QString weekly =
        phone.add(QStringLiteral("weekly@phone"), QStringLiteral("Yoga"),
                  QStringLiteral("2026-05-04T18:00"), QStringLiteral("FREQ=WEEKLY"), true);
    const QString allDay = phone.add(QStringLiteral("day off@phone"), QStringLiteral("Day off"),
                                     QStringLiteral("2026-05-08"));
    QVERIFY2(phone.problem().isEmpty(), qPrintable(phone.problem()));
    const QString ours = client->hrefForUid(QStringLiteral("ours"));
    // One item comes from the client itself: a listing reports it beside the phone's, and telling
    // its own writes apart is left to the caller.
    QVERIFY(!client->put(ours, calendarText(QStringLiteral("ours"), QStringLiteral("Ours")), {},
                         nullptr));

    CollectionChanges all;
    SyncError error = client->changesSince({}, &all);
    QVERIFY2(!error, qPrintable(describe(error)));
    // With complete set, the listing is the whole calendar, so whatever a caller knows that is not
    // in it no longer exists.
    QVERIFY(all.complete);
    QVERIFY(!all.token.isEmpty());
    QCOMPARE(hrefsOf(all.changed), sorted({weekly, allDay, ours}));
    QVERIFY(all.removed.empty());

    std::vector<RemoteItem> items;
    error = client->fetch({weekly, allDay, ours}, &items);
    QVERIFY2(!error, qPrintable(describe(error)));
    // This check also guards the searches below. It returns from the test when an href is missing,
    // so find_if cannot yield end() there and the results can be used without a test.
    QCOMPARE(hrefsOf(items), hrefsOf(all.changed));
    for (const RemoteItem& item : items) {
        const auto listed = std::find_if(all.changed.begin(), all.changed.end(),
                                         [&](const RemoteItem& r) { return r.href == item.href; });
        // The listing and the fetch must agree on the ETag; otherwise a version just fetched would
        // look changed at the next comparison.
        QCOMPARE(item.etag, listed->etag);
        QVERIFY(item.data.startsWith("BEGIN:VCALENDAR"));
    }
    const auto weeklyData = std::find_if(items.begin(), items.end(),
                                         [&](const RemoteItem& r) { return r.href == weekly; });
    QVERIFY(weeklyData->data.contains("RRULE:FREQ=WEEKLY"));
    // The alarm the phone was asked for: a trigger 15 minutes before the event's start.
    QVERIFY(weeklyData->data.contains("TRIGGER:-PT15M"));

    // The phone adds one, edits one, deletes one: exactly those come back.
    const QString added = phone.add(QStringLiteral("new@phone"), QStringLiteral("Dentist"),
                                    QStringLiteral("2026-05-12T08:30"));
    phone.editSummary(QStringLiteral("weekly@phone"), QStringLiteral("Yoga, longer"));
    const QString deleted = phone.remove(QStringLiteral("day off@phone"));
    QVERIFY2(phone.problem().isEmpty(), qPrintable(phone.problem()));
    QCOMPARE(deleted, allDay);

    CollectionChanges since;
    error = client->changesSince(all.token, &since);
    QVERIFY2(!error, qPrintable(describe(error)));
    // Now the result holds differences only. An item it does not name, such as "ours", is
    // unchanged and not deleted.
    QVERIFY(!since.complete);
    QCOMPARE(hrefsOf(since.changed), sorted({weekly, added}));
    QCOMPARE(listOf(since.removed), QStringList{allDay});
    // Each round hands out a new token to keep; asking again with the old one would report the
    // same changes once more.
    QVERIFY(since.token != all.token);

    // A resource the server no longer has is left out of a fetch.
    error = client->fetch({weekly, allDay}, &items);
    QVERIFY2(!error, qPrintable(describe(error)));
    // items still held three entries from the first fetch. That one is left proves that fetch()
    // replaces the contents and does not append. A missing resource is no error, since it may be
    // deleted between listing and fetching.
    QCOMPARE(hrefsOf(items), QStringList{weekly});
    // In C++ the doubled backslash is a single one: iCalendar text writes a comma as "\,". The
    // data is handed on as the server stores it, still escaped.
    QVERIFY(items[0].data.contains("SUMMARY:Yoga\\, longer"));

    CollectionChanges nothing;
    QVERIFY(!client->changesSince(since.token, &nothing));
    QVERIFY(nothing.changed.empty());
    QVERIFY(nothing.removed.empty());
}

void TestCalDavClient::startsOverOnAnUnknownToken_data()
{
    addServerRows();
}

void TestCalDavClient::startsOverOnAnUnknownToken()
{
    QFETCH(Kind, kind);
    QUrl url;
    const auto client = freshCalendar(kind, &url);
    QVERIFY(client);
    const QString href = client->hrefForUid(QStringLiteral("kept"));
    QVERIFY(!client->put(href, calendarText(QStringLiteral("kept"), QStringLiteral("Kept")), {},
                         nullptr));

    CollectionChanges changes;
    // An entry from an earlier round, to show that the result is emptied first. Left in, it would
    // read as a deletion the server did not report.
    changes.removed.push_back(QStringLiteral("/left/over.ics"));
    const SyncError error = client->changesSince("http://example.org/ns/sync/0123", &changes);
    QVERIFY2(!error, qPrintable(describe(error)));
    QVERIFY(changes.complete);
    QVERIFY(!changes.token.isEmpty());
    QCOMPARE(hrefsOf(changes.changed), QStringList{href});
    QVERIFY(changes.removed.empty());
    // The first REPORT carries the unknown token and is refused, the second asks without one. The
    // caller sees no error and learns of the fresh start from complete alone.
    QCOMPARE(client->requestCounts().at("REPORT"), 2);
}

void TestCalDavClient::fetchesInBatches_data()
{
    addServerRows();
}

void TestCalDavClient::fetchesInBatches()
{
    QFETCH(Kind, kind);
    QUrl url;
    const auto client = freshCalendar(kind, &url);
    QVERIFY(client);
    std::vector<QString> hrefs;
    // 101 events are just over a round hundred. Two REPORTs for them mean a batch of 51 to 100:
    // batches of 50 would need three requests, and one of 101 a single request.
    for (int i = 0; i < 101; ++i) {
        const QString uid = QStringLiteral("batch-%1").arg(i);
        hrefs.push_back(client->hrefForUid(uid));
        const SyncError error = client->put(hrefs.back(), calendarText(uid, uid), {}, nullptr);
        QVERIFY2(!error, qPrintable(describe(error)));
    }
    std::vector<RemoteItem> items;
    const SyncError error = client->fetch(hrefs, &items);
    QVERIFY2(!error, qPrintable(describe(error)));
    QCOMPARE(items.size(), hrefs.size());
    // No item may be lost or doubled where one batch ends and the next begins.
    QCOMPARE(hrefsOf(items), listOf(hrefs));
    QCOMPARE(client->requestCounts().at("REPORT"), 2);
}

void TestCalDavClient::failsWhenTheCalendarIsDeleted_data()
{
    addServerRows();
}

void TestCalDavClient::failsWhenTheCalendarIsDeleted()
{
    QFETCH(Kind, kind);
    QUrl url;
    const auto client = freshCalendar(kind, &url);
    QVERIFY(client);
    // Deletes the calendar behind the client's back, as another program would. Servers differ in
    // the success status they give, so two are accepted.
    const int status = server(kind).request("DELETE", url);
    QVERIFY2(status == 200 || status == 204, qPrintable(QString::number(status)));

    CollectionChanges changes;
    const SyncError error = client->changesSince({}, &changes);
    // A kind of its own tells a calendar that is gone from an empty one. Taken for empty, it would
    // look as if each event had been deleted.
    QCOMPARE(error.kind, SyncError::Kind::NoCalendar);
    QCOMPARE(error.text, QStringLiteral("The calendar no longer exists (%1).").arg(url.toString()));
}

void TestCalDavClient::goesOnAfterTheServerRestarts_data()
{
    addServerRows();
}

void TestCalDavClient::goesOnAfterTheServerRestarts()
{
    QFETCH(Kind, kind);
    QUrl url;
    const auto client = freshCalendar(kind, &url);
    QVERIFY(client);
    CollectionChanges before;
    QVERIFY(!client->changesSince({}, &before));

    server(kind).stop();
    const QString href = client->hrefForUid(QStringLiteral("while down"));
    SyncError error = client->put(
        href, calendarText(QStringLiteral("down"), QStringLiteral("Down")), {}, nullptr);
    QCOMPARE(error.kind, SyncError::Kind::NoConnection);

    // The server has to come back on the same port and with its data, because the client's address
    // and the token from before the stop are both used again.
    const QString why = server(kind).start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // The same write without an ETag now succeeds, so the failed attempt stored nothing. The
    // client is the same object and needs no resetting after a lost connection.
    error = client->put(href, calendarText(QStringLiteral("down"), QStringLiteral("Down")), {},
                        nullptr);
    QVERIFY2(!error, qPrintable(describe(error)));
    CollectionChanges after;
    error = client->changesSince(before.token, &after);
    QVERIFY2(!error, qPrintable(describe(error)));
    // The answer is a difference and not a full listing, so the old token was still accepted.
    QVERIFY(!after.complete);
    QCOMPARE(hrefsOf(after.changed), QStringList{href});
}

void TestCalDavClient::refusesWrongPassword()
{
    const QUrl url = m_radicale->calendarUrl();
    const QString wrong = QStringLiteral("not-the-password-91");
    CalDavClient client({m_radicale->serverUrl(), m_radicale->user(), wrong});
    SyncError error = client.discover();
    QCOMPARE(error.kind, SyncError::Kind::Password);
    QCOMPARE(error.httpStatus, 401);
    QCOMPARE(error.text, QStringLiteral("The server refused the user name or password."));

    // Discovery failed and found no calendar. Setting one by hand takes the next call past that
    // check, so the server's refusal of a REPORT is tested as well.
    client.setCalendarUrl(url);
    CollectionChanges changes;
    error = client.changesSince({}, &changes);
    QCOMPARE(error.kind, SyncError::Kind::Password);
    QCOMPARE(client.requestCounts().at("REPORT"), 1); // not asked again another way
    // The message may be shown or logged, so the password must not be in it.
    QVERIFY(!error.text.contains(wrong));
}

void TestCalDavClient::refusesUntrustedCertificate()
{
    CalDavServer tls(Kind::RadicaleTls);
    const QString why = tls.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const auto certificates = QSslCertificate::fromPath(tls.certificatePath());
    QCOMPARE(certificates.size(), 1);
    const QString fingerprint = QString::fromLatin1(
        certificates[0].digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    // SHA-256 gives 32 bytes: 32 pairs of digits with 31 colons between them, 95 characters in
    // all. This confirms the form before the error text is compared with it.
    QCOMPARE(fingerprint.size(), 32 * 3 - 1);

    // The server itself works: the test's own requests trust its certificate.
    Phone phone(tls.calendarUrl(), tls.user(), tls.password(), tls.certificatePath());
    phone.list();
    QVERIFY2(phone.problem().isEmpty(), qPrintable(phone.problem()));

    CalDavClient client({tls.serverUrl(), tls.user(), tls.password()});
    const SyncError error = client.discover();
    QCOMPARE(error.kind, SyncError::Kind::Certificate);
    QVERIFY2(error.text.startsWith(
                 QStringLiteral(
                     "The certificate of 127.0.0.1 cannot be trusted (SHA-256 fingerprint %1): ")
                     .arg(fingerprint)),
             qPrintable(error.text));
    // The reason comes from the TLS library, whose spelling and capitals are not the client's to
    // choose, hence the loose comparison.
    QVERIFY2(error.text.contains(u"self-signed", Qt::CaseInsensitive), qPrintable(error.text));
    QVERIFY(!error.text.contains(tls.password()));
}

void TestCalDavClient::trustsACertificateForItsServerAlone_data()
{
    QTest::addColumn<QString>("trust"); // %1: the server ("127.0.0.1:port"), %2 its fingerprint
    QTest::addColumn<bool>("smallLetters");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("its fingerprint for its server") << "%1 %2" << false << true;
    QTest::newRow("in small letters, spaced out") << "  %1   %2 " << true << true;
    QTest::newRow("another certificate's fingerprint")
        << "%1 00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:"
           "BB:CC:DD:EE:FF"
        << false << false;
    // The host and the fingerprint are right and the port alone is wrong: trust is given to a host
    // and port together, not to a whole machine.
    QTest::newRow("its fingerprint for another port") << "127.0.0.1:1 %2" << false << false;
    // %3 is the real port, so the host name is the one difference. Names are compared as written;
    // that "localhost" leads to the same machine does not help.
    QTest::newRow("its fingerprint for another host") << "localhost:%3 %2" << false << false;
}

void TestCalDavClient::trustsACertificateForItsServerAlone()
{
    QFETCH(QString, trust);
    QFETCH(bool, smallLetters);
    QFETCH(bool, trusted);
    CalDavServer tls(Kind::RadicaleTls);
    const QString why = tls.start();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    const Account account{tls.serverUrl(), tls.user(), tls.password()};

    // The refusal names the certificate and the server, as a dialog offers to trust them.
    CalDavClient first(account);
    SyncError error = first.discover();
    QCOMPARE(error.kind, SyncError::Kind::Certificate);
    const auto certificates = QSslCertificate::fromPath(tls.certificatePath());
    QCOMPARE(certificates.size(), 1);
    QCOMPARE(error.fingerprint,
             QString::fromLatin1(
                 certificates[0].digest(QCryptographicHash::Sha256).toHex(':').toUpper()));
    // Host and port in the form a trust entry begins with, so a caller can join server, a space
    // and fingerprint into an entry.
    QCOMPARE(error.server, QStringLiteral("127.0.0.1:%1").arg(tls.port()));

    QString entry = QString(trust)
                        .replace(QStringLiteral("%1"), error.server)
                        .replace(QStringLiteral("%2"), error.fingerprint)
                        .replace(QStringLiteral("%3"), QString::number(tls.port()));
    // Fingerprints and host names mean the same in small letters, so the comparison must not
    // depend on case.
    if (smallLetters)
        entry = entry.toLower();
    CalDavClient client(account);
    // The first entry has the right fingerprint for a different server. In the rows without trust
    // it must not help, and in the others the client must read past it to the second entry.
    client.trustCertificates({QStringLiteral("cal.example.org:443 ") + error.fingerprint, entry});
    error = client.discover();
    if (!trusted) {
        QCOMPARE(error.kind, SyncError::Kind::Certificate);
        // A request was tried and counted, so the refusal comes from meeting the certificate and
        // not from an earlier check of the entry.
        QVERIFY(client.requestCounts().at("PROPFIND") >= 1);
        return;
    }
    QVERIFY2(!error, qPrintable(describe(error)));
    QCOMPARE(client.calendarUrl(), tls.calendarUrl());
    const QString href = client.hrefForUid(QStringLiteral("tls@kelvaro"));
    // Trust must hold for later requests too, not just for discovery: here for a PUT and then for
    // the REPORT of changesSince().
    QVERIFY(!client.put(href, calendarText(QStringLiteral("tls@kelvaro"), QStringLiteral("Safe")),
                        {}, nullptr));
    CollectionChanges changes;
    QVERIFY(!client.changesSince({}, &changes));
    QCOMPARE(hrefsOf(changes.changed), QStringList{href});
    Phone phone(tls.calendarUrl(), tls.user(), tls.password(), tls.certificatePath());
    const QJsonArray events = phone.list();
    QVERIFY2(phone.problem().isEmpty(), qPrintable(phone.problem()));
    QCOMPARE(events.size(), 1);
}

void TestCalDavClient::refusesPlainHttpToAnotherComputer_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("host");
    QTest::newRow("a name") << QUrl(QStringLiteral("http://cal.example.org/dav/"))
                            << "cal.example.org";
    QTest::newRow("an address with a port")
        << QUrl(QStringLiteral("http://192.168.1.20:5232/u/cal/")) << "192.168.1.20";
    QTest::newRow("another loopback address")
        << QUrl(QStringLiteral("http://127.0.0.2:5232/")) << "127.0.0.2";
    // A scheme means the same in capitals, so writing it that way must not get round the rule.
    QTest::newRow("capitals in the scheme")
        << QUrl(QStringLiteral("HTTP://cal.example.org/")) << "cal.example.org";
}

void TestCalDavClient::refusesPlainHttpToAnotherComputer()
{
    QFETCH(QUrl, url);
    QFETCH(QString, host);
    CalDavClient client({url, QStringLiteral("u"), QStringLiteral("secret")});
    const QString expected =
        QStringLiteral("Kelvaro sends passwords only over https:// to another computer (%1).")
            .arg(host);
    SyncError error = client.discover();
    QCOMPARE(error.kind, SyncError::Kind::Refused);
    QCOMPARE(error.text, expected);

    // With a calendar set, the calls below cannot stop at NoCalendar and have to reach the check
    // of the address.
    client.setCalendarUrl(url);
    CollectionChanges changes;
    std::vector<RemoteItem> items;
    const QString href = client.hrefForUid(QStringLiteral("x"));
    // The four calls run in order while the list is built, before the loop looks at the first
    // result. The list keeps the errors alive until the loop ends.
    for (const SyncError& e :
         {client.changesSince({}, &changes), client.fetch({href}, &items),
          client.put(href, "BEGIN:VCALENDAR", {}, nullptr), client.remove(href, "\"1\"")}) {
        QCOMPARE(e.kind, SyncError::Kind::Refused);
        QCOMPARE(e.text, expected);
    }
    // Nothing was counted, so the refusal comes before a request is made and the password does not
    // leave the machine.
    QVERIFY(client.requestCounts().empty());
}

void TestCalDavClient::followsRedirectsOnlyOnTheSameServer_data()
{
    QTest::addColumn<QByteArray>("location"); // %1: the redirector's port
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // How many requests the server gets to see: 1 when the redirect is refused at once. For the
    // endless one it is 6, the first request and the five redirects followed after it.
    QTest::addColumn<int>("requests");
    QTest::newRow("to another host name")
        << QByteArray("http://localhost:%1/dav/") << int(SyncError::Kind::Refused)
        << QStringLiteral(
               "The server sent Kelvaro on to another address (http://localhost:%1/dav/), "
               "which it does not follow.")
        << 1;
    // Host and port are the same and only the scheme differs, which is enough to make it another
    // address.
    QTest::newRow("to https on the same host")
        << QByteArray("https://127.0.0.1:%1/") << int(SyncError::Kind::Refused)
        << QStringLiteral("The server sent Kelvaro on to another address (https://127.0.0.1:%1/), "
                          "which it does not follow.")
        << 1;
    QTest::newRow("to another port")
        << QByteArray("http://127.0.0.1:1/") << int(SyncError::Kind::Refused)
        << QStringLiteral("The server sent Kelvaro on to another address (http://127.0.0.1:1/), "
                          "which it does not follow.")
        << 1;
    // A location without a host, which is resolved against the address asked. It stays on the same
    // server, so the limit on redirects has to end it.
    QTest::newRow("back to itself without end")
        << QByteArray("/again") << int(SyncError::Kind::Server)
        << QStringLiteral(
               "The server sent Kelvaro on more than 5 times (http://127.0.0.1:%1/x.ics).")
        << 6;
}

void TestCalDavClient::followsRedirectsOnlyOnTheSameServer()
{
    QFETCH(QByteArray, location);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, requests);
    ScriptedServer redirector(
        {{"*", {"301 Moved Permanently", "Location: " + location + "\r\n", {}}}});
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(redirector.port()));
    CalDavClient client({url, QStringLiteral("u"), QStringLiteral("secret")});
    client.setCalendarUrl(url);
    const SyncError error =
        client.put(client.hrefForUid(QStringLiteral("x")), "BEGIN:VCALENDAR", {}, nullptr);
    QCOMPARE(int(error.kind), kind);
    // Puts the port into the expected text. The row that names port 1 outright has no "%1", and
    // arg() leaves its text as it is.
    QCOMPARE(error.text, text.arg(redirector.port()));
    // Counted at the server, so a redirect followed in secret by the network library would show up
    // here.
    QCOMPARE(redirector.methods.size(), requests);
}

void TestCalDavClient::listsEveryEtagWithoutSyncCollection_data()
{
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArrayList>("methods");
    // Without a token there is nothing to drop and try again, so the client goes from the one
    // refused REPORT straight to PROPFIND.
    QTest::newRow("not implemented, first sync")
        << QByteArray("501 Not Implemented") << QByteArray()
        << QByteArrayList{"REPORT", "PROPFIND"};
    // A 403 may mean a token the server no longer knows. The client therefore asks once more
    // without it, and takes the second refusal to mean that the report is not offered.
    QTest::newRow("forbidden, with an old token")
        << QByteArray("403 Forbidden") << QByteArray("old-token")
        << QByteArrayList{"REPORT", "REPORT", "PROPFIND"};
}

void TestCalDavClient::listsEveryEtagWithoutSyncCollection()
{
    QFETCH(QByteArray, refusal);
    QFETCH(QByteArray, token);
    QFETCH(QByteArrayList, methods);
    // Four entries, of which two are events. The calendar itself has an ETag and must still be
    // left out, as must the folder "sub". The last event comes as a full address with an encoded
    // space, the other as a bare path, and both must end up in the same form.
    const QByteArray listing =
        "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
        "xmlns:x=\"http://calendarserver.org/ns/\">"
        "<d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
        "</d:resourcetype><x:getctag>ctag-9</x:getctag><d:getetag>\"dir\"</d:getetag></d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "<d:response><d:href>/cal/a.ics</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>"
        "<d:resourcetype/></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "<d:response><d:href>/cal/sub/</d:href><d:propstat><d:prop><d:resourcetype>"
        "<d:collection/></d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
        "</d:propstat></d:response>"
        "<d:response><d:href>http://127.0.0.1:%1/cal/b%20c.ics</d:href><d:propstat><d:prop>"
        "<d:getetag>\"2\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
        "</d:response></d:multistatus>";
    ScriptedServer server(
        {{"REPORT", {refusal, {}, {}}},
         {"PROPFIND", {"207 Multi-Status", "Content-Type: application/xml\r\n", listing}}});
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/cal/").arg(server.port()));
    CalDavClient client({url, QStringLiteral("u"), QStringLiteral("secret")});
    client.setCalendarUrl(url);

    CollectionChanges changes;
    changes.removed.push_back(QStringLiteral("/left/over.ics"));
    const SyncError error = client.changesSince(token, &changes);
    QVERIFY2(!error, qPrintable(describe(error)));
    QVERIFY(changes.complete);
    // Without a sync token the calendar's ctag takes its place, read from the entry of the
    // calendar itself.
    QCOMPARE(changes.token, QByteArray("ctag-9"));
    // "/cal/b%20c.ics" comes out as "/cal/b c.ics": hrefs are decoded paths without scheme and
    // host, so they can be compared with those from hrefForUid().
    QCOMPARE(hrefsOf(changes.changed),
             sorted({QStringLiteral("/cal/a.ics"), QStringLiteral("/cal/b c.ics")}));
    for (const RemoteItem& item : changes.changed)
        QCOMPARE(item.etag, item.href == u"/cal/a.ics" ? QByteArray("\"1\"") : QByteArray("\"2\""));
    QVERIFY(changes.removed.empty());
    QCOMPARE(server.methods, methods);
    // Every request names the program, for the server's log.
    for (const QByteArray& head : server.heads)
        QVERIFY2(head.contains("\r\nUser-Agent: Kelvaro\r\n"), head.constData());
}

void TestCalDavClient::asksForNothingBeforeTheCalendarIsKnown()
{
    // The server is up and the password right, so the calls fail for want of a calendar alone:
    // discover() and setCalendarUrl() were not called.
    CalDavClient client({m_radicale->serverUrl(), m_radicale->user(), m_radicale->password()});
    CollectionChanges changes;
    std::vector<RemoteItem> items;
    for (const SyncError& e :
         {client.changesSince({}, &changes), client.fetch({QStringLiteral("/a.ics")}, &items),
          client.put(QStringLiteral("/a.ics"), "BEGIN:VCALENDAR", {}, nullptr),
          client.remove(QStringLiteral("/a.ics"), "\"1\"")})
        QCOMPARE(e.kind, SyncError::Kind::NoCalendar);
    // The client does not start a discovery by itself; a caller has to choose the calendar first.
    QVERIFY(client.requestCounts().empty());
}

void TestCalDavClient::failsWithoutConnection()
{
    quint16 closed = 0;
    {
        // Takes a free port and gives it back at the end of the block, which leaves a port number
        // that nothing listens on.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        closed = probe.serverPort();
    }
    CalDavClient client({QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closed)),
                         QStringLiteral("u"), QStringLiteral("secret")});
    const SyncError error = client.discover();
    QCOMPARE(error.kind, SyncError::Kind::NoConnection);
    QVERIFY2(error.text.startsWith(QStringLiteral("No connection to 127.0.0.1: ")),
             qPrintable(error.text));
    // An attempt counts even though no connection came about, and it was not repeated.
    QCOMPARE(client.requestCounts().at("PROPFIND"), 1);
}

void TestCalDavClient::failsWhenNoAnswerComes()
{
    // A server that takes the connection and never says a word.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    CalDavClient client({QUrl(QStringLiteral("http://localhost:%1/").arg(silent.serverPort())),
                         QStringLiteral("u"), QStringLiteral("secret")});
    // In milliseconds: 300 becomes the "0.3 seconds" of the message. Setting it also keeps the
    // test from waiting out the client's usual limit.
    client.setTimeout(300);
    const SyncError error = client.discover();
    QCOMPARE(error.kind, SyncError::Kind::NoConnection);
    QCOMPARE(error.text, QStringLiteral("No answer from localhost within 0.3 seconds."));
    // The connection did reach the server, so the error comes from the missing answer and not from
    // a refused connection, which has the same kind.
    QVERIFY(silent.hasPendingConnections());
}

void TestCalDavClient::refusesAnswerOverTheLimit()
{
    QUrl url;
    const auto client = freshCalendar(Kind::Radicale, &url);
    QVERIFY(client);
    const QString href = client->hrefForUid(QStringLiteral("long"));
    const QString longText = QString(u'x').repeated(5000);
    QVERIFY(!client->put(href, calendarText(QStringLiteral("long"), longText), {}, nullptr));

    // Set after the write, and below the 5000 letters of the summary alone, so the answer is over
    // the limit however little the XML around it adds.
    client->setAnswerLimit(4096);
    std::vector<RemoteItem> items{{QStringLiteral("/kept"), {}, {}}};
    const SyncError error = client->fetch({href}, &items);
    QCOMPARE(error.kind, SyncError::Kind::BadAnswer);
    QVERIFY2(error.text.startsWith(QStringLiteral("The answer of 127.0.0.1 is larger than ")),
             qPrintable(error.text));
    // On failure fetch() leaves the caller's items as they were; part of an answer is not handed
    // out as if it were the whole.
    QCOMPARE(hrefsOf(items), QStringList{QStringLiteral("/kept")});
}

// The network classes need an application object with an event loop but no windows, so the tests
// run without a display.
QTEST_GUILESS_MAIN(TestCalDavClient)
#include "tst_caldavclient.moc"
