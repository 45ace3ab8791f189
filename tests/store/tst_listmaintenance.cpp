/*
 * Tests the operations that reorder or shrink the message table: sorting by date, deleting the
 * current record and removing outdated ones. The tests fill a StoreFixture with records whose
 * titles differ, so that the titles show afterwards which records moved or went. Removal also
 * writes the message file, so its result is read back through a second fixture and compared with
 * the table in memory. Records and fields are counted from 1, while the lists in the tests start
 * at 0.
 */
#include "store/ListMaintenance.h"
#include "store/MessageFile.h"
#include "support/StoreFixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kelvaro;
using namespace kelvaro::test;

class TestListMaintenance : public QObject {
    Q_OBJECT

private slots:
    void sortsByDateKeepingEqualDatesInOrder_data();
    void sortsByDateKeepingEqualDatesInOrder();
    void deletesARecord();
    void removesOutdatedMessages_data();
    void removesOutdatedMessages();
    void removesNothingFromAnEmptyTable();
};

void TestListMaintenance::sortsByDateKeepingEqualDatesInOrder_data()
{
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QString>("order");

    QTest::addRow("3, 1, 2 June") << QList<int>{3, 1, 2} << "a1 a2 a3";
    QTest::addRow("equal dates keep order") << QList<int>{1, 1, 0, 1} << "a1 a1 a1 a1";
    QTest::addRow("already sorted") << QList<int>{1, 2, 3} << "a1 a2 a3";
    QTest::addRow("reverse") << QList<int>{5, 4, 3, 2, 1} << "a1 a2 a3 a4 a5";
}

void TestListMaintenance::sortsByDateKeepingEqualDatesInOrder()
{
    QFETCH(QList<int>, days);
    StoreFixture f;
    // A 0 in days stands for 1 June, so 1, 1, 0, 1 gives four equal dates. The title is the index
    // in days, which tells records with equal dates apart.
    for (int i = 0; i < days.size(); ++i)
        f.add(QDate(2026, 6, days[i] == 0 ? 1 : days[i]), QString::number(i));
    // One record holds its date as a date value, the rest as text: both sort alike.
    f.state.Messages(1, 1) = f.dateOf(1);
    SortMessages(f.ctx);

    // Expected: stable order by date, computed independently of the sort under test.
    QList<int> expected(days.size());
    std::iota(expected.begin(), expected.end(), 0);
    // For days 3, 1, 2 the indexes 0, 1, 2 become 1, 2, 0. The comparison has to turn 0 into 1
    // just as the filling loop does, or the expected order would not match the stored dates.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        return (days[a] == 0 ? 1 : days[a]) < (days[b] == 0 ? 1 : days[b]);
    });
    for (int i = 0; i < days.size(); ++i)
        QCOMPARE(f.titleOf(i + 1), QString::number(expected[i]));
    for (int i = 1; i < days.size(); ++i)
        QVERIFY(f.dateOf(i) <= f.dateOf(i + 1));
    // Any busy state the sort enters has to be left again, or the depth would stay above zero.
    QCOMPARE(f.ui.busyDepth, 0);
}

void TestListMaintenance::deletesARecord()
{
    StoreFixture f;
    f.add(QDate(2026, 6, 1), QStringLiteral("one"));
    f.add(QDate(2026, 6, 2), QStringLiteral("two"));
    f.add(QDate(2026, 6, 3), QStringLiteral("three"));
    f.state.CurrentMessage = 2;
    // Deletion acts on CurrentMessage: record 3 moves up into slot 2, and the slot it leaves must
    // hold null in its first ten fields.
    DeleteMessage(f.state);
    QCOMPARE(f.state.MessageCount, qint16(2));
    QCOMPARE(f.titleOf(2), QStringLiteral("three"));
    for (int field = 1; field <= 10; ++field)
        QVERIFY(f.state.Messages(3, field).isNull());

    // The last record deleted: its slot no longer reads as a date, so scans stop there.
    f.state.CurrentMessage = 2;
    DeleteMessage(f.state);
    QCOMPARE(f.state.MessageCount, qint16(1));
    QVERIFY(!f.state.Messages(2, 1).toDate(f.locale).isValid());
}

void TestListMaintenance::removesOutdatedMessages_data()
{
    QTest::addColumn<QList<int>>("days"); // days from today of each ONCE record
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QList<bool>>("answers");   // Yes = true, for each question asked
    QTest::addColumn<QStringList>("remaining"); // titles left, in order
    QTest::addColumn<int>("questions");

    // All three dates are past, yet the one nearest to today stays. The next row shows that no
    // question is asked about it either.
    QTest::addRow("three past, no confirmation")
        << QList<int>{-3, -2, -1} << false << QList<bool>{} << QStringList{u"2"_s} << 0;
    QTest::addRow("three past, all answered No")
        << QList<int>{-3, -2, -1} << true << QList<bool>{false, false}
        << QStringList{u"0"_s, u"1"_s, u"2"_s} << 2;
    // Yes removes record 0 and No keeps record 1. Record 2 stays without a question, so two
    // answers are enough for three past dates.
    QTest::addRow("Yes then No") << QList<int>{-3, -2, -1} << true << QList<bool>{true, false}
                                 << QStringList{u"1"_s, u"2"_s} << 2;
    QTest::addRow("today is not outdated") << QList<int>{0, 0, 5} << false << QList<bool>{}
                                           << QStringList{u"0"_s, u"1"_s, u"2"_s} << 0;
    QTest::addRow("past between future ones")
        << QList<int>{-4, 3, -1, 5} << false << QList<bool>{} << QStringList{u"1"_s, u"3"_s} << 0;
}

void TestListMaintenance::removesOutdatedMessages()
{
    QFETCH(QList<int>, days);
    QFETCH(bool, confirm);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, remaining);
    QFETCH(int, questions);
    StoreFixture f;
    // Dates are set relative to the fixture's today, so -1 is the day before it and 0 is the
    // boundary case that must stay.
    for (int i = 0; i < days.size(); ++i)
        f.add(f.today().addDays(days[i]), QString::number(i));
    f.state.ConfirmRemoval = confirm;
    for (bool yes : answers)
        f.ui.answers << (yes ? UserInterface::Answer::Yes : UserInterface::Answer::No);

    RemoveOutdated(f.ctx);

    QCOMPARE(f.ui.boxes.size(), questions);
    for (const FakeUserInterface::Box& box : f.ui.boxes) {
        QVERIFY(box.text.startsWith(QStringLiteral("Removing message: ")));
        QCOMPARE(box.style, 36);
        QCOMPARE(box.title, QStringLiteral("Please confirm"));
    }
    QStringList titles;
    for (int i = 1; i <= f.state.MessageCount; ++i)
        titles << f.titleOf(i);
    QStringList sortedRemaining = remaining;
    QCOMPARE(titles.size(), remaining.size());
    // Saved once, holding exactly what is left, sorted by date.
    StoreFixture reread;
    // The second fixture has a state of its own, so the records it shows can only have come from
    // the file.
    reread.state.MessageFile = f.state.MessageFile;
    QVERIFY(readMessageFile(reread.ctx) == LoadOutcome::Loaded);
    QCOMPARE(reread.state.MessageCount, f.state.MessageCount);
    for (int i = 1; i <= f.state.MessageCount; ++i) {
        QCOMPARE(reread.titleOf(i), titles[i - 1]);
        if (i > 1)
            QVERIFY(reread.dateOf(i - 1) <= reread.dateOf(i));
    }
    // Sorting by title has to wait until here, since the loop above compares titles with the file
    // in table order. From now on it matters only which titles are left, not where they stand.
    titles.sort();
    sortedRemaining.sort();
    QCOMPARE(titles, sortedRemaining);
}

void TestListMaintenance::removesNothingFromAnEmptyTable()
{
    StoreFixture f;
    // The fixture starts without records, so the one found afterwards was put there by this call.
    RemoveOutdated(f.ctx);
    QVERIFY(f.ui.boxes.isEmpty());
    // The empty list is saved as its placeholder.
    QCOMPARE(f.state.MessageCount, qint16(1));
    QCOMPARE(f.titleOf(1), QStringLiteral("Empty"));
}

QTEST_GUILESS_MAIN(TestListMaintenance)
#include "tst_listmaintenance.moc"
