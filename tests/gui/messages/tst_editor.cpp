/*
 * Drives the message editor dialog through its widgets and checks what it leaves in the shared
 * table, in the message file and on screen. A test builds its own EditorFixture, fills the table
 * with add, opens the editor with openNew or openRecord, presses buttons by their object names and
 * then compares the results, so nothing carries over from one test or data row to the next.
 * Records and fields are counted from 1, and the number given to openRecord depends on the order
 * of the dates. Settings and answers for message boxes must be in place before the step that uses
 * them, because boxes are answered from the fixture while the click is still running.
 */
#include "store/ListMaintenance.h"
#include "store/MessageFile.h"
#include "store/Recurrence.h"
#include "support/EditorFixture.h"
#include "support/FileBytes.h"
#include "support/SmallDisk.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The box texts are compared whole, so rewording one in the editor means changing it here as well.
const QString NotSaved = QStringLiteral("Date invalid or no message entered. Please try again");
const QString NotADate = QStringLiteral("Not a valid date. Please try again or use the arrows.");
const QString NonNumeric = QStringLiteral("Non-numeric value entered. Please use numbers only");
// Shown at OK, when the year is stored empty but the message is still saved. NonNumeric is the one
// shown while the text of the box changes.
const QString NonNumericAtOk =
    QStringLiteral("Non-numeric value entered for year of birth calculation... Message will be "
                   "saved but calculation not enabled");

// Three records, one of them (record 2, "Dentist") on the board: 5 days ahead, 14 days warning.
void addThree(EditorFixture& f)
{
    // The dates rise, so the records stand in date order just as they are added: "Old" is 1,
    // "Dentist" 2 and "Holiday" 3. The tests that open record 2 rely on this.
    f.add(f.today().addDays(-20), QStringLiteral("Old"));
    f.add(f.today().addDays(5), QStringLiteral("Dentist"));
    f.add(f.today().addDays(60), QStringLiteral("Holiday"));
}

// The ten lines of the record titled title in a message file, byte for byte; empty when the
// file holds no such record. Bodies of one line only.
QByteArray recordBytes(const QByteArray& file, const QString& title)
{
    // Lines in the file end in CR LF. Splitting at the LF leaves the CR on each piece, which is
    // why the title line below ends in one.
    const QList<QByteArray> lines = file.split('\n');
    const QByteArray titleLine = '"' + title.toUtf8() + "\"\r";
    // The title is the second of a record's ten lines, so a match at i means the record runs from
    // i - 1 to i + 8. The loop starts at 1 and stops where i + 8 would pass the end. It looks at
    // each line in turn, so it does not depend on where the first record begins.
    for (qsizetype i = 1; i + 8 < lines.size(); ++i) {
        if (lines[i] == titleLine)
            return lines.mid(i - 1, 10).join('\n');
    }
    // Two records that are both missing would compare as equal, so a caller has to check that the
    // result is not empty before it compares.
    return {};
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the rows for the
// slot named without that ending, which then runs once a row. QFETCH finds a column by name and
// type, so the variable, the column and the _data slot have to be renamed together.
class TestEditor : public QObject {
    Q_OBJECT
private slots:
    void newMessageIsSaved();
    void titleOrBodyIsNeeded_data();
    void titleOrBodyIsNeeded();
    void editKeepsTheRecordsPlace();
    void editedRecordIsFoundAgain_data();
    void editedRecordIsFoundAgain();
    void dateJumpUnderABoxLeavesTheOthersAlone_data();
    void dateJumpUnderABoxLeavesTheOthersAlone();
    void deleteAsks_data();
    void deleteAsks();
    void waysOut_data();
    void waysOut();
    void typedDate_data();
    void typedDate();
    void rejectedDateTakesFocusBack();
    void stepButtons_data();
    void stepButtons();
    void repetitionOptions();
    void longAdvanceDaysAreKept_data();
    void longAdvanceDaysAreKept();
    void defaultRepeatOnOpening_data();
    void defaultRepeatOnOpening();
    void yearOfBirth_data();
    void yearOfBirth();
    void alarmFields_data();
    void alarmFields();
    void setAlarmRewritesTheEditor();
    void setAlarmAnswerReachesTheAlarmBox_data();
    void setAlarmAnswerReachesTheAlarmBox();
    void messagesChanged_data();
    void messagesChanged();
    void dailyRecordLosesItsWarningEvenOnCancel();
    void alarmSoundOnLoading_data();
    void alarmSoundOnLoading();
    void quotesRoundTrip();
    void fullTableRefusesANewMessage();
    void failedSaveKeepsTheMessage();
    void keyboard();
    void enteringABoxSelectsItsText_data();
    void enteringABoxSelectsItsText();
};

// Follows a new message from the values it opens with to the table and the file. It is dated
// tomorrow, between "Old" at 20 days ago and "Dentist" at 5 days ahead, so it becomes record 2 and
// the other two move up.
void TestEditor::newMessageIsSaved()
{
    EditorFixture f;
    addThree(f);
    f.openNew();
    // There is no record behind a new message yet, so there is nothing to delete.
    QVERIFY(!f.button(QStringLiteral("Delete_Button"))->isVisible());
    QCOMPARE(f.line(QStringLiteral("Text1"))->text(), f.locale.shortDate(f.today()));
    QCOMPARE(f.line(QStringLiteral("Day_Box"))->text(), f.locale.dayName(f.today()));
    QCOMPARE(f.line(QStringLiteral("Advance_Days"))->text(), QStringLiteral("14"));
    QVERIFY(f.option(QStringLiteral("Once_Option"))->isChecked());

    f.click(QStringLiteral("Command6")); // tomorrow
    f.setTitle(QStringLiteral("Call mother"));
    f.body()->setPlainText(QStringLiteral("Two lines\nof text"));
    f.click(QStringLiteral("OK"));

    QVERIFY(f.closed());
    QCOMPARE(f.editor->result(), int(QDialog::Accepted));
    QCOMPARE(f.state.MessageCount, qint16(4));
    // Sorted in among the others: after "Old", before "Dentist".
    QCOMPARE(f.titleOf(2), QStringLiteral("Call mother"));
    QCOMPARE(f.dateOf(2), f.today().addDays(1));
    // The text box separates lines with LF alone, while the table keeps them as CR LF.
    QCOMPARE(f.field(2, 3), QStringLiteral("Two lines\r\nof text"));
    QCOMPARE(f.field(2, 4), QStringLiteral("ONCE"));
    // Fields 5 and 8, the year of birth and the alarm time, stay empty because neither was set.
    QCOMPARE(f.field(2, 5), QString());
    QCOMPARE(f.field(2, 7), QStringLiteral("14"));
    QCOMPARE(f.field(2, 8), QString());
    // Tomorrow lies within the 14 days of warning, so the message belongs on the board and the
    // flag is raised.
    QVERIFY(f.state.MessagesChanged);
    QVERIFY(f.ui.boxes.isEmpty());

    // The file holds it as the table does.
    SharedState loaded;
    // The second state is given the file name and nothing else, so whatever it holds after reading
    // must have come from the file.
    loaded.MessageFile = f.state.MessageFile;
    StoreContext readBack{loaded, f.clock, f.locale, f.ui};
    QCOMPARE(readMessageFile(readBack), LoadOutcome::Loaded);
    QCOMPARE(loaded.MessageCount, qint16(4));
    QCOMPARE(loaded.Messages(2, 2).string(), QStringLiteral("Call mother"));
}

// Either a title or a body is enough to save. The columns saved and open are kept apart because
// Retry and Cancel both save nothing, yet Retry leaves the editor open and Cancel closes it.
void TestEditor::titleOrBodyIsNeeded_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QList<UserInterface::Answer>>("answers");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("open"); // the editor stays open

    using A = UserInterface::Answer;
    QTest::newRow("title only") << "Title"
                                << "" << QList<A>{} << true << false;
    QTest::newRow("body only") << ""
                               << "Body" << QList<A>{} << true << false;
    QTest::newRow("neither, retry") << ""
                                    << "" << QList<A>{A::Retry} << false << true;
    QTest::newRow("neither, cancel") << ""
                                     << "" << QList<A>{A::Cancel} << false << false;
}

// Presses OK with the row's title and body. The rows that save end at the return; the others go on
// to check the one box that was shown.
void TestEditor::titleOrBodyIsNeeded()
{
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QList<UserInterface::Answer>, answers);
    QFETCH(bool, saved);
    QFETCH(bool, open);
    EditorFixture f;
    f.ui.answers = answers;
    f.openNew();
    f.setTitle(title);
    f.body()->setPlainText(body);
    // Differs from the default of 14, so a form that was filled in afresh after the refusal would
    // show at the end of the test.
    f.line(QStringLiteral("Advance_Days"))->setText(QStringLiteral("3"));
    f.click(QStringLiteral("OK"));

    QCOMPARE(f.state.MessageCount, qint16(saved ? 1 : 0));
    // A refused message must not create the file either.
    QCOMPARE(QFile::exists(f.state.MessageFile), saved);
    QCOMPARE(f.closed(), !open);
    // Leaving through Cancel in this box makes no beep, unlike the editor's own Cancel button in
    // waysOut.
    QCOMPARE(f.sound.beeps, 0);
    if (saved) {
        QVERIFY(f.ui.boxes.isEmpty());
        QCOMPARE(f.field(1, 2), title);
        QCOMPARE(f.field(1, 3), body);
        return;
    }
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].text, NotSaved);
    QCOMPARE(f.ui.boxes[0].title, QStringLiteral("Message not saved"));
    QCOMPARE(f.ui.boxes[0].style, UserInterface::RetryCancel | UserInterface::Exclamation);
    // Retry keeps everything typed.
    QCOMPARE(f.line(QStringLiteral("Advance_Days"))->text(), QStringLiteral("3"));
}

// The date is left alone, so after the sort the edited message is still record 2 and the count is
// still 3. A save that added a record instead of replacing one would give 4.
void TestEditor::editKeepsTheRecordsPlace()
{
    EditorFixture f;
    addThree(f);
    f.state.Messages(2, 9) = QStringLiteral("keep.wav"); // no alarm, so it is cleared
    f.openRecord(2);
    QVERIFY(f.button(QStringLiteral("Delete_Button"))->isVisible());
    QCOMPARE(f.line(QStringLiteral("Message_Title"))->text(), QStringLiteral("Dentist"));
    QCOMPARE(f.body()->toPlainText(), QStringLiteral("Body of Dentist"));
    QCOMPARE(f.line(QStringLiteral("Text1"))->text(), f.locale.shortDate(f.today().addDays(5)));

    f.setTitle(QStringLiteral("Dentist at 9"));
    f.click(QStringLiteral("OK"));

    QCOMPARE(f.state.MessageCount, qint16(3));
    QCOMPARE(f.titleOf(1), QStringLiteral("Old"));
    QCOMPARE(f.titleOf(2), QStringLiteral("Dentist at 9"));
    QCOMPARE(f.titleOf(3), QStringLiteral("Holiday"));
    QCOMPARE(f.field(2, 9), QString());
    QVERIFY(readBytes(f.state.MessageFile).contains("\"Dentist at 9\""));
}

// The rows change the table under an open editor. In "gone" the message comes back as a new one
// dated 5 days ahead, which puts it between "Old" and "Holiday" again, so its titles match those
// of the alarm rows and the box is what tells them apart.
void TestEditor::editedRecordIsFoundAgain_data()
{
    QTest::addColumn<QString>("change"); // what happens to the table while the editor is open
    QTest::addColumn<QString>("expectedTitles");

    QTest::newRow("re-sorted") << "sorted"
                               << "Earlier,Old,Edited,Holiday";
    QTest::newRow("own date rolled forward") << "rolled"
                                             << "Old,Holiday,Edited";
    QTest::newRow("gone") << "gone"
                          << "Old,Edited,Holiday";
    // Its alarm rang over the editor and was dismissed or snoozed: only the alarm time changed.
    QTest::newRow("alarm dismissed") << "dismissed"
                                     << "Old,Edited,Holiday";
    QTest::newRow("alarm snoozed") << "snoozed"
                                   << "Old,Edited,Holiday";
}

// The editor was opened on record 2, but that number may mean another message by the time OK or
// Delete is pressed, so the editor has to look for its record. In the row "sorted", a save to
// number 2 would overwrite "Old" and leave "Dentist" as it was.
void TestEditor::editedRecordIsFoundAgain()
{
    QFETCH(QString, change);
    QFETCH(QString, expectedTitles);
    EditorFixture f;
    addThree(f);
    // The third record is moved to 3 days ahead so that the roll changes the order: yesterday plus
    // a week is 6 days ahead, which sorts after it.
    if (change == u"rolled") {
        // A weekly message dated yesterday; midnight rolls it forward a week and sorts it last.
        f.state.Messages(2, 1) = f.locale.shortDate(f.today().addDays(-1));
        f.state.Messages(2, 4) = QStringLiteral("WEEKLY");
        f.state.Messages(3, 1) = f.locale.shortDate(f.today().addDays(3));
    }
    // In these two rows the record keeps its place and only its alarm time differs from what the
    // editor loaded. A search that compared the alarm time as well would miss it.
    const bool alarmRang = change == u"dismissed" || change == u"snoozed";
    const QString alarmAfter = change == u"snoozed" ? QStringLiteral("10:35") : QString();
    if (alarmRang)
        f.state.Messages(2, Field::AlarmTime) = QStringLiteral("10:30");
    f.openRecord(2);
    f.ui.boxes.clear(); // the opening's word on the alarm without a sound
    f.setTitle(QStringLiteral("Edited"));

    if (change == u"sorted") {
        // At 30 days ago this sorts first, so "Old" moves to record 2 and "Dentist" to record 3.
        f.add(f.today().addDays(-30), QStringLiteral("Earlier"));
        SortMessages(f.ctx);
    } else if (change == u"rolled") {
        // The clock has to move first, because building the list for the board is what rolls dates
        // forward, and it goes by the clock's day.
        f.clock.advanceDays(1);
        BuildShownList(f.ctx);
    } else if (alarmRang) {
        f.state.Messages(2, Field::AlarmTime) = alarmAfter;
    } else {
        // DeleteMessage is handed the state alone, so the record to remove is named through
        // CurrentMessage.
        f.state.CurrentMessage = 2;
        DeleteMessage(f.state);
    }
    // The place the editor was opened on holds another message now, or the message changed.
    QVERIFY(alarmRang || f.titleOf(f.state.CurrentMessage) != u"Dentist");
    f.click(QStringLiteral("OK"));

    QStringList titles;
    for (int i = 1; i <= f.state.MessageCount; ++i)
        titles << f.titleOf(i);
    // Joining all the titles shows a lost, doubled or misplaced record in one comparison.
    QCOMPARE(titles.join(u','), expectedTitles);
    // Finding the record again is silent. The user is told only when it is gone and the edit was
    // saved as a new message.
    QCOMPARE(f.ui.boxes.size(), change == u"gone" ? 1 : 0);
    if (change == u"gone")
        QVERIFY(f.ui.boxes[0].text.contains(QStringLiteral("saved as a new message")));

    if (alarmRang) {
        // Delete finds it the same way after its alarm rang again, and removes only it.
        f.openRecord(2);
        // The alarm time changes after the editor has loaded the record, as it does when a snoozed
        // alarm rings once more.
        f.state.Messages(2, Field::AlarmTime) = QStringLiteral("10:40");
        f.ui.answers = {UserInterface::Answer::Yes};
        f.click(QStringLiteral("Delete_Button"));
        QCOMPARE(f.state.MessageCount, qint16(2));
        QCOMPARE(f.titleOf(1) + u',' + f.titleOf(2), QStringLiteral("Old,Holiday"));
    }

    // Delete finds it the same way, and removes nothing else.
    if (change == u"sorted") {
        // indexOf counts from 0 and the table from 1. "Edited" has index 2 in this row, so it is
        // opened as record 3, and the sort below moves it on to 4.
        const int edited = static_cast<int>(titles.indexOf(QStringLiteral("Edited"))) + 1;
        f.openRecord(edited);
        f.add(f.today().addDays(-40), QStringLiteral("Earliest"));
        SortMessages(f.ctx);
        f.ui.answers = {UserInterface::Answer::Yes};
        f.click(QStringLiteral("Delete_Button"));
        // The question names the message the editor was opened on, although number 3 now belongs
        // to "Old".
        QVERIFY(f.ui.boxes.last().text.contains(QStringLiteral(", Edited?")));
        titles.clear();
        for (int i = 1; i <= f.state.MessageCount; ++i)
            titles << f.titleOf(i);
        QCOMPARE(titles.join(u','), QStringLiteral("Earliest,Earlier,Old,Holiday"));
    }
}

// The two rows make the day change at different moments: under the box shown by OK, with the edit
// complete, or under the box shown while the record is still being loaded. jumpUnder holds the
// text of that box.
void TestEditor::dateJumpUnderABoxLeavesTheOthersAlone_data()
{
    QTest::addColumn<QString>("yearInFile");
    QTest::addColumn<QString>("yearTyped");
    QTest::addColumn<QString>("jumpUnder"); // the box under which the date jumps
    QTest::addColumn<QString>("yearSaved");
    QTest::addColumn<QStringList>("boxes");

    // The year is put in with setText, which is one change of the text and so brings one
    // NonNumeric, followed by the box at OK. Typing the same year key by key in yearOfBirth brings
    // two.
    QTest::newRow("year refused at OK")
        << "1961"
        << "19a1" << NonNumericAtOk << "" << QStringList{NonNumeric, NonNumericAtOk};
    // A year from the file that is no number is named while the editor opens.
    QTest::newRow("year refused on opening")
        << "19a1"
        << "1961" << NonNumeric << "1961" << QStringList{NonNumeric};
}

// While a box is up the event loop can still change the day, and the record being edited then gets
// another number halfway through loading or saving. A step that kept using the old number would
// write into a neighbour, so the neighbours are compared byte for byte.
void TestEditor::dateJumpUnderABoxLeavesTheOthersAlone()
{
    QFETCH(QString, yearInFile);
    QFETCH(QString, yearTyped);
    QFETCH(QString, jumpUnder);
    QFETCH(QString, yearSaved);
    QFETCH(QStringList, boxes);
    EditorFixture f;
    // A birthday today, which the next day rolls on to next year and sorts last, and two others
    // with every field a stray write would change: a year, an advance warning, an alarm.
    f.add(f.today(), QStringLiteral("Birthday"), QStringLiteral("YEARLY"));
    f.state.Messages(1, Field::BirthYear) = yearInFile;
    f.add(f.today().addDays(3), QStringLiteral("Dentist"), QStringLiteral("YEARLY"), qint16(9));
    f.state.Messages(2, Field::BirthYear) = QStringLiteral("1950");
    f.add(f.today().addDays(5), QStringLiteral("Holiday"), QStringLiteral("ONCE"), qint16(4));
    // The birthday gets no alarm, so an alarm time found on it at the end could only have come
    // from one of these two.
    for (int i : {2, 3}) {
        f.state.Messages(i, Field::AlarmTime) = QStringLiteral("08:15");
        f.state.Messages(i, Field::AlarmSound) = QStringLiteral("/sounds/own.wav");
    }
    // The file is written before the editor opens, to have the bytes of the two neighbours to
    // compare with later.
    QVERIFY(SaveMessages(f.ctx));
    const QByteArray before = readBytes(f.state.MessageFile);
    bool jumped = false;
    // Midnight, or a laptop woken the next day: the board rolls over and re-sorts the table.
    f.ui.whileBoxIsUp = [&] {
        // The hook is called for whichever box is up, and the last one recorded is the current
        // one. It acts once, under the box named by the row.
        if (jumped || f.ui.boxes.last().text != jumpUnder)
            return;
        // Set before the board is built, so that a box raised by that work would not make the day
        // jump again.
        jumped = true;
        f.clock.advanceDays(1);
        BuildShownList(f.ctx);
    };

    // In the row "year refused on opening" the day changes inside this call, so the fields below
    // are filled in after the record has already moved.
    f.openRecord(1);
    f.line(QStringLiteral("Year_Of_Birth"))->setText(yearTyped);
    f.setTitle(QStringLiteral("Birthday Ann"));
    f.line(QStringLiteral("Advance_Days"))->setText(QStringLiteral("5"));
    f.click(QStringLiteral("OK"));

    // Had the expected box not appeared, the day would not have changed and the checks below would
    // prove nothing.
    QVERIFY(jumped);
    QVERIFY(f.closed());
    const QByteArray after = readBytes(f.state.MessageFile);
    for (const QString& other : {QStringLiteral("Dentist"), QStringLiteral("Holiday")}) {
        // Makes sure the record was really found, since two empty results would pass the
        // comparison that follows.
        QVERIFY(!recordBytes(before, other).isEmpty());
        QCOMPARE(recordBytes(after, other), recordBytes(before, other));
    }
    // The whole list is compared, so a box saying that the record was gone would fail here.
    QCOMPARE(f.ui.boxTexts(), boxes);
    // The edit went whole into the birthday, now a year on.
    QCOMPARE(f.state.MessageCount, qint16(3));
    QCOMPARE(f.titleOf(3), QStringLiteral("Birthday Ann"));
    // The fixture's today is 15 March 2026. The others fall on 18 and 20 March 2026, so the
    // birthday rolled on to 15 March 2027 sorts last and becomes record 3.
    QCOMPARE(f.dateOf(3), QDate(2027, 3, 15));
    QCOMPARE(f.field(3, Field::BirthYear), yearSaved);
    QCOMPARE(f.field(3, Field::AdvanceDays), QStringLiteral("5"));
    QCOMPARE(f.field(3, Field::AlarmTime), QString());
}

// The third row moves the record between the question and the answer, when its number has been
// looked up but not yet used.
void TestEditor::deleteAsks_data()
{
    QTest::addColumn<UserInterface::Answer>("answer");
    QTest::addColumn<bool>("resorted"); // the clock re-sorts the table while the question is up
    QTest::newRow("yes") << UserInterface::Answer::Yes << false;
    QTest::newRow("no") << UserInterface::Answer::No << false;
    QTest::newRow("yes after a re-sort") << UserInterface::Answer::Yes << true;
}

// Yes removes the record and writes the file, No leaves both alone, and the editor closes either
// way. In the row with the re-sort "Dentist" goes from record 2 to 3 while the question is up, so
// deleting number 2 afterwards would remove "Old".
void TestEditor::deleteAsks()
{
    QFETCH(UserInterface::Answer, answer);
    QFETCH(bool, resorted);
    const bool yes = answer == UserInterface::Answer::Yes;
    EditorFixture f;
    addThree(f);
    f.ui.answers = {answer};
    // Runs once, as the question is the only box here; the size check below would notice a second.
    if (resorted)
        f.ui.whileBoxIsUp = [&f] {
            f.add(f.today().addDays(-30), QStringLiteral("Earlier"));
            SortMessages(f.ctx);
        };
    f.openRecord(2);
    // The question has to name the message as stored, not as typed. After No, this title must not
    // have reached the table either.
    f.setTitle(QStringLiteral("Changed in the dialog"));
    f.click(QStringLiteral("Delete_Button"));

    QVERIFY(f.closed());
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].text, QStringLiteral("Delete message ") +
                                     f.locale.shortDate(f.today().addDays(5)) +
                                     QStringLiteral(", Dentist?"));
    QCOMPARE(f.ui.boxes[0].title, QStringLiteral("Please confirm"));
    QCOMPARE(f.ui.boxes[0].style,
             UserInterface::YesNo | UserInterface::Question | UserInterface::DefaultButton2);
    QStringList titles;
    for (int i = 1; i <= f.state.MessageCount; ++i)
        titles << f.titleOf(i);
    const QString kept =
        yes ? QStringLiteral("Old,Holiday") : QStringLiteral("Old,Dentist,Holiday");
    QCOMPARE(titles.join(u','), resorted ? QStringLiteral("Earlier,") + kept : kept);
    // No file was saved beforehand, so its presence shows whether the deletion was written out.
    QCOMPARE(QFile::exists(f.state.MessageFile), yes);
    QCOMPARE(f.state.MessagesChanged, yes);
}

// The Cancel button and Escape beep, while closing the window does not, so the three ways out are
// not interchangeable.
void TestEditor::waysOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("beeps");
    QTest::newRow("Cancel button") << "button" << 1;
    QTest::newRow("Escape") << "escape" << 1;
    QTest::newRow("close box") << "close" << 0;
}

// Leaves the editor by each way and checks that the record, the file and the flag for the board
// are untouched and that no question is asked about the lost changes.
void TestEditor::waysOut()
{
    QFETCH(QString, way);
    QFETCH(int, beeps);
    EditorFixture f;
    addThree(f);
    f.openRecord(2);
    f.setTitle(QStringLiteral("Not to be kept"));
    // Steps the date a year ahead, so that there is a changed date to throw away as well as a
    // changed title.
    f.click(QStringLiteral("Command8"));
    if (way == u"button")
        f.click(QStringLiteral("Cancel"));
    else if (way == u"escape")
        QTest::keyClick(f.line(QStringLiteral("Message_Title")), Qt::Key_Escape);
    else
        f.editor->close();

    QVERIFY(f.closed());
    QCOMPARE(f.editor->result(), int(QDialog::Rejected));
    QCOMPARE(f.sound.beeps, beeps);
    QCOMPARE(f.titleOf(2), QStringLiteral("Dentist"));
    QCOMPARE(f.dateOf(2), f.today().addDays(5));
    QVERIFY(!QFile::exists(f.state.MessageFile));
    QVERIFY(!f.state.MessagesChanged);
    QVERIFY(f.ui.boxes.isEmpty());
}

// In a date of numbers the day comes first, so 3-4-2027 is 3 April. A day the month does not have
// is refused, not carried over into March.
void TestEditor::typedDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // invalid: refused
    QTest::newRow("month name") << "Feb 14 1999" << QDate(1999, 2, 14);
    QTest::newRow("short date") << "3-4-2027" << QDate(2027, 4, 3);
    QTest::newRow("no date") << "next tuesday" << QDate();
    QTest::newRow("31 February") << "31-2-2026" << QDate();
}

// Typing sets Handmatig and empties the day name, because the text may not be a date yet. Leaving
// the box settles it: a valid date goes to EditDate and both boxes are rewritten, while a refused
// one puts back the date that was there before.
void TestEditor::typedDate()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    EditorFixture f;
    f.openNew();
    QLineEdit* text1 = f.line(QStringLiteral("Text1"));
    QLineEdit* dayBox = f.line(QStringLiteral("Day_Box"));
    text1->selectAll();
    QTest::keyClicks(text1, typed);
    QVERIFY(f.editor->Handmatig);
    QCOMPARE(dayBox->text(), QString()); // empty while typing

    // Called directly, so this test does not depend on the window being active. The way through
    // real focus is covered by rejectedDateTakesFocusBack.
    f.editor->Text1_LostFocus();

    const QDate shown = date.isValid() ? date : f.today();
    QCOMPARE(f.state.EditDate, shown);
    QCOMPARE(text1->text(), f.locale.shortDate(shown));
    QCOMPARE(dayBox->text(), f.locale.dayName(shown));
    // A date that was accepted still counts as typed by hand. A refused one has been replaced by
    // the editor's own, so the flag is cleared.
    QCOMPARE(f.editor->Handmatig, date.isValid());
    QCOMPARE(f.ui.boxTexts(), date.isValid() ? QStringList() : QStringList{NotADate});
}

// Covers the date box with real focus changes: a refused date brings the focus back to it, and a
// date still being typed is taken over when OK is pressed by its access key.
void TestEditor::rejectedDateTakesFocusBack()
{
    EditorFixture f;
    f.openNew();
    f.editor->activateWindow();
    // Focus is given only in an active window, so without this wait focusWidget could still be
    // null.
    QVERIFY(QTest::qWaitForWindowActive(f.editor.get()));
    QLineEdit* text1 = f.line(QStringLiteral("Text1"));
    QCOMPARE(QApplication::focusWidget(), text1); // the date box has the focus at opening
    QTest::keyClicks(text1, QStringLiteral("x"));
    QTest::keyClick(text1, Qt::Key_Tab);
    QTRY_COMPARE(f.ui.boxTexts(), QStringList{NotADate});
    QCOMPARE(QApplication::focusWidget(), text1);
    QCOMPARE(text1->text(), f.locale.shortDate(f.today()));

    // A date typed and taken by OK's access key, without leaving the box, is the date saved.
    text1->selectAll();
    QTest::keyClicks(text1, QStringLiteral("Feb 14 1999"));
    f.setTitle(QStringLiteral("Typed"));
    text1->setFocus();
    // Sent to the window and not to the box, so that the key takes the path through shortcut
    // handling that finds the button.
    QTest::keyClick(f.editor->windowHandle(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(f.closed()); // an access key presses its button a moment later
    QCOMPARE(f.dateOf(1), QDate(1999, 2, 14));
}

// Steps by month and by year keep the day where they can and otherwise take the last day of the
// month: 31 March 2024 goes back to 29 February, and 29 February 2024 goes on to 28 February 2025.
// Command1, 4 and 5 go back a year, a month and a day; Command6, 7 and 8 go forward a day, a month
// and a year.
void TestEditor::stepButtons_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("to");
    QTest::newRow("<<< on 29 Feb") << QDate(2024, 2, 29) << "Command1" << QDate(2023, 2, 28);
    QTest::newRow("<< on 31 Mar") << QDate(2024, 3, 31) << "Command4" << QDate(2024, 2, 29);
    QTest::newRow("< on 1 Mar, leap") << QDate(2024, 3, 1) << "Command5" << QDate(2024, 2, 29);
    QTest::newRow("< on 1 Mar") << QDate(2026, 3, 1) << "Command5" << QDate(2026, 2, 28);
    QTest::newRow("> on 31 Dec") << QDate(2026, 12, 31) << "Command6" << QDate(2027, 1, 1);
    QTest::newRow(">> on 31 Jan") << QDate(2026, 1, 31) << "Command7" << QDate(2026, 2, 28);
    QTest::newRow(">> on 31 Jan, leap") << QDate(2028, 1, 31) << "Command7" << QDate(2028, 2, 29);
    QTest::newRow(">>> on 29 Feb") << QDate(2024, 2, 29) << "Command8" << QDate(2025, 2, 28);
}

// Opens a record dated on the row's first date and presses one button. EditDate, the date box and
// the day name have to move together.
void TestEditor::stepButtons()
{
    QFETCH(QDate, from);
    QFETCH(QString, button);
    QFETCH(QDate, to);
    EditorFixture f;
    f.add(from, QStringLiteral("Stepped"));
    f.openRecord(1);
    // As if the date had been typed, so that the check below shows the button clearing the flag.
    f.editor->Handmatig = true;
    f.click(button);

    QVERIFY(!f.editor->Handmatig);
    QCOMPARE(f.state.EditDate, to);
    QCOMPARE(f.line(QStringLiteral("Text1"))->text(), f.locale.shortDate(to));
    QCOMPARE(f.line(QStringLiteral("Day_Box"))->text(), f.locale.dayName(to));
}

// Choosing a repetition sets the days of warning again: 0 and locked for every day, the default
// for the others. The birthday controls form a chain, in which "Every Year" opens the frame and
// the tick in it opens the year box.
void TestEditor::repetitionOptions()
{
    EditorFixture f;
    // Not the usual 14, so the 7 expected below can only come from this setting. It is set before
    // opening.
    f.state.DefaultAdvanceDays = 7;
    f.openNew();
    QLineEdit* days = f.line(QStringLiteral("Advance_Days"));
    auto* frame = f.child<QGroupBox>(QStringLiteral("Birthday_Frame"));
    auto* birthday = f.child<QCheckBox>(QStringLiteral("Is_Birthday"));
    QLineEdit* year = f.line(QStringLiteral("Year_Of_Birth"));
    QVERIFY(!frame->isEnabled() && !birthday->isEnabled() && !year->isEnabled());

    f.option(QStringLiteral("Every_Day"))->click();
    QCOMPARE(days->text(), QStringLiteral("0"));
    QVERIFY(!days->isEnabled());

    f.option(QStringLiteral("Every_Week"))->click();
    QCOMPARE(days->text(), QStringLiteral("7"));
    QVERIFY(days->isEnabled());

    // A count of the user's own, to show that choosing another repetition replaces it with the
    // default.
    days->setText(QStringLiteral("5"));
    f.option(QStringLiteral("Every_Month"))->click();
    QCOMPARE(days->text(), QStringLiteral("7"));

    f.option(QStringLiteral("Every_Year"))->click();
    QVERIFY(frame->isEnabled() && birthday->isEnabled());
    QVERIFY(!birthday->isChecked() && !year->isEnabled());
    birthday->click();
    QVERIFY(year->isEnabled() && f.child<QLabel>(QStringLiteral("Label7"))->isEnabled());

    // Leaving "Every Year" clears the birthday, which takes the year box with it.
    f.option(QStringLiteral("Once_Option"))->click();
    QVERIFY(!frame->isEnabled() && !birthday->isChecked() && !year->isEnabled());
    // The year goes back to its starting value, so ticking the birthday again later does not bring
    // back an old year.
    QCOMPARE(year->text(), QStringLiteral("1900"));
}

void TestEditor::longAdvanceDaysAreKept_data()
{
    QTest::addColumn<QString>("inFile"); // field 7 of the record opened; empty: a new message
    QTest::addColumn<int>("defaultDays");
    QTest::addColumn<QString>("shown");

    // A file edited by hand or imported, a settings file edited by hand.
    QTest::newRow("three digits in the message file") << "100" << 14 << "100";
    QTest::newRow("three digits in the settings") << "" << 200 << "200";
}

// The limit of two characters holds for typing alone. A plain maxLength of 2 on the line edit
// would also shorten text set by the program, so a stored 100 would show as 10 and be saved as 10
// by an OK that was meant to change nothing.
void TestEditor::longAdvanceDaysAreKept()
{
    QFETCH(QString, inFile);
    QFETCH(int, defaultDays);
    QFETCH(QString, shown);
    EditorFixture f;
    // The setting is a quint8, so a row may hold at most 255; 300 would turn into 44.
    f.state.DefaultAdvanceDays = static_cast<quint8>(defaultDays);
    if (inFile.isEmpty()) {
        f.openNew();
        f.setTitle(QStringLiteral("New"));
    } else {
        f.add(f.today().addDays(40), QStringLiteral("Imported"), QStringLiteral("ONCE"), inFile);
        f.openRecord(1);
    }
    QLineEdit* days = f.line(QStringLiteral("Advance_Days"));
    QCOMPARE(days->text(), shown);

    // Saved as shown: the user did not touch it.
    f.click(QStringLiteral("OK"));
    QCOMPARE(f.field(1, Field::AdvanceDays), shown);
    QVERIFY(f.ui.boxes.isEmpty());

    // What is typed keeps to two characters.
    f.state.DefaultAdvanceDays = 14;
    f.openNew();
    // Fetched again, since the pointer from before belongs to the editor that was opened first.
    days = f.line(QStringLiteral("Advance_Days"));
    days->setFocus();
    days->selectAll();
    // The first two keys replace the selected 14 and the third is dropped.
    QTest::keyClicks(days, QStringLiteral("123"));
    QCOMPARE(days->text(), QStringLiteral("12"));
}

// The keyword for every day is spelt DAYLY, in the settings as in the records. A keyword that is
// not known ticks no option and leaves the days of warning at the default.
void TestEditor::defaultRepeatOnOpening_data()
{
    QTest::addColumn<QString>("defaultRepeat");
    QTest::addColumn<QString>("checked"); // empty: none
    QTest::addColumn<QString>("days");
    QTest::addColumn<bool>("daysEnabled");
    QTest::newRow("weekly") << "WEEKLY"
                            << "Every_Week"
                            << "14" << true;
    QTest::newRow("daily") << "DAYLY"
                           << "Every_Day"
                           << "0" << false;
    QTest::newRow("unknown keyword") << "FORTNIGHTLY"
                                     << ""
                                     << "14" << true;
}

// A default repetition has to act on opening just as a click on its option does, so the daily one
// also sets the warning to 0 and locks it.
void TestEditor::defaultRepeatOnOpening()
{
    QFETCH(QString, defaultRepeat);
    QFETCH(QString, checked);
    QFETCH(QString, days);
    QFETCH(bool, daysEnabled);
    EditorFixture f;
    f.state.DefaultRepeat = defaultRepeat;
    f.openNew();
    // All five options are checked in each row. An empty name in the row matches none of them, so
    // then all must be off.
    for (const char* name : {"Once_Option", "Every_Day", "Every_Week", "Every_Month", "Every_Year"})
        QCOMPARE(f.option(QString::fromLatin1(name))->isChecked(), checked == QLatin1String(name));
    QCOMPARE(f.line(QStringLiteral("Advance_Days"))->text(), days);
    QCOMPARE(f.line(QStringLiteral("Advance_Days"))->isEnabled(), daysEnabled);

    // With no option the saved message gets no keyword of its own.
    f.setTitle(QStringLiteral("Saved"));
    f.click(QStringLiteral("OK"));
    QCOMPARE(f.field(1, 4), checked.isEmpty() ? QString() : defaultRepeat);
}

// A bad year does not stop the save; it is stored empty. Without the tick the year is not stored
// either, even when it is a number.
void TestEditor::yearOfBirth_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("numeric") << "1961" << true << "1961" << QStringList{};
    // "19a" and "19a1" are each not numeric.
    QTest::newRow("with a letter")
        << "19a1" << true << "" << QStringList{NonNumeric, NonNumeric, NonNumericAtOk};
    QTest::newRow("not ticked") << "1961" << false << "" << QStringList{};
}

// The year is typed key by key, so "19a1" passes through 1, 19, 19a and 19a1. The last two each
// bring a box and OK brings the third.
void TestEditor::yearOfBirth()
{
    QFETCH(QString, year);
    QFETCH(bool, ticked);
    QFETCH(QString, saved);
    QFETCH(QStringList, boxes);
    EditorFixture f;
    f.openNew();
    f.setTitle(QStringLiteral("Birthday"));
    f.option(QStringLiteral("Every_Year"))->click();
    if (ticked)
        f.child<QCheckBox>(QStringLiteral("Is_Birthday"))->click();
    QLineEdit* box = f.line(QStringLiteral("Year_Of_Birth"));
    box->selectAll();
    QTest::keyClicks(box, year);
    f.click(QStringLiteral("OK"));

    QVERIFY(f.closed());
    QCOMPARE(f.field(1, 4), QStringLiteral("YEARLY"));
    QCOMPARE(f.field(1, 5), saved);
    // The message comes at every change that leaves the text non-numeric, and again at OK.
    QCOMPARE(f.ui.boxTexts(), boxes);
}

// Midnight is an alarm time like any other, so the text 00:00 cannot stand for "no alarm". Whether
// the box is enabled makes the difference.
void TestEditor::alarmFields_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("alarm at midnight") << true;
    QTest::newRow("no alarm") << false;
}

// Both rows leave the same text in the box and differ only in whether it is enabled. Without an
// alarm the time and the sound are both cleared.
void TestEditor::alarmFields()
{
    QFETCH(bool, enabled);
    EditorFixture f;
    f.add(f.today(), QStringLiteral("Alarm"));
    f.state.Messages(1, 8) = QStringLiteral("14:35");
    const QString sound = f.dir.filePath(QStringLiteral("ring.wav"));
    // The file has to exist, because opening a record whose sound is missing puts the default in
    // its place, and field 9 would then not come back as it was.
    writeBytes(sound, "RIFF");
    f.state.Messages(1, 9) = sound;
    f.state.Messages(1, 10) = QStringLiteral("program.exe");
    f.openRecord(1);
    QLineEdit* alarmBox = f.line(QStringLiteral("Alarm_Time_Text"));
    QVERIFY(alarmBox->isEnabled());
    QCOMPARE(alarmBox->text(), QStringLiteral("14:35"));

    // What the alarm dialog's OK on 00:00, or its Disable, leaves behind.
    f.state.EditAlarmTime = QStringLiteral("00:00");
    alarmBox->setText(f.state.EditAlarmTime);
    alarmBox->setEnabled(enabled);
    f.click(QStringLiteral("OK"));

    QCOMPARE(f.field(1, 8), enabled ? QStringLiteral("00:00") : QString());
    QCOMPARE(f.field(1, 9), enabled ? sound : QString());
    // The program name is dropped by OK in both rows, with an alarm or without.
    QCOMPARE(f.field(1, 10), QString());
}

// The record is 20 days ahead with 14 days of warning, so it starts off the board. When the alarm
// dialog closes the editor is activated again, and it then has to redraw the date and work out
// afresh whether the message is on the board.
void TestEditor::setAlarmRewritesTheEditor()
{
    EditorFixture f;
    f.add(f.today().addDays(20), QStringLiteral("Later"));
    f.openRecord(1);
    QVERIFY(!f.editor->Was_Visible);
    f.line(QStringLiteral("Advance_Days"))->setText(QStringLiteral("21"));

    bool driven = false;
    // The click on Command2 does not return until the modal dialog is closed, so the work inside
    // the dialog is queued first and runs from the dialog's own event loop.
    QTimer::singleShot(0, f.editor.get(), [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog && dialog->objectName() == u"Set_Alarm");
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Set Alarm"));
        auto* hour = dialog->findChild<QComboBox*>(QStringLiteral("Hour_List"));
        auto* minute = dialog->findChild<QComboBox*>(QStringLiteral("Minute_list"));
        hour->setEditText(QStringLiteral("7"));
        minute->setEditText(QStringLiteral("5"));
        // Changed behind the editor's back while the dialog is up: activation shows it again.
        f.state.EditDate = f.today().addDays(21);
        // Object names are reused between the two windows: Command1 is OK in the dialog but a step
        // of one year back in the editor.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        // A failing QVERIFY in the lambda returns from the lambda alone, so this flag tells the
        // test that all its steps were reached.
        driven = true;
    });
    f.click(QStringLiteral("Command2"));

    QVERIFY(driven);
    QLineEdit* alarmBox = f.line(QStringLiteral("Alarm_Time_Text"));
    // The 7 and the 5 typed into the lists come back padded to two digits each.
    QCOMPARE(alarmBox->text(), QStringLiteral("07:05"));
    QVERIFY(alarmBox->isEnabled());
    QCOMPARE(f.line(QStringLiteral("Text1"))->text(), f.locale.shortDate(f.today().addDays(21)));
    QCOMPARE(f.line(QStringLiteral("Day_Box"))->text(), f.locale.dayName(f.today().addDays(21)));
    // Activation after the dialog: 21 days ahead with 21 days of warning is on the board.
    QVERIFY(f.editor->Was_Visible);
}

// Each button gives its own pair of text and enabled state: OK the new time, Disable 00:00 in a
// disabled box, and Cancel the time that was there before.
void TestEditor::setAlarmAnswerReachesTheAlarmBox_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<bool>("boxEnabled");
    QTest::newRow("OK") << "Command1"
                        << "07:05" << true;
    QTest::newRow("Disable") << "Disable"
                             << "00:00" << false;
    QTest::newRow("Cancel") << "Command2"
                            << "14:35" << true;
}

// Types the same time into the dialog in every row, so only the button decides what reaches the
// box and, after OK in the editor, the record.
void TestEditor::setAlarmAnswerReachesTheAlarmBox()
{
    QFETCH(QString, button);
    EditorFixture f;
    f.add(f.today(), QStringLiteral("Alarm"));
    f.state.Messages(1, 8) = QStringLiteral("14:35");
    f.openRecord(1);

    bool driven = false;
    QTimer::singleShot(0, f.editor.get(), [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog && dialog->objectName() == u"Set_Alarm");
        dialog->findChild<QComboBox*>(QStringLiteral("Hour_List"))
            ->setEditText(QStringLiteral("07"));
        dialog->findChild<QComboBox*>(QStringLiteral("Minute_list"))
            ->setEditText(QStringLiteral("05"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        // True only if the button has closed the dialog by now.
        driven = !dialog->isVisible();
    });
    f.click(QStringLiteral("Command2"));

    QVERIFY(driven);
    QLineEdit* alarmBox = f.line(QStringLiteral("Alarm_Time_Text"));
    QFETCH(QString, boxText);
    QFETCH(bool, boxEnabled);
    QCOMPARE(alarmBox->text(), boxText);
    QCOMPARE(alarmBox->isEnabled(), boxEnabled);
    // Saved as the box says: an alarm only while the box is enabled.
    f.click(QStringLiteral("OK"));
    QCOMPARE(f.field(1, 8), boxEnabled ? boxText : QString());
}

// The flag asks for the board to be shown anew, so it is needed when the message was on the board
// before or is on it now. The window includes its last day: with 14 days of warning, 14 days ahead
// is inside and 15 is not. Going from 30 to 40 days ahead touches the board at neither end.
void TestEditor::messagesChanged_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("daysAhead"); // of the record when opened
    QTest::addColumn<int>("savedAhead");
    QTest::addColumn<bool>("changed");
    QTest::newRow("new, inside its window") << false << 0 << 14 << true;
    QTest::newRow("new, beyond its window") << false << 0 << 15 << false;
    QTest::newRow("on the board, moved beyond") << true << 5 << 40 << true;
    QTest::newRow("not on the board, stays beyond") << true << 30 << 40 << false;
    QTest::newRow("not on the board, moved inside") << true << 30 << 10 << true;
}

// Saves a message with its date moved and checks the flag against where the message was and where
// it ends up.
void TestEditor::messagesChanged()
{
    QFETCH(bool, existing);
    QFETCH(int, daysAhead);
    QFETCH(int, savedAhead);
    QFETCH(bool, changed);
    EditorFixture f;
    if (existing) {
        f.add(f.today().addDays(daysAhead), QStringLiteral("Moved"));
        f.openRecord(1);
    } else {
        f.openNew();
        f.setTitle(QStringLiteral("New"));
    }
    // Set in the state without going through the date box; OK saves the date held here.
    f.state.EditDate = f.today().addDays(savedAhead);
    f.click(QStringLiteral("OK"));
    QCOMPARE(f.dateOf(1), f.today().addDays(savedAhead));
    QCOMPARE(f.state.MessagesChanged, changed);
}

// Opening a daily record sets its days of warning to 0 in the table itself, not just in the box,
// so Cancel does not bring the 14 back.
void TestEditor::dailyRecordLosesItsWarningEvenOnCancel()
{
    EditorFixture f;
    f.add(f.today(), QStringLiteral("Pills"), QStringLiteral("DAYLY"), QStringLiteral("14"));
    f.openRecord(1);
    QVERIFY(f.option(QStringLiteral("Every_Day"))->isChecked());
    QCOMPARE(f.line(QStringLiteral("Advance_Days"))->text(), QStringLiteral("0"));
    QVERIFY(!f.line(QStringLiteral("Advance_Days"))->isEnabled());
    f.click(QStringLiteral("Cancel"));
    // Compared as a number, which leaves open how the zero is written.
    QCOMPARE(f.state.Messages(1, 7).leadingNumber(), 0);
}

// An empty box column means that loading has nothing to report. A missing file and an empty field
// have different texts but the same outcome, the default sound.
void TestEditor::alarmSoundOnLoading_data()
{
    QTest::addColumn<QString>("sound"); // "exists": a file that is there
    QTest::addColumn<QString>("box");
    QTest::newRow("sound exists") << "exists"
                                  << "";
    QTest::newRow("sound missing") << "/nowhere/gone.wav"
                                   << "Alarm sound specified does not exist, default used";
    QTest::newRow("no sound") << ""
                              << "No alarm sound specified";
}

// Loading a record with an alarm also sets the sound in effect in the shared state: the record's
// own if the file exists, otherwise the one already set there.
void TestEditor::alarmSoundOnLoading()
{
    QFETCH(QString, sound);
    QFETCH(QString, box);
    EditorFixture f;
    if (sound == u"exists") {
        // The path lies in the fixture's own folder and is unknown when the rows are made, so the
        // word from the row is replaced here.
        sound = f.dir.filePath(QStringLiteral("own.wav"));
        writeBytes(sound, "RIFF");
    }
    // Taken before opening, since opening may change it.
    const QString before = f.state.AlarmSoundFile;
    f.add(f.today(), QStringLiteral("Alarm"));
    f.state.Messages(1, 8) = QStringLiteral("08:15");
    f.state.Messages(1, 9) = sound;
    f.openRecord(1);

    QCOMPARE(f.state.EditAlarmTime, QStringLiteral("08:15"));
    QCOMPARE(f.ui.boxTexts(), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(f.state.AlarmSoundFile, box.isEmpty() ? sound : before);
    // What OK stores is the sound now in effect.
    f.click(QStringLiteral("OK"));
    // After OK the record no longer names the missing file, but the default that took its place.
    QCOMPARE(f.field(1, 9), f.state.AlarmSoundFile);
}

// Quotes also mark where a text ends in the file, so a title and a body that contain them must not
// be cut short when read back. Two steps of a day put the new message between the others, as
// record 2, which leaves a record after it to be checked.
void TestEditor::quotesRoundTrip()
{
    EditorFixture f;
    f.add(f.today().addDays(1), QStringLiteral("Before"));
    f.add(f.today().addDays(3), QStringLiteral("After"));
    f.openNew();
    f.click(QStringLiteral("Command6"));
    f.click(QStringLiteral("Command6"));
    const QString title = QStringLiteral("Read \"War and Peace\"");
    // Has quotes in the awkward places: right before a line break, inside a line and as the very
    // last character.
    const QString body = QStringLiteral("He said \"\nhi\" and left\"");
    f.setTitle(title);
    f.body()->setPlainText(body);
    f.click(QStringLiteral("OK"));

    SharedState loaded;
    loaded.MessageFile = f.state.MessageFile;
    StoreContext readBack{loaded, f.clock, f.locale, f.ui};
    QCOMPARE(readMessageFile(readBack), LoadOutcome::Loaded);
    QCOMPARE(loaded.MessageCount, qint16(3));
    QCOMPARE(loaded.Messages(2, 2).string(), title);
    QCOMPARE(loaded.Messages(2, 3).string(), QString(body).replace(u'\n', QStringLiteral("\r\n")));
    QCOMPARE(loaded.Messages(2, 4).string(), QStringLiteral("ONCE"));
    // A quote taken for the end of the body would shift the lines that follow, and the next record
    // would come out wrong.
    QCOMPARE(loaded.Messages(3, 2).string(), QStringLiteral("After"));
    QCOMPARE(loaded.Messages(3, 3).string(), QStringLiteral("Body of After"));
}

// With 1000 records in the table there is no room for another. The editor stays open so the typed
// text is not lost, nothing is written, and no existing record is overwritten.
void TestEditor::fullTableRefusesANewMessage()
{
    EditorFixture f;
    // The remainder keeps the dates within 300 days from today; many messages share a date, which
    // does not matter here.
    for (int i = 0; i < MaxMessages; ++i)
        f.add(f.today().addDays(i % 300), QStringLiteral("Message %1").arg(i));
    f.openNew();
    f.setTitle(QStringLiteral("One too many"));
    f.click(QStringLiteral("OK"));

    QVERIFY(!f.closed());
    QCOMPARE(f.line(QStringLiteral("Message_Title"))->text(), QStringLiteral("One too many"));
    QCOMPARE(f.state.MessageCount, qint16(MaxMessages));
    QCOMPARE(f.ui.boxes.size(), 1);
    QVERIFY(f.ui.boxes[0].text.contains(QStringLiteral("at most 1000 messages")));
    QVERIFY(!QFile::exists(f.state.MessageFile));
    for (int i = 1; i <= MaxMessages; ++i)
        QVERIFY(f.titleOf(i) != u"One too many");
}

// A save that fails must leave the old file whole and the new message in the table. A read-only
// file system is used because the test runs as root, who could write to a file in spite of its
// permissions.
void TestEditor::failedSaveKeepsTheMessage()
{
    EditorFixture f;
    const QString folder = f.dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(folder));
    SmallDisk disk(folder);
    if (!disk.isMounted())
        QSKIP("needs root to mount a small file system");
    f.state.MessageFile = folder + QStringLiteral("/Kelvaro.rmf");
    f.add(f.today().addDays(2), QStringLiteral("On disk"));
    // Puts a good file on the disk while it can still be written, to compare with after the failed
    // save.
    QVERIFY(SaveMessages(f.ctx));
    const QByteArray before = readBytes(f.state.MessageFile);
    QVERIFY(disk.makeReadOnly());

    f.openNew();
    f.setTitle(QStringLiteral("Typed while the disk is read-only"));
    f.click(QStringLiteral("OK"));

    // The user is told the file was not written, and nothing claims otherwise.
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].style, int(UserInterface::Critical));
    QVERIFY(f.ui.boxes[0].text.contains(f.state.MessageFile));
    QCOMPARE(readBytes(f.state.MessageFile), before);
    // What was typed is in the table, where the board shows it and "Save As" can keep it.
    QCOMPARE(f.state.MessageCount, qint16(2));
    // Dated today, so it sorts ahead of "On disk", which is two days away.
    QCOMPARE(f.titleOf(1), QStringLiteral("Typed while the disk is read-only"));
}

// Works the editor by keys alone. The counts of boxes and beeps belong to the fixture and run on
// through all three openings, so the one beep expected after Alt+C also shows that answering No
// made none.
void TestEditor::keyboard()
{
    EditorFixture f;
    addThree(f);
    f.openRecord(2);
    f.editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.editor.get()));
    QCOMPARE(QApplication::focusWidget(), f.line(QStringLiteral("Text1")));

    // Alt+D asks about deleting; No closes the editor.
    f.ui.answers = {UserInterface::Answer::No};
    QTest::keyClick(f.editor->windowHandle(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(f.closed()); // an access key presses its button a moment later
    QCOMPARE(f.ui.boxes.size(), 1);

    // Alt+C cancels, with the beep.
    f.openRecord(2);
    QTest::keyClick(f.editor->windowHandle(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(f.closed());
    QCOMPARE(f.sound.beeps, 1);

    // Enter on a focused button presses it; in a text box it presses nothing.
    f.openRecord(2);
    f.line(QStringLiteral("Message_Title"))->setFocus();
    // In a QDialog, Enter in a line edit normally presses the default button. Here it must not, or
    // a title would be saved before the rest was filled in.
    QTest::keyClick(f.line(QStringLiteral("Message_Title")), Qt::Key_Return);
    QVERIFY(!f.closed());
    f.button(QStringLiteral("OK"))->setFocus();
    QTest::keyClick(f.button(QStringLiteral("OK")), Qt::Key_Return);
    QVERIFY(f.closed());
    QCOMPARE(f.editor->result(), int(QDialog::Accepted));
}

// Arriving by Tab or mouse selects the whole text, ready to be replaced. A focus that merely comes
// back keeps the cursor where it was.
void TestEditor::enteringABoxSelectsItsText_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("selected");
    QTest::newRow("Tab") << Qt::TabFocusReason << true;
    QTest::newRow("mouse") << Qt::MouseFocusReason << true;
    // Back from another window (an alarm that rang over the editor): the next key must not
    // replace the whole text.
    QTest::newRow("window active again") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("menu closed") << Qt::PopupFocusReason << false;
}

// Runs the same check on the body and on the title, which are different widget classes, each with
// its own way to move the cursor and to ask for the selection.
void TestEditor::enteringABoxSelectsItsText()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, selected);
    EditorFixture f;
    addThree(f);
    f.openRecord(2);
    QLineEdit* title = f.line(QStringLiteral("Message_Title"));
    for (QWidget* box : {static_cast<QWidget*>(f.body()), static_cast<QWidget*>(title)}) {
        // Gives the box the focus and lets any selection this causes take place. Moving the cursor
        // to the end then clears it, so what is found later comes from the event sent below.
        box->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        if (auto* text = qobject_cast<QPlainTextEdit*>(box))
            text->moveCursor(QTextCursor::End);
        else
            static_cast<QLineEdit*>(box)->end(false);
        // The event is made by hand, so the reason can be chosen freely without a second window or
        // a menu.
        QFocusEvent entering(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(box, &entering);
        // Lets a selection that is made from the event loop happen before it is checked.
        QCoreApplication::processEvents();
        const bool hasSelection = qobject_cast<QPlainTextEdit*>(box)
                                      ? f.body()->textCursor().hasSelection()
                                      : title->hasSelectedText();
        QVERIFY2(hasSelection == selected, qPrintable(box->objectName()));
    }
}

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
