// Import of calendar files in the forms real calendars write: what becomes a message, what is
// skipped and said so, duplicates and the table's bound, and files that change nothing.
#include "ical/ImportMerge.h"
#include "store/MessageFile.h"
#include "store/Recurrence.h"
#include "support/FileBytes.h"
#include "support/StoreFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace kelvaro;
using kelvaro::test::StoreFixture;

namespace {

// KELVARO_FIXTURES has to be a string literal macro: the compiler joins it to "/ical/" before
// QStringLiteral sees it.
QString fixture(const QString& name)
{
    return QStringLiteral(KELVARO_FIXTURES "/ical/") + name;
}

// Stops the whole program when a fixture is absent: QVERIFY returns without a value, so it cannot
// be used in a function that returns bytes. The file is opened without QIODevice::Text, so its
// line ends reach the reader unchanged.
QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return file.readAll();
}

// Goes through readCalendar() and mergeMessages() directly, so that the tests get the summary's
// counts rather than the text made from them. "Today" is the fixture's clock, not the computer's.
// The 14 and "alarm.wav" come back in the imported messages as AdvanceDays and, where there is an
// alarm, as AlarmSound.
ImportSummary importFixture(StoreFixture& f, const QString& name)
{
    const CalendarReading reading =
        readCalendar(fixtureBytes(name), {f.today(), 14, QStringLiteral("alarm.wav")});
    return mergeMessages(f.ctx, reading);
}

// Records are numbered from 1, so 0 can stand for "not found". With equal titles the first record
// wins.
int find(const StoreFixture& f, const QString& title)
{
    for (int i = 1; i <= f.state.MessageCount; ++i) {
        if (f.titleOf(i) == title)
            return i;
    }
    return 0;
}

// Each filler has a date and a title of its own, so no two of them count as the same message.
void addFiller(StoreFixture& f, int count)
{
    for (int i = 0; i < count; ++i)
        f.add(QDate(2027, 1, 1).addDays(i), QStringLiteral("Filler %1").arg(i));
}

} // namespace

// Each test function builds its own StoreFixture, so no table or message file carries over from
// one test or row to the next. Where a test needs a second view of the same file, it points
// another fixture's MessageFile at it.
class TestCalendarImport : public QObject {
    Q_OBJECT
private slots:
    void countsOfEachFile_data();
    void countsOfEachFile();
    void eventsBecomeMessages_data();
    void eventsBecomeMessages();
    void birthdaysShowTheirAgesOnTheBoard();
    void presentMessagesAreNotAddedTwice();
    void importOntoAFileChangedOutsideKeepsBoth();
    void importStopsAtTheTablesBound();
    void summarySaysWhatWasSkippedAndWhy();
    void unusableFilesChangeNothing_data();
    void unusableFilesChangeNothing();
};

// nextDateOnly counts a part of imported, while the columns after it count what was left out. For
// "recurrences.ics" that means 6 messages, 3 of them on their next date only, with 1 ended event
// and 1 changed occurrence skipped besides.
void TestCalendarImport::countsOfEachFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("imported");
    QTest::addColumn<int>("nextDateOnly");
    QTest::addColumn<int>("toDos");
    QTest::addColumn<int>("journals");
    QTest::addColumn<int>("undated");
    QTest::addColumn<int>("ended");
    QTest::addColumn<int>("occurrencesChanged");
    QTest::newRow("all-day and timed") << "allday-and-timed.ics" << 4 << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("time zones") << "timezones.ics" << 2 << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("birthday calendar") << "birthdays.ics" << 5 << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("recurrences") << "recurrences.ics" << 6 << 3 << 0 << 0 << 0 << 1 << 1;
    QTest::newRow("to-do and journal") << "todo.ics" << 1 << 0 << 1 << 1 << 1 << 0 << 0;
}

// Duplicates and overLimit have no column: the table starts empty and these files are far below
// its bound, so both must be 0 and MessageCount must equal imported. Neighbouring records may
// share a date, so the order is checked with <=.
void TestCalendarImport::countsOfEachFile()
{
    QFETCH(QString, file);
    StoreFixture f;
    const ImportSummary s = importFixture(f, file);
    QTEST(s.imported, "imported");
    QTEST(s.nextDateOnly, "nextDateOnly");
    QTEST(s.toDos, "toDos");
    QTEST(s.journals, "journals");
    QTEST(s.undated, "undated");
    QTEST(s.ended, "ended");
    QTEST(s.occurrencesChanged, "occurrencesChanged");
    QCOMPARE(s.duplicates, 0);
    QCOMPARE(s.overLimit, 0);
    QCOMPARE(int(f.state.MessageCount), s.imported);
    // Rolled, sorted and saved.
    for (int i = 2; i <= f.state.MessageCount; ++i)
        QVERIFY(f.dateOf(i - 1) <= f.dateOf(i));
    // Nothing in this test calls SaveMessages(): the merge has to write the file itself.
    QVERIFY(QFile::exists(f.state.MessageFile));
}

void TestCalendarImport::eventsBecomeMessages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QDate>("date"); // after the roll forward, today being 15 March 2026
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("birthYear");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("body");

    // A null QString equals an empty one in QCOMPARE, so this matches a field whose text is empty.
    const QString none;
    QTest::newRow("all-day, escaped text")
        << "allday-and-timed.ics"
        << "Dentist, bring the card" << QDate(2026, 4, 20) << "ONCE" << none << none
        << "Second floor.\r\nRing twice.";
    QTest::newRow("UTC late evening")
        << "allday-and-timed.ics"
        << "Late call" << QDate(2026, 5, 2) << "ONCE" << none << none << none;
    QTest::newRow("floating time, alarm before it")
        << "allday-and-timed.ics"
        << "Team breakfast" << QDate(2026, 6, 10) << "ONCE" << none << "08:15" << none;
    // The alarm field gives a time without a day, so an alarm that rings the day before has no
    // place in it.
    QTest::newRow("alarm the day before skipped, one from the end kept")
        << "allday-and-timed.ics"
        << "Pay the rent" << QDate(2026, 7, 1) << "ONCE" << none << "09:00" << none;
    QTest::newRow("zone of the file, past midnight there")
        << "timezones.ics"
        << "Night train from Berlin" << QDate(2026, 7, 9) << "ONCE" << none << none << none;
    QTest::newRow("zone by name, alarm at a moment")
        << "timezones.ics"
        << "Call New York" << QDate(2026, 7, 11) << "ONCE" << none << "01:30" << none;
    QTest::newRow("birthday by category") << "birthdays.ics"
                                          << "Anna Berg" << QDate(2026, 6, 1) << "YEARLY"
                                          << "1961" << none << none;
    // Born on 29 February 1964. On 15 March 2026 this year's day has passed and 2027 is no leap
    // year, so the next date is 28 February 2027.
    QTest::newRow("birthday by title, 29 February")
        << "birthdays.ics" << QString::fromUtf8("Birthday of Jörg Müller") << QDate(2027, 2, 28)
        << "YEARLY"
        << "1964" << none << none;
    // Without a known year the birth year stays empty, but the event still repeats yearly.
    QTest::newRow("birthday of unknown year")
        << "birthdays.ics"
        << "Carla (year unknown)" << QDate(2026, 3, 18) << "YEARLY" << none << none << none;
    QTest::newRow("anniversary") << "birthdays.ics"
                                 << "Wedding day Bo & Eli" << QDate(2026, 9, 15) << "YEARLY"
                                 << "2001" << none << none;
    QTest::newRow("yearly, no birthday")
        << "birthdays.ics"
        << "Car tax due" << QDate(2026, 4, 1) << "YEARLY" << none << none << none;
    // The roll stops on today itself, 15 March, not on the day after. The table's keyword is spelt
    // DAYLY.
    QTest::newRow("daily") << "recurrences.ics"
                           << "Water the plants" << QDate(2026, 3, 15) << "DAYLY" << none << none
                           << none;
    QTest::newRow("weekly, timed")
        << "recurrences.ics"
        << "Choir practice" << QDate(2026, 3, 16) << "WEEKLY" << none << none << none;
    // The roll from a 31st passes through February, which has 28 days in 2026, and the shorter day
    // is kept from then on: 28 March, not 31 March.
    QTest::newRow("monthly from the 31st")
        << "recurrences.ics"
        << "Month-end report" << QDate(2026, 3, 28) << "MONTHLY" << none << none << none;
    // No repeat keyword covers two weekdays, so the event becomes a single message on its next
    // date. This row and the two after it are the 3 that countsOfEachFile() expects as
    // nextDateOnly.
    QTest::newRow("two weekdays: next one, once")
        << "recurrences.ics"
        << "Swimming" << QDate(2026, 3, 16) << "ONCE" << none << none << none;
    QTest::newRow("every other month: next one, once")
        << "recurrences.ics"
        << "Haircut" << QDate(2026, 5, 10) << "ONCE" << none << none << none;
    // A keyword cannot leave out one date either, so the event comes in once, on the first date
    // that remains.
    QTest::newRow("excluded date passed over")
        << "recurrences.ics"
        << "Piano lesson" << QDate(2026, 3, 23) << "ONCE" << none << none << none;
}

// Imports the whole file for each row and picks one message by title, so a title used in a row
// should occur once in its file.
void TestCalendarImport::eventsBecomeMessages()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    StoreFixture f;
    importFixture(f, file);
    const int i = find(f, title);
    // Must come before the field checks, since 0 is not a record number.
    QVERIFY2(i > 0, qPrintable(title));
    QTEST(f.dateOf(i), "date");
    QTEST(f.state.Messages(i, Field::Repeat).string(), "repeat");
    QTEST(f.state.Messages(i, Field::BirthYear).toText(f.locale), "birthYear");
    QTEST(f.state.Messages(i, Field::AlarmTime).toText(f.locale), "alarm");
    QTEST(f.state.Messages(i, Field::Body).toText(f.locale), "body");
    // The default sound is filled in only together with an alarm; a message without one keeps an
    // empty sound.
    const bool alarm = !f.state.Messages(i, Field::AlarmTime).isBlank();
    QCOMPARE(f.state.Messages(i, Field::AlarmSound).toText(f.locale),
             alarm ? QStringLiteral("alarm.wav") : QString());
    QCOMPARE(f.state.Messages(i, Field::AdvanceDays).leadingNumber(), 14);
}

// From 25 May to 1 June is 7 days, within the 14 days of advance notice, and 2026 - 1961 gives 65
// years. The file's other dates lie outside those 14 days, so exactly one message is shown.
void TestCalendarImport::birthdaysShowTheirAgesOnTheBoard()
{
    StoreFixture f(QLocale(QLocale::English, QLocale::UnitedKingdom), QDate(2026, 5, 25));
    importFixture(f, QStringLiteral("birthdays.ics"));
    BuildShownList(f.ctx);
    QCOMPARE(f.state.ShownCount, 1);
    QCOMPARE(f.state.Shown(1, ShownField::Title).string(), QStringLiteral("Anna Berg"));
    QCOMPARE(dayLabel(f.state.Shown.row(1), f.today(), f.locale).caption,
             QStringLiteral("Mon 01/06/2026  (7 days) - 65 yrs"));
}

void TestCalendarImport::presentMessagesAreNotAddedTwice()
{
    StoreFixture f;
    // Already there under the date its roll gives: a birthday entered by hand.
    f.add(QDate(2026, 6, 1), QStringLiteral("Anna Berg"), QStringLiteral("YEARLY"));
    // The file's event starts in 1961 while the record by hand stands on 1 June 2026. They match
    // only because date and title are compared after the roll forward. That leaves 4 of the 5
    // events to add.
    ImportSummary first = importFixture(f, QStringLiteral("birthdays.ics"));
    QCOMPARE(first.imported, 4);
    QCOMPARE(first.duplicates, 1);
    const QByteArray saved = kelvaro::test::readBytes(f.state.MessageFile);

    const ImportSummary again = importFixture(f, QStringLiteral("birthdays.ics"));
    QCOMPARE(again.imported, 0);
    QCOMPARE(again.duplicates, 5);
    QCOMPARE(f.state.MessageCount, 5);
    // An import that adds nothing must leave the saved file the same to the byte.
    QCOMPARE(kelvaro::test::readBytes(f.state.MessageFile), saved);
}

// The first fixture's table still holds one message when the file already holds two. The import
// therefore has to take in the file's newer content before it saves, or "Added elsewhere" would be
// lost.
void TestCalendarImport::importOntoAFileChangedOutsideKeepsBoth()
{
    StoreFixture f;
    f.add(QDate(2026, 4, 2), QStringLiteral("Dentist"));
    QVERIFY(SaveMessages(f.ctx));
    // Another program (a sync of another computer) adds a message to the file meanwhile.
    StoreFixture other;
    other.state.MessageFile = f.state.MessageFile;
    // Loading first makes the other table hold "Dentist" too, so its save adds to the file instead
    // of replacing what was there.
    QCOMPARE(readMessageFile(other.ctx), LoadOutcome::Loaded);
    other.add(QDate(2026, 5, 3), QStringLiteral("Added elsewhere"));
    QVERIFY(SaveMessages(other.ctx));

    const ImportSummary s = importFixture(f, QStringLiteral("birthdays.ics"));
    QCOMPARE(s.imported, 5);

    // A fresh fixture reads the result, so the checks are on the file and not on what the first
    // table has in memory.
    StoreFixture reread;
    reread.state.MessageFile = f.state.MessageFile;
    QCOMPARE(readMessageFile(reread.ctx), LoadOutcome::Loaded);
    QCOMPARE(int(reread.state.MessageCount), 2 + 5);
    QVERIFY(find(reread, QStringLiteral("Dentist")) > 0);
    QVERIFY(find(reread, QStringLiteral("Added elsewhere")) > 0);
    QVERIFY(find(reread, QStringLiteral("Anna Berg")) > 0);
    // Nothing needed keeping aside: the outside version was merged, not replaced.
    QVERIFY(!QFileInfo::exists(f.state.MessageFile + QStringLiteral(".bak")));
}

// With a bound of 1000 there are 998 fillers and room for 2 more. The file has 6 events to import,
// so 2 go in and 4 are counted in overLimit.
void TestCalendarImport::importStopsAtTheTablesBound()
{
    StoreFixture f;
    addFiller(f, MaxMessages - 2);
    const ImportSummary s = importFixture(f, QStringLiteral("recurrences.ics"));
    QCOMPARE(s.imported, 2);
    QCOMPARE(s.overLimit, 4);
    QCOMPARE(int(f.state.MessageCount), MaxMessages);
    // The expected text spells out the 1000, so a change of MaxMessages has to be made here as
    // well.
    QVERIFY(importSummaryText(s, u"recurrences.ics"_s)
                .endsWith(u"Kelvaro holds at most 1000 messages: the import stopped there, and 4 "
                          u"events were not imported."_s));

    // Saved once, whole: the file reads back with every record.
    StoreFixture reread;
    reread.state.MessageFile = f.state.MessageFile;
    QCOMPARE(readMessageFile(reread.ctx), LoadOutcome::Loaded);
    QCOMPARE(int(reread.state.MessageCount), MaxMessages);
}

void TestCalendarImport::summarySaysWhatWasSkippedAndWhy()
{
    StoreFixture f;
    // Has the date and title that the import gives this event, so it counts as a duplicate. That
    // lowers the figures from 6 imported and 3 on their next date only to 5 and 2.
    f.add(QDate(2026, 3, 16), QStringLiteral("Swimming"));
    QVERIFY(importCalendarFile(f.ctx, fixture(QStringLiteral("recurrences.ics")), readCalendar));
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].style, int(UserInterface::Information));
    QCOMPARE(f.ui.boxes[0].text,
             QStringLiteral("5 messages imported from \"recurrences.ics\".\n"
                            "2 of them repeat in a way Kelvaro cannot express: each was imported "
                            "once, on its next date.\n\n"
                            "Skipped:\n"
                            "1 already present (same date and title)\n"
                            "1 repeating event with no date left\n"
                            "1 changed single occurrence of a repeating event"));

    // The fixture collects the boxes shown; without clearing, the first summary would still be in
    // the list compared below.
    f.ui.boxes.clear();
    QVERIFY(importCalendarFile(f.ctx, fixture(QStringLiteral("todo.ics")), readCalendar));
    // Checks the singular forms, and that the sentence about repeats is left out when there is
    // nothing to report in it.
    QCOMPARE(f.ui.boxTexts(),
             QStringList{u"1 message imported from \"todo.ics\".\n\nSkipped:\n1 to-do\n1 journal "
                         u"entry\n1 event without a date"_s});
}

void TestCalendarImport::unusableFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("web page") << fixtureBytes(QStringLiteral("broken.ics"))
                              << "is not an iCalendar file that Kelvaro can read. Nothing was "
                                 "imported.";
    // One blank instead of nothing, because the test takes empty content to mean that no file is
    // written.
    QTest::newRow("empty") << QByteArray(" ") << "is not an iCalendar file that Kelvaro can read.";
    QTest::newRow("a contact card") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Berg\r\n"
                                                  "END:VCARD\r\n")
                                    << "is not an iCalendar file that Kelvaro can read.";
    // A well-formed calendar that has only a to-do gets a message of its own, not the one for
    // unreadable files.
    QTest::newRow("to-dos only") << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
                                               "BEGIN:VTODO\r\nUID:1\r\nDTSTAMP:20260301T090000Z"
                                               "\r\nSUMMARY:Shop\r\nEND:VTODO\r\nEND:VCALENDAR"
                                               "\r\n")
                                 << "holds no events. Nothing was imported.";
    // The expected text ends at the bracket, so the reason given inside it is not compared.
    QTest::newRow("missing") << QByteArray() << "cannot be read (";
}

// Saves one message first, so that there is a table and a file to lose. A refused import must
// return false, show a single box that names the path, and leave the count, the file's bytes and
// the unsaved-changes flag as they were.
void TestCalendarImport::unusableFilesChangeNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    StoreFixture f;
    f.add(QDate(2026, 4, 1), QStringLiteral("Kept"));
    QVERIFY(SaveMessages(f.ctx));
    const QByteArray before = kelvaro::test::readBytes(f.state.MessageFile);

    const QString path = f.dir.filePath(QStringLiteral("calendar.ics"));
    if (!content.isEmpty()) {
        // The QFile closes at the end of this block, which writes its buffer out before the import
        // opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QVERIFY(!importCalendarFile(f.ctx, path, readCalendar));
    QCOMPARE(f.ui.boxes.size(), 1);
    QVERIFY2(f.ui.boxes[0].text.contains(message), qPrintable(f.ui.boxes[0].text));
    QVERIFY(f.ui.boxes[0].text.contains(path));
    QCOMPARE(f.state.MessageCount, 1);
    QCOMPARE(kelvaro::test::readBytes(f.state.MessageFile), before);
    QVERIFY(!f.state.MessagesChanged);
}

// No GUI application is needed: the message boxes go to the fixture's f.ui, which records them.
QTEST_GUILESS_MAIN(TestCalendarImport)
#include "tst_calendarimport.moc"
