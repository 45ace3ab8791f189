// What a sync decides for each message and event, from both sides and the last sync's state.
#include "store/DateLocale.h"
#include "support/MessageRow.h"
#include "sync/SyncPlan.h"

#include <QTest>

using namespace kelvaro;
using namespace kelvaro::sync;

namespace {

using Row = MessageTable::Row;
// A fixed date stands in for the clock, so results don't depend on the day the tests run. Other
// dates are set against it: Dentist falls on 16 December, still ahead, while Choir started on 1
// December and has already passed.
const QDate Today(2026, 12, 13);

// Only date and title must be given; a message left at the defaults has no body, happens once and
// has no alarm.
Row message(QDate date, const QString& title, const QString& body = QString(),
            const QString& repeat = QStringLiteral("ONCE"), const QString& alarm = QString())
{
    return kelvaro::test::messageRow(date, title, body, repeat, alarm);
}

const Row Dentist =
    message(Today.addDays(3), QStringLiteral("Dentist"), QStringLiteral("Bring card"));
const Row Choir = message(QDate(2026, 12, 1), QStringLiteral("Choir"), QString(),
                          QStringLiteral("WEEKLY"), QStringLiteral("19:30"));

// Takes the row by value, so the shared Dentist and Choir constants stay as they are and calls can
// be nested to change several fields. Field numbers count from 1 while the row is indexed from 0,
// hence the subtraction; a field of 0 would wrap round to a huge index.
Row with(Row r, int field, const Value& value)
{
    r[static_cast<std::size_t>(field - 1)] = value;
    return r;
}

// Builds the state a finished sync would have left. Numbering follows the order of the records:
// the first gets /cal/1.ics, the etag "e1" with its quotes, and uid-1. The rows of decisions_data
// rely on this when they name an href.
SyncState stateOf(const std::vector<Row>& records)
{
    SyncState state;
    int n = 0;
    for (const Row& r : records) {
        ++n;
        state.items.push_back({QStringLiteral("/cal/%1.ics").arg(n),
                               QByteArray("\"e") + QByteArray::number(n) + '"',
                               QStringLiteral("uid-%1").arg(n), r});
    }
    return state;
}

// What the plan does, in a line: the local changes, then the writes, then how many messages were
// changed on both sides and how many events could not be read.
QString summary(const SyncPlan& plan)
{
    QStringList parts;
    // Both arrays are indexed by the enum's integer value, so their order must follow the
    // declaration of the enumerators. Reordering or inserting a kind without changing these would
    // put the wrong word in the summary, or read past the end.
    static const char* const local[] = {"append", "replace", "remove", "alarm", "outdated"};
    static const char* const remote[] = {"create", "update", "delete"};
    for (const MessageChange& change : plan.localChanges)
        parts << QString::fromLatin1(local[static_cast<int>(change.kind)]);
    // A write without an href leaves nothing after the colon, which is how a create for a brand
    // new message shows up as "create:".
    for (const RemoteWrite& write : plan.writes)
        parts << QStringLiteral("%1:%2").arg(
            QString::fromLatin1(remote[static_cast<int>(write.kind)]), write.href);
    // Zero counts are left out, so a plan that does nothing gives an empty string.
    if (!plan.bothChanged.isEmpty())
        parts << QStringLiteral("both=%1").arg(plan.bothChanged.size());
    if (plan.unreadable)
        parts << QStringLiteral("unreadable=%1").arg(plan.unreadable);
    return parts.join(u' ');
}

} // namespace

class TestSyncPlan : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with decisions() by the _data suffix and runs that slot once for each row
    // added here.
    void decisions_data();
    void decisions();
    void newMessagesGetUidsOfTheirOwn();
};

void TestSyncPlan::decisions_data()
{
    QTest::addColumn<std::vector<Row>>("synced"); // as both sides had them at the last sync
    QTest::addColumn<std::vector<Row>>("local");
    QTest::addColumn<std::vector<SyncEdit>>("edits");
    QTest::addColumn<std::vector<Row>>("remoteChanged"); // events 1.. changed (empty: unchanged)
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("expected");
    // How many pairs the plan counts as settled. In these rows a message that still has a write to
    // send is not among them.
    QTest::addColumn<int>("settled");

    const Row dentistMoved = with(Dentist, Field::Date, Today.addDays(5));
    const Row dentistRenamed = with(Dentist, Field::Title, QStringLiteral("Dentist, Dr Weiss"));
    const Row dentistBody = with(Dentist, Field::Body, QStringLiteral("Bring card and letter"));
    const Row dentistAlarm = with(Dentist, Field::AlarmTime, QStringLiteral("08:00"));
    // Two weekly steps from 1 December: 8, then 15 December, the first occurrence on or after
    // Today. It is the same series, just moved on.
    const Row choirRolled = with(Choir, Field::Date, QDate(2026, 12, 15));
    const Row choirDismissed = with(Choir, Field::AlarmTime, QString());
    const std::vector<Row> none;
    const std::vector<SyncEdit> noEdits;
    const QString e1 = QStringLiteral("/cal/1.ics");

    QTest::newRow("nothing changed") << std::vector{Dentist, Choir} << std::vector{Dentist, Choir}
                                     << noEdits << none << QStringList() << QString() << 2;
    QTest::newRow("repeating date rolled forward is no change")
        << std::vector{Choir} << std::vector{choirRolled} << noEdits << none << QStringList()
        << QString() << 1;
    QTest::newRow("body edited here")
        << std::vector{Dentist} << std::vector{dentistBody} << noEdits << none << QStringList()
        << QStringLiteral("update:") + e1 << 0;
    QTest::newRow("alarm dismissed here")
        << std::vector{Choir} << std::vector{choirDismissed} << noEdits << none << QStringList()
        << QStringLiteral("update:") + e1 << 0;
    // Date and title identify a message here, so the edit's before and after rows are what tie the
    // new title to the old event. Choir is untouched and makes up the one settled pair.
    QTest::newRow("title edited in the editor stays an edit")
        << std::vector{Dentist, Choir} << std::vector{dentistRenamed, Choir}
        << std::vector<SyncEdit>{{Dentist, dentistRenamed}} << none << QStringList()
        << QStringLiteral("update:") + e1 << 1;
    // With no recorded edit and both date and title different, nothing links Optician to the
    // dentist event. The old event is deleted and a new one created, with no href yet.
    QTest::newRow("date and title changed by hand: one event for one message")
        << std::vector{Dentist, Choir}
        << std::vector{with(dentistMoved, Field::Title, QStringLiteral("Optician")), Choir}
        << noEdits << none << QStringList()
        << QStringLiteral("delete:") + e1 + QStringLiteral(" create:") << 1;
    QTest::newRow("only the date changed by hand: still its event")
        << std::vector{Dentist} << std::vector{dentistMoved} << noEdits << none << QStringList()
        << QStringLiteral("update:") + e1 << 0;
    QTest::newRow("deleted here") << std::vector{Dentist, Choir} << std::vector{Choir} << noEdits
                                  << none << QStringList() << QStringLiteral("delete:") + e1 << 1;
    // The server's version only has to be copied here; no write is pending, so the pair is already
    // settled.
    QTest::newRow("changed on the server")
        << std::vector{Dentist} << std::vector{Dentist} << noEdits << std::vector{dentistMoved}
        << QStringList() << QStringLiteral("replace") << 1;
    QTest::newRow("deleted on the server")
        << std::vector{Dentist, Choir} << std::vector{Dentist, Choir} << noEdits << none
        << QStringList{e1} << QStringLiteral("remove") << 1;
    // The body comes from here and the alarm from the server. Each side lacks one of the two, so
    // the message is replaced locally and the event is updated as well.
    QTest::newRow("both changed, different fields: merged")
        << std::vector{Dentist} << std::vector{dentistBody} << noEdits << std::vector{dentistAlarm}
        << QStringList() << QStringLiteral("replace update:") + e1 << 0;
    // Two different bodies can't be merged, so an extra message is appended here beside the
    // update, and the message is counted in bothChanged.
    QTest::newRow("both changed the same field: both kept, user told")
        << std::vector{Dentist} << std::vector{dentistBody} << noEdits
        << std::vector{with(Dentist, Field::Body, QStringLiteral("Bring nothing"))} << QStringList()
        << QStringLiteral("append update:") + e1 + QStringLiteral(" both=1") << 0;
    QTest::newRow("both made the same change")
        << std::vector{Dentist} << std::vector{dentistBody} << noEdits << std::vector{dentistBody}
        << QStringList() << QString() << 1;
    QTest::newRow("deleted here, changed there: the change is kept")
        << std::vector{Dentist} << none << noEdits << std::vector{dentistBody} << QStringList()
        << QStringLiteral("append") << 1;
    // The event is created again under its old href, unlike the new message above, whose create
    // has none.
    QTest::newRow("changed here, deleted there: the change is kept")
        << std::vector{Dentist} << std::vector{dentistBody} << noEdits << none << QStringList{e1}
        << QStringLiteral("create:/cal/1.ics") << 0;
    // Nothing is left on either side, so there is no work and nothing to settle.
    QTest::newRow("deleted on both sides")
        << std::vector{Dentist} << none << noEdits << none << QStringList{e1} << QString() << 0;
}

void TestSyncPlan::decisions()
{
    QFETCH(std::vector<Row>, synced);
    QFETCH(std::vector<Row>, local);
    QFETCH(std::vector<SyncEdit>, edits);
    QFETCH(std::vector<Row>, remoteChanged);
    QFETCH(QStringList, removed);
    QFETCH(QString, expected);
    QFETCH(int, settled);

    const SyncState state = stateOf(synced);
    RemoteChanges remote;
    // Entry i stands for a change to synced item i, so a row must not list more changed events
    // than synced records. Href and uid are taken from the state, which makes it the same event
    // with a new etag and content.
    for (std::size_t i = 0; i < remoteChanged.size(); ++i) {
        remote.changed[state.items[i].href] =
            RemoteEvent{"\"changed\"", state.items[i].uid, remoteChanged[i]};
    }
    remote.removed = {removed.begin(), removed.end()};
    // An explicit locale keeps the date format from depending on the machine's settings.
    const DateLocale locale{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    const SyncPlan plan = planSync(local, state, edits, remote, locale, Today);
    QCOMPARE(summary(plan), expected);
    QCOMPARE(static_cast<int>(plan.settled.size()), settled);
    // A write over a changed event names the version it saw, never the stale one.
    for (const RemoteWrite& write : plan.writes) {
        // Each row with a changed event has just one synced record, so an update there can only be
        // for that event. Sending the old "e1" would name a version the server has since replaced.
        if (write.kind == RemoteWrite::Kind::Update && !remoteChanged.empty())
            QCOMPARE(write.etag, QByteArray("\"changed\""));
    }
}

void TestSyncPlan::newMessagesGetUidsOfTheirOwn()
{
    // First sync: the server has the dentist too (same date and title, its own body) and an event
    // of its own; here there are the dentist and two choirs alike in everything.
    const DateLocale locale{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    const Row party = message(Today.addDays(10), QStringLiteral("Party"));
    RemoteChanges remote;
    remote.changed[QStringLiteral("/cal/a.ics")] =
        RemoteEvent{"\"a\"", QStringLiteral("phone-a"),
                    with(Dentist, Field::Body, QStringLiteral("from the phone"))};
    remote.changed[QStringLiteral("/cal/b.ics")] =
        RemoteEvent{"\"b\"", QStringLiteral("phone-b"), party};
    // No record means the event could not be read. It must be counted in the summary, yet lead to
    // no append, delete or settled pair.
    remote.changed[QStringLiteral("/cal/c.ics")] = RemoteEvent{"\"c\"", QString(), std::nullopt};
    const SyncPlan plan = planSync({Dentist, Choir, Choir}, SyncState{}, {}, remote, locale, Today);

    // The append is the party, and the two creates are the choirs. The dentist appears in neither,
    // because it was matched with the server's event by date and title.
    QCOMPARE(summary(plan), QStringLiteral("append create: create: unreadable=1"));
    QVERIFY(sameMessage(plan.localChanges.at(0).after, party, locale, Today));
    QCOMPARE(plan.settled.size(), std::size_t(2));
    // The dentist is counted once and keeps its own version on each side.
    QCOMPARE(plan.settled.at(0).uid, QStringLiteral("phone-a"));
    QVERIFY(sameMessage(plan.settled.at(0).record, Dentist, locale, Today));
    // The choirs are equal in every field, so a uid derived from content alone would be the same
    // for both, and the server could not hold them as two events.
    QVERIFY(plan.writes.at(0).uid != plan.writes.at(1).uid);
    QVERIFY(plan.writes.at(0).uid.endsWith(QStringLiteral("@kelvaro")) ||
            plan.writes.at(0).uid.contains(u'@'));
}

// Needs no display: only a core application is created.
QTEST_GUILESS_MAIN(TestSyncPlan)
#include "tst_syncplan.moc"
