/*
 * Drives the message list window with key and mouse events and checks its lines, its title label,
 * the shared state and the message file. The tests add records to a ListFixture, call open() and
 * look the widgets up by object name; ownBoxDoesNotRebuild alone makes its list itself. Editor
 * openings end in the fixture's hook, which counts them and notes the title, and the new-message
 * command only raises a counter. Lines are compared with the table because the two can drift
 * apart: a record added after open() is listed only once the list is activated again. Lines count
 * from 0, table rows from 1.
 */
#include "gui/messages/Editor.h"
#include "gui/messages/Select_Message.h"
#include "store/MessageFile.h"
#include "store/Recurrence.h"
#include "support/FakeSound.h"
#include "support/FakeWindowOpening.h"
#include "support/FileBytes.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// A message list over a fresh state, its editor filled but not waited on, and the new-message
// command counted.
struct ListFixture : StoreFixture {
    explicit ListFixture(const QLocale& locale = QLocale(QLocale::Dutch, QLocale::Netherlands))
        : StoreFixture(locale)
    {
    }

    Select_Message& open()
    {
        // Set before the list exists, so that no opening goes uncounted. This lambda and the two
        // given to the list capture the fixture itself, which therefore has to stay in place as
        // long as the list lives.
        windows.editor = [this](Editor& editor) {
            ++editorsShown;
            // Read before onEditor runs, so titleShown keeps the title the editor opened with even
            // if the test then changes or closes it.
            titleShown = editor.findChild<QLineEdit*>(QStringLiteral("Message_Title"))->text();
            if (onEditor)
                onEditor(editor);
        };
        // The list's editor opens as the main window's windows open it.
        list = new Select_Message(
            ctx, sound, [this](Editor& editor) { windows.showEditor(editor); },
            [this] { ++newMessages; });
        list->show();
        return *list;
    }
    // Runs before the members are destroyed, so the list goes while the sound, the windows and the
    // counters it was given still exist. If the list has already been destroyed the pointer is
    // null, and deleting null does nothing.
    ~ListFixture() { delete list; }

    QListWidget* lines() { return list->findChild<QListWidget*>(QStringLiteral("Date_List")); }
    QStringList texts()
    {
        QStringList all;
        for (int i = 0; i < lines()->count(); ++i)
            all << lines()->item(i)->text();
        return all;
    }
    QString selectedTitle()
    {
        return list->findChild<QLabel*>(QStringLiteral("Selected_Title"))->text();
    }
    QPushButton* button(const char* name)
    {
        return list->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Takes a line number from 0. In a freshly built list select(1) picks the record in table row
    // 2.
    void select(int line) { lines()->setCurrentRow(line); }

    FakeSound sound;
    FakeWindowOpening windows;
    // Becomes null by itself when the window is destroyed, which is how newAndExit sees that
    // Escape ended the list.
    QPointer<Select_Message> list;
    int newMessages = 0;
    int editorsShown = 0;
    QString titleShown;
    // Left empty by most tests; the opening is then only counted and its title noted. A test that
    // sets it acts as the user inside the editor.
    std::function<void(Editor&)> onEditor;
};

} // namespace

// Qt Test runs the slots in the order they are declared, and one with a _data partner once for
// each row. Each run makes its own fixture, so no test depends on what an earlier one left behind.
class TestSelectMessage : public QObject {
    Q_OBJECT
private slots:
    void linesHoldDateTabAndTitle_data();
    void linesHoldDateTabAndTitle();
    void fullTableListsEveryRecord();
    void selectingShowsTheTitle();
    void nothingSelected_data();
    void nothingSelected();
    void editOpensTheSelectedRecord_data();
    void editOpensTheSelectedRecord();
    void editedDateMovesTheLine();
    void deleteAsksThenRemovesTheLine_data();
    void deleteAsksThenRemovesTheLine();
    void deletingTheOnlyMessage();
    void reactivationRebuildsAndClearsTheSelection();
    void ownBoxDoesNotRebuild();
    void resortedTableNeverHitsAnotherRecord_data();
    void resortedTableNeverHitsAnotherRecord();
    void newAndExit();
    void focusFollowsMouseOnlyWhileActive();
};

void TestSelectMessage::linesHoldDateTabAndTitle_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    // Dates of 8 characters or more are followed by the tab alone.
    QTest::newRow("English, 9 characters")
        << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("3/15/2026\tTitle");
    // Ten characters, so no blanks come before the tab here either. The padded case is in
    // fullTableListsEveryRecord.
    QTest::newRow("Dutch") << QLocale(QLocale::Dutch, QLocale::Netherlands)
                           << QStringLiteral("15-03-2026\tTitle");
}

void TestSelectMessage::linesHoldDateTabAndTitle()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    ListFixture f(locale);
    f.add(QDate(2026, 3, 15), QStringLiteral("Title"));
    // A date held as a date value is listed like one held as text; an empty title is allowed.
    f.add(QDate(2026, 3, 16), QString());
    f.state.Messages(2, Field::Date) = QDate(2026, 3, 16);
    f.open();

    QCOMPARE(f.texts().size(), 2);
    QCOMPARE(f.texts().first(), line);
    // With an empty title the tab is the last character of the line; it is not trimmed away.
    QCOMPARE(f.texts().last(), f.locale.shortDate(QDate(2026, 3, 16)) + u'\t');
    // Three dots are what the label shows while no line is chosen, and several tests below use
    // them as the sign of a cleared selection.
    QCOMPARE(f.selectedTitle(), QStringLiteral("..."));
    QCOMPARE(f.list->windowTitle(), QStringLiteral("Message list"));
    // Asks the window which of its children holds the focus inside it, so the check does not need
    // the window to be active.
    QCOMPARE(f.list->focusWidget(), f.lines());
}

void TestSelectMessage::fullTableListsEveryRecord()
{
    ListFixture f(QLocale(QLocale::C));
    // Each date is a day later than the one before, so the order of adding and the order by date
    // agree: M1 is the first line and the last title the last line.
    for (int i = 0; i < MessageTable::rows; ++i)
        f.add(QDate(2026, 1, 1).addDays(i), QStringLiteral("M%1").arg(i + 1));
    // A date text shorter than 8 characters gets blanks up to 8 before the tab; longer ones are
    // never cut.
    f.state.Messages(1, Field::Date) = QStringLiteral("1-1-26");
    f.open();

    // The last row has no empty one after it: the walk stops at the count.
    QCOMPARE(f.lines()->count(), MessageTable::rows);
    // "1-1-26" has 6 characters, so 2 blanks fill it up to 8 before the tab.
    QCOMPARE(f.texts().first(), QStringLiteral("1-1-26  \tM1"));
    // The title ends in the row number, so this also ties MessageTable::rows to 1000; changing the
    // table size means changing this text.
    QVERIFY(f.texts().last().endsWith(QStringLiteral("\tM1000")));
}

void TestSelectMessage::selectingShowsTheTitle()
{
    ListFixture f;
    f.add(f.today(), QStringLiteral("First"));
    f.add(f.today().addDays(1), QStringLiteral("Second"));
    f.open();

    f.lines()->setFocus();
    QTest::keyClick(f.lines(), Qt::Key_Down); // the first arrow key takes the first line
    QCOMPARE(f.state.CurrentMessage, qint16(1));
    QCOMPARE(f.selectedTitle(), QStringLiteral("First"));
    QTest::keyClick(f.lines(), Qt::Key_Down);
    QCOMPARE(f.state.CurrentMessage, qint16(2));
    QCOMPARE(f.selectedTitle(), QStringLiteral("Second"));
}

void TestSelectMessage::nothingSelected_data()
{
    QTest::addColumn<QString>("button");
    // Serves both as the number of records to add and as the count that must be left afterwards.
    QTest::addColumn<int>("messages");
    QTest::newRow("Edit, empty table") << "Edit" << 0;
    QTest::newRow("Delete, empty table") << "Delete" << 0;
    QTest::newRow("Edit, no line chosen") << "Edit" << 2;
    QTest::newRow("Delete, no line chosen") << "Delete" << 2;
}

void TestSelectMessage::nothingSelected()
{
    QFETCH(QString, button);
    QFETCH(int, messages);
    ListFixture f;
    for (int i = 0; i < messages; ++i)
        f.add(f.today().addDays(i), QStringLiteral("M%1").arg(i));
    f.open();
    QCOMPARE(f.lines()->count(), messages);

    QTest::mouseClick(f.button(qPrintable(button)), Qt::LeftButton);

    QCOMPARE(f.ui.boxTexts(), QStringList{QStringLiteral("No message selected")});
    QCOMPARE(f.ui.boxes.first().title, QString()); // the application title
    QCOMPARE(f.editorsShown, 0);
    QCOMPARE(f.state.MessageCount, messages);
    // The setup never saves, so a file found here would mean that the refused command had written
    // the table.
    QVERIFY(!QFile::exists(f.state.MessageFile));
}

void TestSelectMessage::editOpensTheSelectedRecord_data()
{
    QTest::addColumn<int>("how"); // 0 the button, 1 a double-click, 2 Enter, 3 Alt+E
    QTest::newRow("Edit button") << 0;
    QTest::newRow("double-click") << 1;
    QTest::newRow("Enter in the list") << 2;
    QTest::newRow("Alt+E") << 3;
}

void TestSelectMessage::editOpensTheSelectedRecord()
{
    QFETCH(int, how);
    ListFixture f;
    f.add(f.today(), QStringLiteral("First"));
    f.add(f.today().addDays(1), QStringLiteral("Second"));
    f.add(f.today().addDays(2), QStringLiteral("Third"));
    f.open();
    f.list->activateWindow();
    // Alt+E works as a shortcut, and Qt delivers shortcuts only in the active window, so the test
    // has to wait for the activation before sending keys.
    QVERIFY(QTest::qWaitForWindowActive(f.list));
    f.select(1);
    // Set to true on purpose: the last check then proves that opening a record for editing resets
    // it.
    f.state.NewMessage = true;

    QListWidget* lines = f.lines();
    switch (how) {
    case 0:
        QTest::mouseClick(f.button("Edit"), Qt::LeftButton);
        break;
    case 1:
        // A double click: the first click, then the second.
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                          lines->visualItemRect(lines->item(1)).center());
        QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {},
                           lines->visualItemRect(lines->item(1)).center());
        break;
    case 2:
        QTest::keyClick(lines, Qt::Key_Return);
        break;
    default:
        QTest::keyClick(f.list, Qt::Key_E, Qt::AltModifier);
        break;
    }

    QTRY_COMPARE(f.editorsShown, 1); // an access key presses its button a moment later
    QCOMPARE(f.ui.boxTexts(), QStringList());
    QCOMPARE(f.titleShown, QStringLiteral("Second"));
    QCOMPARE(f.state.CurrentMessage, qint16(2));
    QVERIFY(!f.state.NewMessage);
}

void TestSelectMessage::editedDateMovesTheLine()
{
    ListFixture f;
    f.state.OptionsFile = f.dir.filePath(QStringLiteral("Kelvaro.dat"));
    f.add(f.today(), QStringLiteral("First"));
    f.add(f.today().addDays(1), QStringLiteral("Second"));
    f.add(f.today().addDays(2), QStringLiteral("Third"));
    f.open();
    f.select(0);
    // Runs while the click on Edit below is still being handled. "First" moves from today to a
    // year ahead, behind the records one and two days ahead, so the order becomes Second, Third,
    // First.
    f.onEditor = [](Editor& editor) {
        editor.Command8_Click(); // a year ahead
        editor.OK_Click();
    };

    QTest::mouseClick(f.button("Edit"), Qt::LeftButton);

    QCOMPARE(f.texts().size(), 3);
    QVERIFY(f.texts().last().endsWith(QStringLiteral("\tFirst")));
    QVERIFY(f.texts().first().endsWith(QStringLiteral("\tSecond")));
    QVERIFY(f.lines()->selectedItems().isEmpty());
    QCOMPARE(f.selectedTitle(), QStringLiteral("..."));
}

void TestSelectMessage::deleteAsksThenRemovesTheLine_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("yes");
    QTest::newRow("button, Yes") << false << true;
    QTest::newRow("Delete key, Yes") << true << true;
    QTest::newRow("button, No") << false << false;
}

void TestSelectMessage::deleteAsksThenRemovesTheLine()
{
    QFETCH(bool, byKey);
    QFETCH(bool, yes);
    ListFixture f;
    for (int i = 1; i <= 4; ++i)
        f.add(f.today().addDays(i), QStringLiteral("M%1").arg(i));
    QVERIFY(SaveMessages(f.ctx));
    // The file as it stands before the question. The row answered No compares it byte for byte, so
    // even writing the same records in another form would fail.
    const QByteArray before = readBytes(f.state.MessageFile);
    f.open();
    const QStringList shown = f.texts();
    f.select(2);
    // Has to be set before the key or click, because the question is asked and answered while that
    // event is being handled.
    f.ui.answers = {yes ? UserInterface::Answer::Yes : UserInterface::Answer::No};

    if (byKey)
        QTest::keyClick(f.lines(), Qt::Key_Delete);
    else
        QTest::mouseClick(f.button("Delete"), Qt::LeftButton);

    QCOMPARE(f.ui.boxes.size(), 1);
    const FakeUserInterface::Box& box = f.ui.boxes.first();
    QCOMPARE(box.text, QStringLiteral("Delete message ") +
                           f.locale.shortDate(f.today().addDays(3)) + QStringLiteral(", M3?"));
    QCOMPARE(box.title, QStringLiteral("Please confirm"));
    // Of Yes and No the second button is the default, so pressing Enter without reading keeps the
    // message.
    QCOMPARE(box.style,
             UserInterface::YesNo | UserInterface::Question | UserInterface::DefaultButton2);
    if (!yes) {
        QCOMPARE(f.texts(), shown);
        QCOMPARE(f.state.MessageCount, 4);
        QCOMPARE(readBytes(f.state.MessageFile), before);
        QVERIFY(!f.state.MessagesChanged);
        return;
    }
    QStringList expected = shown;
    expected.removeAt(2);
    QCOMPARE(f.texts(), expected);
    QCOMPARE(f.state.MessageCount, 3);
    // M4 moved up from row 4 to row 3, so the table has no gap where M3 was.
    QCOMPARE(f.titleOf(3), QStringLiteral("M4"));
    // Still set after the delete, although the checks below find the shorter table already on
    // disk.
    QVERIFY(f.state.MessagesChanged);
    QCOMPARE(f.selectedTitle(), QStringLiteral("..."));
    QVERIFY(f.lines()->selectedItems().isEmpty());
    // The file holds the three that are left.
    SharedState reread;
    // A second, separate state that takes over only the file name, so the checks below see what
    // was written and not what is still in memory.
    StoreContext ctx{reread, f.clock, f.locale, f.ui};
    reread.MessageFile = f.state.MessageFile;
    QCOMPARE(readMessageFile(ctx), LoadOutcome::Loaded);
    QCOMPARE(reread.MessageCount, 3);
    QCOMPARE(reread.Messages(3, Field::Title).string(), QStringLiteral("M4"));
}

void TestSelectMessage::deletingTheOnlyMessage()
{
    ListFixture f;
    f.add(f.today(), QStringLiteral("Only"));
    f.open();
    f.select(0);

    // No answer is set for this question; that the line goes shows that the fake interface then
    // confirms.
    QTest::mouseClick(f.button("Delete"), Qt::LeftButton);

    // The line goes; the placeholder a saved empty table gets shows at the next activation.
    QCOMPARE(f.lines()->count(), 0);
    // One record in the table and no line in the list: the two differ on purpose until the next
    // activation.
    QCOMPARE(f.state.MessageCount, 1);
    QCOMPARE(f.titleOf(1), QStringLiteral("Empty"));
    f.list->Form_Activate();
    QCOMPARE(f.lines()->count(), 1);
    QVERIFY(f.texts().first().endsWith(QStringLiteral("\tEmpty")));
}

void TestSelectMessage::reactivationRebuildsAndClearsTheSelection()
{
    ListFixture f;
    f.add(f.today(), QStringLiteral("First"));
    f.add(f.today().addDays(1), QStringLiteral("Second"));
    f.open();
    QWidget other;
    other.show();
    // The other window has to be on screen before it can take the activation further down.
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    f.list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.list));
    QVERIFY(f.list->ListActive);
    f.select(1);
    QCOMPARE(f.selectedTitle(), QStringLiteral("Second"));

    // Another window in between, and a message added there.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!f.list->ListActive);
    // Added while the list is inactive. Nothing tells the list about it, so the step from 2 to 3
    // lines can only come from the activation that follows.
    f.add(f.today().addDays(2), QStringLiteral("Third"));
    f.list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.list));

    QCOMPARE(f.lines()->count(), 3);
    QVERIFY(f.lines()->selectedItems().isEmpty());
    QCOMPARE(f.selectedTitle(), QStringLiteral("..."));
}

void TestSelectMessage::ownBoxDoesNotRebuild()
{
    // Boxes that are real windows: each takes the activation from the list and hands it back,
    // as a message box on the desktop does.
    struct WindowBoxes final : SilentUserInterface {
        // Returns only after the activation has gone to the box and come back, so the list gets
        // both changes while its own question is still open.
        Answer messageBox(const QString& text, int, const QString&) override
        {
            texts << text;
            QWidget box;
            box.show();
            box.activateWindow();
            activated = QTest::qWaitForWindowActive(&box);
            box.hide();
            list->activateWindow();
            activated = activated && QTest::qWaitForWindowActive(list);
            // With No nothing is deleted, so any change in the lines or the selection would come
            // from the change of activation alone.
            return Answer::No;
        }
        QStringList texts;
        QWidget* list = nullptr;
        bool activated = false;
    };
    ListFixture f;
    f.add(f.today(), QStringLiteral("First"));
    f.add(f.today().addDays(1), QStringLiteral("Second"));
    WindowBoxes boxes;
    // Shares the records with the fixture but asks its questions through the real windows instead
    // of f.ui.
    StoreContext ctx{f.state, f.clock, f.locale, boxes};
    FakeSound sound;
    Select_Message list(ctx, sound, execEditor, {});
    // Has to be set before Delete_Click, since messageBox hands the activation back through this
    // pointer.
    boxes.list = &list;
    list.show();
    list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    auto* lines = list.findChild<QListWidget*>(QStringLiteral("Date_List"));
    lines->setCurrentRow(1);

    // Deleting, answered No: the list is as it was, the line still chosen for the next step.
    list.Delete_Click();

    QCOMPARE(boxes.texts.size(), 1);
    // Without this the test could pass although the activation never left the list, which would
    // prove nothing.
    QVERIFY(boxes.activated);
    QCOMPARE(lines->count(), 2);
    QCOMPARE(lines->selectedItems().size(), 1);
    // An activation that rebuilt the lines would have cleared the selection, as
    // reactivationRebuildsAndClearsTheSelection shows.
    QCOMPARE(lines->row(lines->selectedItems().first()), 1);
    QCOMPARE(list.findChild<QLabel*>(QStringLiteral("Selected_Title"))->text(),
             QStringLiteral("Second"));
}

void TestSelectMessage::resortedTableNeverHitsAnotherRecord_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<bool>("duringQuestion"); // the re-sort comes while "Please confirm" is up
    QTest::newRow("edit") << false << false;
    QTest::newRow("delete") << true << false;
    QTest::newRow("delete, re-sorted during the question") << true << true;
}

void TestSelectMessage::resortedTableNeverHitsAnotherRecord()
{
    QFETCH(bool, deleting);
    QFETCH(bool, duringQuestion);
    ListFixture f;
    f.add(f.today().addDays(-1), QStringLiteral("Weekly"), QStringLiteral("WEEKLY"));
    f.add(f.today().addDays(1), QStringLiteral("Tomorrow"));
    f.add(f.today().addDays(2), QStringLiteral("Later"));
    f.open();
    f.select(1); // "Tomorrow", row 2 when the list was built
    // The board rolls the weekly message forward and re-sorts while the list stays open.
    const auto rollOver = [&f] {
        BuildShownList(f.ctx);
        QCOMPARE(f.titleOf(1), QStringLiteral("Tomorrow"));
    };
    if (duringQuestion)
        f.ui.whileBoxIsUp = [&] {
            f.ui.whileBoxIsUp = nullptr;
            rollOver();
        };
    else
        rollOver();

    if (deleting) {
        QTest::mouseClick(f.button("Delete"), Qt::LeftButton);
        QCOMPARE(f.ui.boxTexts().first(), QStringLiteral("Delete message ") +
                                              f.locale.shortDate(f.today().addDays(1)) +
                                              QStringLiteral(", Tomorrow?"));
        // Deleting by the remembered row 2 would have removed "Later" and left Tomorrow and
        // Weekly. The record has to be found again, at row 1.
        QCOMPARE(f.state.MessageCount, 2);
        QCOMPARE(f.titleOf(1), QStringLiteral("Later"));
        QCOMPARE(f.titleOf(2), QStringLiteral("Weekly"));
        // The lines follow the table again.
        QCOMPARE(f.texts().size(), 2);
        QVERIFY(f.texts().first().endsWith(QStringLiteral("\tLater")));
    } else {
        QTest::mouseClick(f.button("Edit"), Qt::LeftButton);
        QCOMPARE(f.titleShown, QStringLiteral("Tomorrow"));
        // The row where the record lies now, not row 2 where it lay when the line was built.
        QCOMPARE(f.state.CurrentMessage, qint16(1));
    }

    // A record that is gone altogether (another file opened meanwhile) is not replaced by
    // whatever now lies at its place.
    f.list->Form_Activate();
    f.select(0);
    // Drops the question from the first half, so the comparison below sees only what this second
    // attempt shows.
    f.ui.boxes.clear();
    // Only the title changes and the date stays, so a match by date alone would wrongly accept
    // this record.
    f.state.Messages(1, Field::Title) = QStringLiteral("Another file's message");
    const int editors = f.editorsShown;
    QTest::mouseClick(f.button(deleting ? "Delete" : "Edit"), Qt::LeftButton);
    QCOMPARE(f.ui.boxTexts(),
             QStringList{QStringLiteral("The selected message is no longer in the message list.")});
    QCOMPARE(f.editorsShown, editors);
    // The delete rows had already gone from 3 records to 2, and the edit row still has its 3: the
    // refused command removed nothing.
    QCOMPARE(f.state.MessageCount, deleting ? 2 : 3);
    // The refusal also rebuilds the lines, so the user sees what the table holds now.
    QVERIFY(f.texts().first().endsWith(QStringLiteral("\tAnother file's message")));
}

void TestSelectMessage::newAndExit()
{
    ListFixture f;
    f.add(f.today(), QStringLiteral("First"));
    f.open();
    f.list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.list));

    QTest::keyClick(f.list, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(f.newMessages, 1);
    // A message the editor added is listed when it closes.
    f.add(f.today().addDays(1), QStringLiteral("Added"));
    // Called directly in place of a real change of windows; it is the same step that rebuilds the
    // lines on activation.
    f.list->Form_Activate();
    QCOMPARE(f.lines()->count(), 2);

    QTest::keyClick(f.lines(), Qt::Key_Escape);
    // The window need not be gone when the key event returns, so this waits for the pointer to
    // become null.
    QTRY_VERIFY(f.list.isNull());
}

void TestSelectMessage::focusFollowsMouseOnlyWhileActive()
{
    ListFixture f;
    f.open();
    QPushButton* del = f.button("Delete");

    f.list->Form_Deactivate();
    QEvent enter(QEvent::Enter);
    // The event is sent straight to the button, so the result does not depend on where the real
    // mouse pointer is.
    QCoreApplication::sendEvent(del, &enter);
    QVERIFY(!del->hasFocus());

    f.list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.list));
    QCoreApplication::sendEvent(del, &enter);
    QVERIFY(del->hasFocus());
}

// The test class is declared in this .cpp, so its moc output has to be included after it, as the
// next line does.
QTEST_MAIN(TestSelectMessage)
#include "tst_select_message.moc"
