/*
 * Checks what happens when another program changes the message file while this one has its
 * contents loaded. A Program stands for one running copy; changeOutside() uses a second one to
 * alter the same file behind its back. The first copy then either saves a described change through
 * saveMessageChange, which must bring both sides together, or calls reloadMessageFile, which takes
 * over the new contents. The tests compare the titles in the file with those in memory, and count
 * boxes, notices, announcements and .bak copies, since a clean merge leaves no copy and a version
 * that cannot be merged must leave one.
 */
#include "store/ListMaintenance.h"
#include "store/MessageFile.h"
#include "store/StoreEvents.h"
#include "store/TextCodec.h"
#include "support/FileBytes.h"
#include "support/StoreFixture.h"

#include <QtTest>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

using namespace kelvaro;
using namespace kelvaro::test;

// Lets ReloadOutcome be the type of a test data column. The macro has to stand outside every
// namespace, hence the full name.
Q_DECLARE_METATYPE(kelvaro::ReloadOutcome)

namespace {

// One copy of the program with the shared message file loaded: records A to D on the 20th to
// the 23rd, saved by this copy.
struct Program : StoreFixture {
    // Given a file, the new copy points at it instead of the path its own fixture set. Nothing is
    // read until load() or readMessageFile is called.
    explicit Program(const QString& file = {})
    {
        if (!file.isEmpty())
            state.MessageFile = file;
    }

    void seed()
    {
        // The titles come from counting up from 'A', so i = 3 gives "D" on 23 March. In this date
        // order the rows are 1 to 4.
        for (int i = 0; i < 4; ++i)
            add(QDate(2026, 3, 20 + i), QString(QChar(u'A' + i)));
        QVERIFY(SaveMessages(ctx));
    }
    void load() { QCOMPARE(readMessageFile(ctx), LoadOutcome::Loaded); }

    // Rows count from 1, so 0 means that no message has the title. The change functions below do
    // not check for it and need a title that exists.
    int row(const QString& title) const
    {
        for (int i = 1; i <= state.MessageCount; ++i) {
            if (titleOf(i) == title)
                return i;
        }
        return 0;
    }

    // The user's three kinds of change, made as the editor and the message list make them.
    bool addMessage(const QString& title)
    {
        add(QDate(2026, 3, 25), title);
        // Taken before sorting, while the new message is still the last row. After SortMessages
        // the row at MessageCount may be another message.
        const MessageChange change = MessageChange::append(state.Messages.row(state.MessageCount));
        SortMessages(ctx);
        return saveMessageChange(ctx, change);
    }
    bool editMessage(const QString& title, const QString& to)
    {
        const int i = row(title);
        // The old contents must be taken before the title changes, because the change is described
        // by both: the old row finds the message in the outside version, the new one replaces it.
        const MessageTable::Row before = state.Messages.row(i);
        state.Messages(i, Field::Title) = to;
        return saveMessageChange(ctx, MessageChange::replace(before, state.Messages.row(i)));
    }
    bool deleteMessage(const QString& title)
    {
        const int i = row(title);
        // Taken while the row still exists; after DeleteMessage the same row number would name the
        // next message. DeleteMessage gets no row but works on CurrentMessage.
        const MessageChange change = MessageChange::remove(state.Messages.row(i));
        state.CurrentMessage = static_cast<qint16>(i);
        DeleteMessage(state);
        return saveMessageChange(ctx, change);
    }
};

// Reads the file with a separate Program, so the table under test is not touched. Titles are
// sorted, as the order in the file does not matter here, and a file that does not load gives a
// single title that matches no expected list.
QStringList titlesIn(const QString& path)
{
    Program reader(path);
    if (readMessageFile(reader.ctx, ReadMode::ReadOnly) != LoadOutcome::Loaded)
        return {QStringLiteral("<unreadable>")};
    QStringList titles;
    for (int i = 1; i <= reader.state.MessageCount; ++i)
        titles << reader.titleOf(i);
    titles.sort();
    return titles;
}

// Another program writes the file: in place, or as sync programs and many editors do, a new file
// renamed over the old one.
void writeOutside(const QString& path, const QByteArray& bytes, bool byRename)
{
    if (!byRename) {
        writeBytes(path, bytes);
        return;
    }
    // std::rename replaces an existing file in one step on POSIX systems, while QFile::rename
    // refuses when the target exists. The path then leads to a new file, which a check tied to the
    // old one would miss.
    const QString incoming = path + QStringLiteral(".syncthing.tmp");
    writeBytes(incoming, bytes);
    QCOMPARE(
        std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()),
        0);
}

// The outside change: a new message, another message edited, another deleted, or nothing.
void changeOutside(const QString& path, const QString& kind, const QString& target, bool byRename)
{
    // The change is made on a second table and written as plain bytes, not through SaveMessages,
    // so the copy under test learns of it from the file alone. An unknown or empty kind writes the
    // messages back unchanged.
    Program other(path);
    other.load();
    if (kind == u"append") {
        other.add(QDate(2026, 3, 24), QStringLiteral("Outside"));
    } else if (kind == u"edit") {
        other.state.Messages(other.row(target), Field::Title) = target + QStringLiteral(" theirs");
    } else if (kind == u"delete") {
        other.state.CurrentMessage = static_cast<qint16>(other.row(target));
        DeleteMessage(other.state);
    }
    writeOutside(path, encodeFileText(formatMessages(other.ctx)), byRename);
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The pattern finds numbered copies such as .bak2 as well as .bak. It looks in the program's own
// folder, not in that of a message file shared from another copy.
QStringList backups(const Program& p)
{
    return QDir(p.dir.path()).entryList({QStringLiteral("*.bak*")}, QDir::Files);
}

} // namespace

class TestOutsideChanges : public QObject {
    Q_OBJECT

private slots:
    void saveKeepsBothSides_data();
    void saveKeepsBothSides();
    void alarmChangesFollowTheRecord_data();
    void alarmChangesFollowTheRecord();
    void editedRepeatingRecordIsFoundAfterItRolled();
    void reloadTakesTheOutsideVersion();
    void onlyANewTableIsAnnounced_data();
    void onlyANewTableIsAnnounced();
    void ownSavesAndTouchesAreNoChange();
    void damagedOutsideVersionIsKeptAside_data();
    void damagedOutsideVersionIsKeptAside();
    void deletedFileIsWrittenAnewAndToldOnce();
    void undescribedSaveKeepsTheOutsideVersionAside();
    void outdatedRemovalIsRedone();
    void twoCopiesAddingInTurnLoseNothing();
};

// Each row pairs an outside change with one of the user's. The expected titles are what the file
// must hold after the save, and notes is the number of boxes that tell of a conflict.
void TestOutsideChanges::saveKeepsBothSides_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("outsideTarget");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<bool>("byRename");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("notes");

    // Titles are split at blanks, so a blank inside a title is written as an underscore, which the
    // test turns back: "A_mine" becomes "A mine".
    const auto list = [](const char* titles) {
        return QString::fromLatin1(titles).split(u' ', Qt::SkipEmptyParts);
    };
    // The user's change is one of: a new message "Mine", "A" edited to "A mine", "D" deleted.
    QTest::newRow("outside append, my new message")
        << "append"
        << ""
        << "new" << false << list("A B C D Mine Outside") << 0;
    QTest::newRow("outside append, my edit")
        << "append"
        << ""
        << "edit" << false << list("A_mine B C D Outside") << 0;
    QTest::newRow("outside append, my deletion") << "append"
                                                 << ""
                                                 << "delete" << false << list("A B C Outside") << 0;
    QTest::newRow("outside edit, my new message")
        << "edit"
        << "B"
        << "new" << false << list("A B_theirs C D Mine") << 0;
    QTest::newRow("outside edit, my edit") << "edit"
                                           << "B"
                                           << "edit" << false << list("A_mine B_theirs C D") << 0;
    QTest::newRow("outside edit, my deletion") << "edit"
                                               << "B"
                                               << "delete" << false << list("A B_theirs C") << 0;
    QTest::newRow("outside deletion, my new message") << "delete"
                                                      << "C"
                                                      << "new" << false << list("A B D Mine") << 0;
    QTest::newRow("outside deletion, my edit") << "delete"
                                               << "C"
                                               << "edit" << false << list("A_mine B D") << 0;
    QTest::newRow("outside deletion, my deletion") << "delete"
                                                   << "C"
                                                   << "delete" << false << list("A B") << 0;
    QTest::newRow("renamed over, my new message")
        << "append"
        << ""
        << "new" << true << list("A B C D Mine Outside") << 0;
    QTest::newRow("renamed over, my edit") << "edit"
                                           << "B"
                                           << "edit" << true << list("A_mine B_theirs C D") << 0;
    // Both sides changed the same message: neither version is dropped, and the user is told.
    QTest::newRow("both edited A") << "edit"
                                   << "A"
                                   << "edit" << false << list("A_mine A_theirs B C D") << 1;
    // The edit finds no message to replace. It is put in as a message of its own rather than lost,
    // and one box tells of it.
    QTest::newRow("A deleted outside, edited here") << "delete"
                                                    << "A"
                                                    << "edit" << false << list("A_mine B C D") << 1;
    // The message to delete no longer looks as it did when the user deleted it. The outside
    // version therefore stays, and one box says so.
    QTest::newRow("D edited outside, deleted here")
        << "edit"
        << "D"
        << "delete" << false << list("A B C D_theirs") << 1;
    // Both sides wanted the same result, so there is no conflict and no box.
    QTest::newRow("D deleted on both sides") << "delete"
                                             << "D"
                                             << "delete" << false << list("A B C") << 0;
}

void TestOutsideChanges::saveKeepsBothSides()
{
    QFETCH(QString, outside);
    QFETCH(QString, outsideTarget);
    QFETCH(QString, mine);
    QFETCH(bool, byRename);
    QFETCH(QStringList, expected);
    QFETCH(int, notes);
    // Undoes the spelling used in the data rows.
    expected.replaceInStrings(QStringLiteral("_"), QStringLiteral(" "));

    Program p;
    p.seed();
    // Runs after seed(), so the copy under test has saved the file and still holds A to D when the
    // file changes under it.
    changeOutside(p.state.MessageFile, outside, outsideTarget, byRename);

    bool saved = false;
    if (mine == u"new")
        saved = p.addMessage(QStringLiteral("Mine"));
    else if (mine == u"edit")
        saved = p.editMessage(QStringLiteral("A"), QStringLiteral("A mine"));
    else
        saved = p.deleteMessage(QStringLiteral("D"));
    QVERIFY(saved);

    QCOMPARE(titlesIn(p.state.MessageFile), expected);
    // The table in memory is what the file holds, sorted, and the board is rebuilt from it.
    QStringList inMemory;
    // Checks the order by comparing each message's date with that of the one before: merged
    // messages must be sorted in, not left at the end.
    for (int i = 1; i <= p.state.MessageCount; ++i) {
        inMemory << p.titleOf(i);
        if (i > 1)
            QVERIFY(p.dateOf(i - 1) <= p.dateOf(i));
    }
    QCOMPARE(sorted(inMemory), expected);
    QCOMPARE(p.ui.boardUpdates, 1);
    // The merge itself is told in one notice. Boxes are kept for conflicts, so their number comes
    // from the data row.
    QCOMPARE(p.ui.notices.size(), 1);
    QCOMPARE(p.ui.boxes.size(), notes);
    QVERIFY(p.state.UnsavedChanges.empty());
    QVERIFY(backups(p).isEmpty());

    // The file now holds what the program wrote: the next save has nothing to merge.
    QVERIFY(p.addMessage(QStringLiteral("Later")));
    QCOMPARE(p.ui.notices.size(), 1);
    QCOMPARE(titlesIn(p.state.MessageFile).size(), expected.size() + 1);
}

void TestOutsideChanges::alarmChangesFollowTheRecord_data()
{
    QTest::addColumn<bool>("firstOnly");
    QTest::addColumn<QStringList>("expected"); // alarm times of records 1 to 3 afterwards
    // Records 1 and 2 share date and title; record 3 has the title on another date.
    QTest::newRow("snooze moves the first only")
        << true << QStringList{u"12:36"_s, u"12:30"_s, u"12:30"_s};
    QTest::newRow("dismissal clears every match") << false << QStringList{u""_s, u""_s, u"12:30"_s};
}

// Replays an alarm change onto a table where other records have moved. The change carries date and
// title but no row number, so it must find its messages by these two.
void TestOutsideChanges::alarmChangesFollowTheRecord()
{
    QFETCH(bool, firstOnly);
    QFETCH(QStringList, expected);
    StoreFixture f;
    // Takes row 1, so records 1 to 3 of the data table stand in rows 2 to 4. A change that went by
    // the old row numbers would hit the wrong ones.
    f.add(QDate(2026, 3, 20), QStringLiteral("Outside first"));
    f.add(QDate(2026, 3, 15), QStringLiteral("Call"));
    f.add(QDate(2026, 3, 15), QStringLiteral("Call"));
    f.add(QDate(2026, 3, 16), QStringLiteral("Call"));
    for (int i = 2; i <= 4; ++i)
        f.state.Messages(i, Field::AlarmTime) = QStringLiteral("12:30");

    // An empty text as the new time clears the alarm. With firstOnly set, the search stops at the
    // first match, so the twin in row 3 keeps 12:30 while row 2 moves to 12:36.
    const QStringList notes = replayChanges(
        f.state, f.locale,
        {MessageChange::alarmTime(QDate(2026, 3, 15), QStringLiteral("Call"),
                                  firstOnly ? QStringLiteral("12:36") : QString(), firstOnly)});
    QVERIFY(notes.isEmpty());
    QStringList times;
    for (int i = 2; i <= 4; ++i)
        times << f.state.Messages(i, Field::AlarmTime).toText(f.locale);
    QCOMPARE(times, expected);
}

void TestOutsideChanges::editedRepeatingRecordIsFoundAfterItRolled()
{
    // The other copy saved a weekly message on the 8th; this copy rolled it to the 15th before
    // the user edited it. The edit lands on that message, not beside it.
    Program p;
    p.add(QDate(2026, 3, 8), QStringLiteral("Weekly"), QStringLiteral("WEEKLY"));
    p.add(QDate(2026, 3, 20), QStringLiteral("Other"));
    QVERIFY(SaveMessages(p.ctx));
    // Changes memory only; the file still says the 8th. The row taken as the old contents thus
    // carries the 15th, and a search by exact date would not find the message in the file.
    p.state.Messages(1, Field::Date) = p.locale.shortDate(QDate(2026, 3, 15));
    changeOutside(p.state.MessageFile, QStringLiteral("append"), {}, false);

    QVERIFY(p.editMessage(QStringLiteral("Weekly"), QStringLiteral("Weekly team")));
    // Three titles, not four: had the edit missed its message, the old "Weekly" would still stand
    // beside "Weekly team".
    QCOMPARE(titlesIn(p.state.MessageFile),
             (QStringList{u"Other"_s, u"Outside"_s, u"Weekly team"_s}));
    QVERIFY(p.ui.boxes.isEmpty());
}

void TestOutsideChanges::reloadTakesTheOutsideVersion()
{
    Program p;
    p.seed();
    // The program's own save is already known to it, so the first reload finds nothing new.
    QCOMPARE(reloadMessageFile(p.ctx), ReloadOutcome::Unchanged);
    changeOutside(p.state.MessageFile, QStringLiteral("edit"), QStringLiteral("B"), true);

    QCOMPARE(reloadMessageFile(p.ctx), ReloadOutcome::Reloaded);
    QCOMPARE(p.titleOf(2), QStringLiteral("B theirs"));
    // Read as opening a file reads: dates as short-date text.
    QVERIFY(p.state.Messages(2, Field::Date).isString());
    // Taking over the outside version also makes it the known one, so asking again must not reload
    // it.
    QCOMPARE(reloadMessageFile(p.ctx), ReloadOutcome::Unchanged);
    QVERIFY(p.ui.boxes.isEmpty());
}

void TestOutsideChanges::onlyANewTableIsAnnounced_data()
{
    QTest::addColumn<QString>("outside");  // what another program did to the file
    QTest::addColumn<bool>("mineUnsaved"); // the table holds a change a failed save left
    QTest::addColumn<ReloadOutcome>("outcome");
    QTest::addColumn<int>("announced");

    QTest::newRow("nothing") << "" << false << ReloadOutcome::Unchanged << 0;
    QTest::newRow("a message added") << "append" << false << ReloadOutcome::Reloaded << 1;
    QTest::newRow("added, mine made again on it")
        << "append" << true << ReloadOutcome::Reloaded << 1;
    QTest::newRow("deleted") << "remove file" << false << ReloadOutcome::Missing << 0;
    QTest::newRow("damaged") << "damage" << false << ReloadOutcome::Kept << 0;
}

// messagesChanged must be sent once when the table was filled anew, and not at all when the file
// is unchanged, missing or damaged, because the table then stays as it was.
void TestOutsideChanges::onlyANewTableIsAnnounced()
{
    QFETCH(QString, outside);
    QFETCH(bool, mineUnsaved);
    QFETCH(ReloadOutcome, outcome);
    QFETCH(int, announced);
    Program p;
    p.seed();
    // Builds the state after a failed save: the edit is in the table and its description waits in
    // UnsavedChanges. The reload must make it again on the new contents, or it would be lost.
    if (mineUnsaved) {
        const int a = p.row(QStringLiteral("A"));
        const MessageTable::Row before = p.state.Messages.row(a);
        p.state.Messages(a, Field::Title) = QStringLiteral("A mine");
        p.state.UnsavedChanges.push_back(MessageChange::replace(before, p.state.Messages.row(a)));
    }
    if (outside == u"append")
        changeOutside(p.state.MessageFile, outside, {}, true);
    else if (outside == u"remove file")
        QVERIFY(QFile::remove(p.state.MessageFile));
    else if (outside == u"damage")
        writeBytes(p.state.MessageFile, "#2026-03-20#\r\n\"A\r\n");
    // Created after seed() and the outside change, so it counts only signals sent by the reload.
    QSignalSpy messages(&p.events, &StoreEvents::messagesChanged);
    // The table as a window following the announcement finds it.
    QStringList titlesSeen;
    connect(&p.events, &StoreEvents::messagesChanged, this, [&p, &titlesSeen] {
        // Reads the table while the signal is being delivered. If it were sent before the unsaved
        // change is made again, this would see "A" instead of "A mine".
        for (int i = 1; i <= p.state.MessageCount; ++i)
            titlesSeen << p.titleOf(i);
        titlesSeen.sort();
    });

    QCOMPARE(reloadMessageFile(p.ctx), outcome);

    QCOMPARE(messages.size(), announced);
    if (announced > 0) {
        QStringList expected{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"Outside"_s};
        if (mineUnsaved)
            expected[0] = QStringLiteral("A mine");
        QCOMPARE(titlesSeen, expected);
    }
}

// What counts is the contents: after the program's own save, or when the file is replaced by one
// with the same bytes, a reload reports no change and the next save merges nothing and shows no
// notice.
void TestOutsideChanges::ownSavesAndTouchesAreNoChange()
{
    Program p;
    p.seed();
    QVERIFY(p.addMessage(QStringLiteral("Mine")));
    QCOMPARE(reloadMessageFile(p.ctx), ReloadOutcome::Unchanged);

    // Written again with the same bytes and a later time, as a sync program may do.
    const QByteArray bytes = readBytes(p.state.MessageFile);
    writeOutside(p.state.MessageFile, bytes, true);
    QFile(p.state.MessageFile)
        .setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    QCOMPARE(reloadMessageFile(p.ctx), ReloadOutcome::Unchanged);
    QVERIFY(p.addMessage(QStringLiteral("Mine too")));
    QVERIFY(p.ui.notices.isEmpty());
    QVERIFY(p.ui.boxes.isEmpty());
    QVERIFY(backups(p).isEmpty());
}

void TestOutsideChanges::damagedOutsideVersionIsKeptAside_data()
{
    QTest::addColumn<bool>("atSave"); // found by a save, or by the watch's reload
    QTest::newRow("found by a save") << true;
    QTest::newRow("found by a reload") << false;
}

// Whichever way the damage is found, the result must be the same: one box, one copy of the damaged
// bytes, and a file that holds the table in memory with the new message.
void TestOutsideChanges::damagedOutsideVersionIsKeptAside()
{
    QFETCH(bool, atSave);
    Program p;
    p.seed();
    const QByteArray damaged = "#2026-03-20#\r\n\"A\r\n"; // cut short inside a title
    writeBytes(p.state.MessageFile, damaged);

    if (atSave) {
        QVERIFY(p.addMessage(QStringLiteral("Mine")));
    } else {
        QCOMPARE(reloadMessageFile(p.ctx), ReloadOutcome::Kept);
        // The table is not replaced by what could be read of the damaged file, so all four
        // messages stay.
        QCOMPARE(p.state.MessageCount, qint16(4));
        // Told once: the same damaged version found again is no news.
        QCOMPARE(reloadMessageFile(p.ctx), ReloadOutcome::Unchanged);
        // This save finds the version the reload has already kept aside. It must replace it
        // without a second box, which the count below checks for both rows.
        QVERIFY(p.addMessage(QStringLiteral("Mine")));
    }
    QCOMPARE(p.ui.boxes.size(), 1);
    QVERIFY(p.ui.boxes[0].text.contains(QStringLiteral("was kept as")));
    QCOMPARE(readBytes(p.state.MessageFile + QStringLiteral(".bak")), damaged);
    QCOMPARE(titlesIn(p.state.MessageFile),
             (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"Mine"_s}));
}

void TestOutsideChanges::deletedFileIsWrittenAnewAndToldOnce()
{
    Program p;
    p.seed();
    QVERIFY(QFile::remove(p.state.MessageFile));
    QCOMPARE(reloadMessageFile(p.ctx), ReloadOutcome::Missing);
    // Unlike opening a missing file, which empties the list, a reload keeps the messages in
    // memory. They are the source for writing the file again.
    QCOMPARE(p.state.MessageCount, qint16(4));

    QVERIFY(p.addMessage(QStringLiteral("Mine")));
    QCOMPARE(titlesIn(p.state.MessageFile),
             (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"Mine"_s}));
    QCOMPARE(p.ui.notices.size(), 1);
    QVERIFY(p.ui.notices[0].contains(QStringLiteral("written anew")));
    // The file exists again after the first save, so the second one has nothing to tell and the
    // count stays at one.
    QVERIFY(p.addMessage(QStringLiteral("Mine too")));
    QCOMPARE(p.ui.notices.size(), 1);
}

void TestOutsideChanges::undescribedSaveKeepsTheOutsideVersionAside()
{
    // A save of the table as it stands, with no change described, cannot be merged: the other
    // version is kept whole beside the file before the table is written.
    Program p;
    p.seed();
    changeOutside(p.state.MessageFile, QStringLiteral("append"), {}, false);
    const QByteArray outside = readBytes(p.state.MessageFile);
    // SaveMessages gets no description of a change, so nothing could be replayed onto the outside
    // version. The table wins, and the message "Outside" survives only in the copy that the box
    // names.
    QVERIFY(SaveMessages(p.ctx));

    QCOMPARE(readBytes(p.state.MessageFile + QStringLiteral(".bak")), outside);
    QCOMPARE(titlesIn(p.state.MessageFile), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    QCOMPARE(p.ui.boxes.size(), 1);
    QVERIFY(p.ui.boxes[0].text.contains(p.state.MessageFile + QStringLiteral(".bak")));
}

// Removing outdated messages must be repeated on the outside version, where "Past" still stands.
// The dates need the fixture's today to fall after 1 March and no later than 20 March 2026.
void TestOutsideChanges::outdatedRemovalIsRedone()
{
    Program p;
    p.add(QDate(2026, 3, 1), QStringLiteral("Past"));
    p.add(QDate(2026, 3, 20), QStringLiteral("Future"));
    QVERIFY(SaveMessages(p.ctx));
    changeOutside(p.state.MessageFile, QStringLiteral("append"), {}, true);

    // Turns off the question before the removal, so that the call runs through without an answer.
    p.state.ConfirmRemoval = false;
    RemoveOutdated(p.ctx);
    QCOMPARE(titlesIn(p.state.MessageFile), (QStringList{u"Future"_s, u"Outside"_s}));
    QVERIFY(backups(p).isEmpty());
}

void TestOutsideChanges::twoCopiesAddingInTurnLoseNothing()
{
    // Two program folders pointing at one message file in a shared folder, each copy adding a
    // message in turn without having read what the other wrote.
    Program first;
    first.seed();
    Program second(first.state.MessageFile);
    // Both copies start with A to D in memory. From here on neither reads the file on its own;
    // what the other wrote reaches it only through the merge in each save.
    second.load();

    QStringList expected{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    for (int round = 1; round <= 10; ++round) {
        // Pads the number to two digits, giving "First 01" to "First 10".
        const QString a = QStringLiteral("First %1").arg(round, 2, 10, QChar(u'0'));
        const QString b = QStringLiteral("Second %1").arg(round, 2, 10, QChar(u'0'));
        QVERIFY(first.addMessage(a));
        QVERIFY(second.addMessage(b));
        expected << a << b;
    }
    expected.sort();
    QCOMPARE(titlesIn(first.state.MessageFile), expected);
    // Four messages and two from each of ten rounds make 24. Only the second copy can hold them
    // all, because it saved last; the first has not yet seen "Second 10".
    QCOMPARE(second.state.MessageCount, qint16(expected.size()));
    // The shared file lies in the first copy's folder, so that is where copies would appear. None
    // may, since each save was merged.
    QVERIFY(backups(first).isEmpty());
    QVERIFY(first.ui.boxes.isEmpty() && second.ui.boxes.isEmpty());
}

QTEST_GUILESS_MAIN(TestOutsideChanges)
#include "tst_outsidechanges.moc"
