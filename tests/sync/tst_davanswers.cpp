// The readers of a calendar server's answers: whole answers in any spelling of the namespaces,
// hrefs made one spelling, and every answer that cannot be read whole refused with a reason and
// nothing of it kept.
#include "sync/DavAnswers.h"

#include <QTest>

using namespace kelvaro::sync;

namespace {

const QUrl requestUrl(QStringLiteral("https://cal.example.org/u/work/"));

// A calendar with one event and a sub-collection, as a sync-collection and PROPFIND would list
// them; %1 to %4 are the prefixes (with their colon) of DAV:, caldav, the ctag's namespace and
// the declarations.
QByteArray calendarAnswer(const char* dav, const char* cal, const char* cs, const char* decls)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<%1multistatus %4>"
               "<%1response><%1href>/u/work/</%1href>"
               "<%1propstat><%1prop><%1resourcetype><%1collection/><%2calendar/></%1resourcetype>"
               "<%2supported-calendar-component-set><%2comp name=\"VTODO\"/>"
               "<%2comp name=\"VEVENT\"/></%2supported-calendar-component-set>"
               "<%3getctag>ctag-7</%3getctag><%1displayname>Work &amp; more</%1displayname>"
               "</%1prop><%1status>HTTP/1.1 200 OK</%1status></%1propstat>"
               "<%1propstat><%1prop><%2calendar-home-set/></%1prop>"
               "<%1status>HTTP/1.1 404 Not Found</%1status></%1propstat></%1response>"
               "<%1response><%1href>/u/work/a%20b%40c.ics</%1href>"
               "<%1propstat><%1prop><%1getetag>\"e1\"</%1getetag>"
               "<%2calendar-data>BEGIN:VCALENDAR&#13;\r\n<![CDATA[SUMMARY:a < b]]>&#13;\r\n"
               "END:VCALENDAR&#13;\r\n</%2calendar-data>"
               "<%1resourcetype/></%1prop><%1status>HTTP/1.1 200 OK</%1status></%1propstat>"
               "</%1response>"
               "<%1response><%1href>sub/</%1href><%1propstat><%1prop><%1resourcetype>"
               "<%1collection/></%1resourcetype></%1prop><%1status>HTTP/1.1 200 OK</%1status>"
               "</%1propstat></%1response>"
               "<%1response><%1href>https://cal.example.org:443/u/work/gone.ics</%1href>"
               "<%1status>HTTP/1.1 404 Not Found</%1status></%1response>"
               "<%1sync-token>http://example.org/sync/42</%1sync-token>"
               "</%1multistatus>")
        .arg(QLatin1StringView(dav), QLatin1StringView(cal), QLatin1StringView(cs),
             QLatin1StringView(decls))
        .toUtf8();
}

} // namespace

class TestDavAnswers : public QObject {
    Q_OBJECT

private slots:
    void readsWholeAnswer_data();
    void readsWholeAnswer();
    void readsPrincipalAndHome();
    void refusesAnswer_data();
    void refusesAnswer();
};

void TestDavAnswers::readsWholeAnswer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("default namespace, prefixed caldav")
        << calendarAnswer("", "C:", "CS:",
                          "xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\" "
                          "xmlns:CS=\"http://calendarserver.org/ns/\"");
    QTest::newRow("every namespace prefixed")
        << calendarAnswer("ns0:", "ns1:", "ns2:",
                          "xmlns:ns0=\"DAV:\" xmlns:ns1=\"urn:ietf:params:xml:ns:caldav\" "
                          "xmlns:ns2=\"http://calendarserver.org/ns/\"");
    QTest::newRow("caldav as the default namespace")
        << calendarAnswer("D:", "", "x:",
                          "xmlns:D=\"DAV:\" xmlns=\"urn:ietf:params:xml:ns:caldav\" "
                          "xmlns:x=\"http://calendarserver.org/ns/\"");
}

void TestDavAnswers::readsWholeAnswer()
{
    QFETCH(QByteArray, body);
    DavMultistatus answer;
    QString problem;
    QVERIFY2(readMultistatus(body, requestUrl, &answer, &problem), qPrintable(problem));

    QCOMPARE(answer.syncToken, QByteArray("http://example.org/sync/42"));
    QCOMPARE(answer.responses.size(), size_t(4));

    const DavResponse& calendar = answer.responses[0];
    QCOMPARE(calendar.href, QStringLiteral("/u/work/"));
    QVERIFY(calendar.found);
    QVERIFY(calendar.found->collection);
    QVERIFY(calendar.found->calendar);
    QVERIFY(calendar.found->componentsGiven);
    QVERIFY(calendar.found->holdsEvents);
    QCOMPARE(calendar.found->ctag, QByteArray("ctag-7"));
    QCOMPARE(calendar.found->displayName, QStringLiteral("Work & more"));
    QCOMPARE(calendar.propstats.size(), size_t(2));
    QCOMPARE(calendar.propstats[1].status, 404);

    // Escaped and relative hrefs come out as decoded paths.
    const DavResponse& event = answer.responses[1];
    QCOMPARE(event.href, QStringLiteral("/u/work/a b@c.ics"));
    QVERIFY(event.found);
    QCOMPARE(event.found->etag, QByteArray("\"e1\""));
    // XML makes every line end LF; a server that keeps the CR sends it as a character reference.
    QCOMPARE(event.found->calendarData,
             QByteArray("BEGIN:VCALENDAR\r\nSUMMARY:a < b\r\nEND:VCALENDAR\r\n"));
    QVERIFY(!event.found->collection);
    QVERIFY(!event.gone());

    QCOMPARE(answer.responses[2].href, QStringLiteral("/u/work/sub/"));
    QVERIFY(answer.responses[2].found->collection);

    const DavResponse& gone = answer.responses[3];
    QCOMPARE(gone.href, QStringLiteral("/u/work/gone.ics"));
    QVERIFY(gone.gone());
    QVERIFY(!gone.found);
}

void TestDavAnswers::readsPrincipalAndHome()
{
    // Two hrefs in one response, a property in an unknown namespace with children, and the
    // principal's and home's hrefs, one of them absolute on the same server.
    const QByteArray body =
        "<m:multistatus xmlns:m=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<m:response><m:href>/u/</m:href><m:propstat><m:prop>"
        "<m:current-user-principal><m:href>/principals/u%C3%A9/</m:href>"
        "</m:current-user-principal>"
        "<c:calendar-home-set><m:href>https://cal.example.org/home/u/</m:href>"
        "<m:href>/second/</m:href></c:calendar-home-set>"
        "<x:odd xmlns:x=\"urn:x\"><x:deep><m:href>https://elsewhere/</m:href></x:deep></x:odd>"
        "</m:prop><m:status>HTTP/1.1 200 OK</m:status></m:propstat></m:response>"
        "<m:response><m:href>/u/a.ics</m:href><m:href>/u/b.ics</m:href>"
        "<m:status>HTTP/1.1 404 Not Found</m:status></m:response>"
        "</m:multistatus>";
    DavMultistatus answer;
    QString problem;
    QVERIFY2(readMultistatus(body, requestUrl, &answer, &problem), qPrintable(problem));
    QCOMPARE(answer.responses.size(), size_t(3));
    QCOMPARE(answer.responses[0].found->principal, QStringLiteral("/principals/u\u00e9/"));
    QCOMPARE(answer.responses[0].found->calendarHome, QStringLiteral("/home/u/"));
    QCOMPARE(answer.responses[1].href, QStringLiteral("/u/a.ics"));
    QCOMPARE(answer.responses[2].href, QStringLiteral("/u/b.ics"));
    QVERIFY(answer.responses[2].gone());
}

void TestDavAnswers::refusesAnswer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qsizetype>("limit");
    QTest::addColumn<QString>("reason");

    const QByteArray good =
        calendarAnswer("", "C:", "CS:",
                       "xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\" "
                       "xmlns:CS=\"http://calendarserver.org/ns/\"");
    const qsizetype noLimit = davAnswerLimit;
    QTest::newRow("cut off in the middle")
        << good.left(good.size() / 2) << noLimit << QStringLiteral("ends early");
    QTest::newRow("cut off before the last end tag")
        << good.left(good.size() - 3) << noLimit << QStringLiteral("ends early");
    QTest::newRow("empty") << QByteArray() << noLimit << QStringLiteral("ends early");
    QTest::newRow("document type with an entity")
        << QByteArray("<!DOCTYPE m [<!ENTITY big \"xxxxxxxx\">]>"
                      "<multistatus xmlns=\"DAV:\"><response><href>&big;</href>"
                      "<status>HTTP/1.1 404 Not Found</status></response></multistatus>")
        << noLimit << QStringLiteral("document type");
    QTest::newRow("undeclared entity")
        << QByteArray("<multistatus xmlns=\"DAV:\"><sync-token>&big;</sync-token></multistatus>")
        << noLimit << QStringLiteral("malformed");
    QTest::newRow("larger than the limit")
        << good << good.size() - 1 << QStringLiteral("larger than");
    QTest::newRow("nested too deep")
        << QByteArray("<multistatus xmlns=\"DAV:\">") + QByteArray("<x>").repeated(100) +
               QByteArray("</x>").repeated(100) + QByteArray("</multistatus>")
        << noLimit << QStringLiteral("nested");
    QTest::newRow("another root element")
        << QByteArray("<error xmlns=\"DAV:\"><valid-sync-token/></error>") << noLimit
        << QStringLiteral("root element");
    QTest::newRow("multistatus outside DAV:") << QByteArray("<multistatus xmlns=\"urn:x\"/>")
                                              << noLimit << QStringLiteral("root element");
    QTest::newRow("href on another server")
        << QByteArray("<multistatus xmlns=\"DAV:\"><response>"
                      "<href>https://evil.example.com/u/work/a.ics</href>"
                      "<status>HTTP/1.1 404 Not Found</status></response></multistatus>")
        << noLimit << QStringLiteral("another server");
    QTest::newRow("href on another port")
        << QByteArray("<multistatus xmlns=\"DAV:\"><response>"
                      "<href>https://cal.example.org:8443/u/a.ics</href>"
                      "<status>HTTP/1.1 404 Not Found</status></response></multistatus>")
        << noLimit << QStringLiteral("another server");
    QTest::newRow("principal on another server")
        << QByteArray("<multistatus xmlns=\"DAV:\"><response><href>/u/</href><propstat><prop>"
                      "<current-user-principal><href>http://cal.example.org/p/</href>"
                      "</current-user-principal></prop><status>HTTP/1.1 200 OK</status>"
                      "</propstat></response></multistatus>")
        << noLimit << QStringLiteral("another server");
    QTest::newRow("unreadable status")
        << QByteArray("<multistatus xmlns=\"DAV:\"><response><href>/a</href>"
                      "<status>fine</status></response></multistatus>")
        << noLimit << QStringLiteral("status");
    QTest::newRow("response without href")
        << QByteArray("<multistatus xmlns=\"DAV:\"><response>"
                      "<status>HTTP/1.1 404 Not Found</status></response></multistatus>")
        << noLimit << QStringLiteral("without href");
    QTest::newRow("propstat without status")
        << QByteArray("<multistatus xmlns=\"DAV:\"><response><href>/a</href><propstat><prop>"
                      "<getetag>\"1\"</getetag></prop></propstat></response></multistatus>")
        << noLimit << QStringLiteral("without status");
    QTest::newRow("content after the root element")
        << good + QByteArray("<multistatus xmlns=\"DAV:\"/>") << noLimit
        << QStringLiteral("malformed");
}

void TestDavAnswers::refusesAnswer()
{
    QFETCH(QByteArray, body);
    QFETCH(qsizetype, limit);
    QFETCH(QString, reason);

    // What the caller had stays as it was.
    DavMultistatus answer;
    answer.syncToken = "before";
    answer.responses.push_back({QStringLiteral("/kept"), 200, {}, {}});
    QString problem;
    QVERIFY(!readMultistatus(body, requestUrl, &answer, &problem, limit));
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    QCOMPARE(answer.syncToken, QByteArray("before"));
    QCOMPARE(answer.responses.size(), size_t(1));
    QCOMPARE(answer.responses[0].href, QStringLiteral("/kept"));
}

QTEST_GUILESS_MAIN(TestDavAnswers)
#include "tst_davanswers.moc"
