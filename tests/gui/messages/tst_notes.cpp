/*
 * Drives the notebook window as a user would and checks three things: the text shown, the boxes
 * and notices recorded by the scripted user interface, and the exact bytes left in the notes file.
 * Each test builds its own NotesFixture, so no test depends on another. Opening reads the file, so
 * a test that needs particular contents writes them before open(). An answer to the closing
 * question has to be queued in ui.answers before the step that closes the window. The file is
 * compared once the save or close has happened.
 */
#include "gui/messages/Notes.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/NotesFile.h"
#include "support/Controls.h"
#include "support/FileBytes.h"
#include "support/SmallDisk.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

const QString Question = QStringLiteral("Unloading notes. Save changes?");

// The notebook opened as the main window opens it, with its notes file in a folder of its own.
struct NotesFixture : StoreFixture {
    // Makes the folder but no notes file, so a test that writes nothing starts with the file
    // missing.
    NotesFixture()
    {
        QDir(dir.path()).mkdir(QStringLiteral("program"));
        state.NotesFile = folder() + QStringLiteral("/Notes.dat");
    }
    QString folder() const { return dir.filePath(QStringLiteral("program")); }

    // Refreshes the window pointer. Once a window has closed, the old pointer dangles, so call
    // this again before using window, text() or child().
    Notes* open()
    {
        window = opener.show();
        return window;
    }
    template <typename T> T* child(const char* name)
    {
        return controlOf<T>(window, QLatin1String(name));
    }
    QPlainTextEdit* text() { return child<QPlainTextEdit>("Text1"); }
    QByteArray fileBytes() const { return readBytes(state.NotesFile); }
    // Whether the window closed; a closed one is gone once the event loop has run.
    bool closed()
    {
        // Visibility has to be read first, because delivering the deferred deletes may destroy the
        // window. The test function runs inside no event loop of its own that would deliver them.
        // After a true result window dangles, so a second call without open() in between is
        // invalid.
        const bool hidden = !window->isVisible();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return hidden && !opener.window();
    }

    NotesOpener opener{ctx};
    Notes* window = nullptr;
};

// One quoted record. The comma, the line break and the blank line lie inside the quotes and so
// belong to the text, which the window shows as "Milk, eggs\n\nCall Tennemark".
const QByteArray Saved("\"Milk, eggs\r\n\r\nCall Tennemark\"\r\n");

} // namespace

// QTest runs the private slots as tests. A slot ending in _data only fills the table for the slot
// it is named after, whose body then runs once per row.
class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningCreatesTheFile();
    void fileThatCannotBeCreated();
    void everyOpeningReadsTheFile();
    void keysReachEveryControl();
    void closing_data();
    void closing();
    void failedWriteKeepsWindowAndText_data();
    void failedWriteKeepsWindowAndText();
    void handWrittenFileIsKeptAside_data();
    void handWrittenFileIsKeptAside();
    void fileChangedSinceOpeningIsKeptAside_data();
    void fileChangedSinceOpeningIsKeptAside();
};

void TestNotes::firstOpeningCreatesTheFile()
{
    NotesFixture f;
    f.open();

    QCOMPARE(f.window->windowTitle(), QStringLiteral("Notes"));
    QVERIFY(!f.window->isModal());
    QCOMPARE(f.ui.notices,
             QStringList{QStringLiteral("\"Notes.dat\" not found. New file created.")});
    QCOMPARE(f.fileBytes(), formatNotes(DefaultNotesText.toString()));
    // The text box gives back its lines separated by \n, while the default text uses \r\n, so the
    // expected value is converted before comparing.
    QCOMPARE(f.text()->toPlainText(),
             DefaultNotesText.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Filling the text box on opening must not count as an edit, or the Cancel below would ask its
    // question.
    QVERIFY(!f.window->NotesChanged);

    f.window->Command1_Click();
    QVERIFY(f.ui.boxes.isEmpty());
    QVERIFY(f.closed());
}

void TestNotes::fileThatCannotBeCreated()
{
    NotesFixture f;
    // The folder "gone" does not exist yet, so creating the file fails. Two boxes follow, one for
    // the failed write and one for the file still missing, and the text stays empty instead of
    // showing the default notes.
    f.state.NotesFile = f.dir.filePath(QStringLiteral("gone/Notes.dat"));
    f.open();

    QVERIFY(f.ui.notices.isEmpty());
    QCOMPARE(f.ui.boxes.size(), 2);
    QVERIFY(f.ui.boxes[0].text.contains(f.state.NotesFile)); // the failed write and its reason
    QCOMPARE(
        f.ui.boxes[1].text,
        QStringLiteral("Exceptional error. Tried to create Notes file but file still not found."));
    QCOMPARE(f.text()->toPlainText(), QString());

    // Saving later tries again, once the folder is there.
    QDir(f.dir.path()).mkdir(QStringLiteral("gone"));
    f.text()->setPlainText(QStringLiteral("first note"));
    f.window->Command2_Click();
    QVERIFY(f.closed());
    QCOMPARE(f.fileBytes(), QByteArray("\"first note\"\r\n"));
}

void TestNotes::everyOpeningReadsTheFile()
{
    NotesFixture f;
    writeBytes(f.state.NotesFile, "\"one\"\r\n");
    f.open();
    QCOMPARE(f.text()->toPlainText(), QStringLiteral("one"));
    f.text()->setPlainText(QStringLiteral("being typed"));

    // Open already: brought to the front as it is, nothing read again.
    writeBytes(f.state.NotesFile, "\"two\"\r\n");
    QCOMPARE(f.opener.show(), f.window);
    QCOMPARE(f.text()->toPlainText(), QStringLiteral("being typed"));

    // The typed text counts as a change, so closing asks. No leaves "two" on disk, and the next
    // opening has to show it.
    f.ui.answers << UserInterface::Answer::No;
    f.window->Command1_Click();
    QVERIFY(f.closed());
    f.open();
    QCOMPARE(f.text()->toPlainText(), QStringLiteral("two"));
    QVERIFY(!f.window->NotesChanged);
    QVERIFY(f.ui.notices.isEmpty());
}

void TestNotes::keysReachEveryControl()
{
    NotesFixture f;
    // The text ends in a line break, so typing at its end starts a new line: "bread" lands below
    // "Milk, eggs" in the bytes expected later.
    writeBytes(f.state.NotesFile, "\"Milk, eggs\r\n\"\r\n");
    f.open();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks have to wait for activation.
    QApplication::setActiveWindow(f.window);
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    QCOMPARE(QApplication::focusWidget(), f.text());

    // Tab leaves the text for the buttons instead of going into it.
    auto* save = f.child<QPushButton>("Command2");
    auto* cancel = f.child<QPushButton>("Command1");
    // Starts from the text box, so three Tabs go once round the window: save, cancel, and back to
    // the text.
    for (QWidget* next : QList<QWidget*>{save, cancel, f.text()}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QVERIFY(!f.window->NotesChanged);

    // Typing, with Enter a line break; Alt+E saves and closes without asking.
    f.text()->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.text(), QStringLiteral("bread"));
    QTest::keyClick(f.text(), Qt::Key_Return);
    QTest::keyClicks(f.text(), QStringLiteral("Call Tennemark"));
    QVERIFY(f.window->NotesChanged);
    // closed() does not wait and reads through the window pointer, which may dangle by the time
    // the press has finished. Polling the opener runs the event loop and avoids that pointer.
    QTest::keyClick(f.window, Qt::Key_E, Qt::AltModifier);
    // An access key presses its button the way a click does, after showing it pressed.
    QTRY_VERIFY(!f.opener.window());
    QVERIFY(f.ui.boxes.isEmpty());
    QCOMPARE(f.fileBytes(), QByteArray("\"Milk, eggs\r\nbread\r\nCall Tennemark\"\r\n"));

    // Alt+C cancels.
    f.open();
    QApplication::setActiveWindow(f.window);
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    QTest::keyClick(f.window, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!f.opener.window());
}

void TestNotes::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");

    // In the unchanged rows the answer is only a filler: closing() expects that no question is
    // asked there.
    const int yes = int(UserInterface::Answer::Yes);
    const int no = int(UserInterface::Answer::No);
    QTest::addRow("Cancel, unchanged") << "Cancel" << false << yes;
    QTest::addRow("Cancel, Yes") << "Cancel" << true << yes;
    QTest::addRow("Cancel, No") << "Cancel" << true << no;
    QTest::addRow("Escape, No") << "Escape" << true << no;
    QTest::addRow("close box, Yes") << "close box" << true << yes;
    QTest::addRow("close box, unchanged") << "close box" << false << yes;
    QTest::addRow("program's exit, Yes") << "exit" << true << yes;
    QTest::addRow("program's exit, No") << "exit" << true << no;
    QTest::addRow("program's exit, unchanged") << "exit" << false << yes;
}

void TestNotes::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    NotesFixture f;
    writeBytes(f.state.NotesFile, Saved);
    f.open();
    // After opening, the caret stands at the start of the text, so the key gives "xMilk, eggs".
    if (changed)
        QTest::keyClicks(f.text(), QStringLiteral("x"));
    f.ui.answers << UserInterface::Answer(answer);

    // The last branch serves the "exit" rows. UnloadAllForms() has to report success after No as
    // well, since the window did close.
    if (how == u"Cancel")
        f.window->Command1_Click();
    else if (how == u"Escape")
        QTest::keyClick(f.window, Qt::Key_Escape);
    else if (how == u"close box")
        f.window->close();
    else
        QVERIFY(UnloadAllForms());

    QVERIFY(f.closed());
    if (!changed) {
        QVERIFY(f.ui.boxes.isEmpty());
        QCOMPARE(f.fileBytes(), Saved);
        return;
    }
    // Exactly one box: neither the way of closing nor the program's exit may ask twice.
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].text, Question);
    QCOMPARE(f.ui.boxes[0].title, QStringLiteral("Please confirm"));
    QCOMPARE(f.ui.boxes[0].style, int(UserInterface::YesNo | UserInterface::Exclamation));
    if (answer == int(UserInterface::Answer::Yes))
        QCOMPARE(f.fileBytes(), QByteArray("\"xMilk, eggs\r\n\r\nCall Tennemark\"\r\n"));
    else
        QCOMPARE(f.fileBytes(), Saved);
}

void TestNotes::failedWriteKeepsWindowAndText_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addRow("folder gone") << "folder gone";
    QTest::addRow("read-only disk") << "read-only";
    QTest::addRow("full disk") << "full";
}

void TestNotes::failedWriteKeepsWindowAndText()
{
    QFETCH(QString, fault);
    NotesFixture f;
    // Declared after the fixture, so it is destroyed before the fixture and its folder.
    std::optional<SmallDisk> disk;
    if (fault != u"folder gone") {
        // Set up before the notes file is written, so that the file lies on this disk. Where it
        // cannot be mounted, the row is skipped, while "folder gone" still runs.
        disk.emplace(f.folder());
        if (!disk->isMounted())
            QSKIP("a small disk of its own needs root");
    }
    writeBytes(f.state.NotesFile, Saved);
    f.open();
    const QString typed = QStringLiteral("A long note that must not be lost. ").repeated(50);
    f.text()->setPlainText(typed);
    // The fault comes only after opening, so reading succeeded and just the save can fail.
    if (fault == u"folder gone")
        QVERIFY(QDir(f.folder()).removeRecursively());
    else if (fault == u"read-only")
        QVERIFY(disk->makeReadOnly());
    else
        QVERIFY(disk->fill());

    // "&Exit and Save": reported, and the window stays with the text.
    f.window->Command2_Click();
    QCOMPARE(f.ui.boxes.size(), 1);
    QVERIFY(f.ui.boxes[0].text.contains(QStringLiteral("could not be saved")));
    // Only the bits under the mask are compared, so other flags in the style may differ.
    QCOMPARE(f.ui.boxes[0].style & 0x70, int(UserInterface::Critical));
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.text()->toPlainText(), typed);
    // The text still counts as changed after a failed save, which is why the closings below ask
    // again.
    QVERIFY(f.window->NotesChanged);

    // Closing, or the program's exit, with Yes: the same, and the exit learns the window stayed.
    f.window->Command1_Click();
    QVERIFY(!UnloadAllForms());
    // No answer is queued for these two closings, and each goes on to try the save, as after Yes.
    // Each adds a question and an error, so with the error from Command2 there are 1 + 2 + 2 = 5
    // boxes, two of them questions.
    QCOMPARE(f.ui.boxTexts().count(Question), 2);
    QCOMPARE(f.ui.boxes.size(), 5);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.text()->toPlainText(), typed);
    // A failed save neither creates the missing folder again nor damages the notes already on
    // disk.
    if (fault == u"folder gone")
        QVERIFY(!QFileInfo::exists(f.state.NotesFile));
    else
        QCOMPARE(f.fileBytes(), Saved);

    // No lets it go.
    f.ui.answers << UserInterface::Answer::No;
    f.window->Command1_Click();
    QVERIFY(f.closed());
}

void TestNotes::handWrittenFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("keptAside");

    // Without quotes, reading stops at the first comma, so only "Shopping" is shown. Saving would
    // lose the rest, hence the copy.
    QTest::addRow("by hand, with commas and lines")
        << QByteArray("Shopping, bread, milk\r\nCall Tennemark\r\n") << "Shopping" << true;
    // The spaces in front are dropped, but no words are lost, so no copy is made.
    QTest::addRow("by hand, one line without comma")
        << QByteArray("  Shopping list\r\n") << "Shopping list" << false;
    // The record ends at its closing quote, so the second one is never shown and survives only in
    // the copy.
    QTest::addRow("more after the closing quote")
        << QByteArray("\"Shopping\"\r\n\"second record\"\r\n") << "Shopping" << true;
    // All the words are shown here, yet a missing closing quote is still enough for a copy.
    QTest::addRow("no closing quote") << QByteArray("\"Shopping") << "Shopping" << true;
    QTest::addRow("the notebook's own") << Saved << "Milk, eggs\n\nCall Tennemark" << false;
    QTest::addRow("empty") << QByteArray() << "" << false;
}

void TestNotes::handWrittenFileIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, keptAside);
    NotesFixture f;
    writeBytes(f.state.NotesFile, bytes);
    // An older copy is never replaced.
    const QString bak = f.state.NotesFile + QStringLiteral(".bak");
    // Takes the first backup name, so the copy has to go to ".bak2".
    writeBytes(bak, "older copy");
    f.open();
    QCOMPARE(f.text()->toPlainText(), shown);

    f.text()->setPlainText(QStringLiteral("new"));
    f.window->Command2_Click();
    QVERIFY(f.closed());
    QCOMPARE(f.fileBytes(), QByteArray("\"new\"\r\n"));
    QCOMPARE(readBytes(bak), QByteArray("older copy"));
    const QString copy = f.state.NotesFile + QStringLiteral(".bak2");
    if (!keptAside) {
        QVERIFY2(f.ui.boxes.isEmpty(), qPrintable(f.ui.boxTexts().join(u'|')));
        QVERIFY(!QFileInfo::exists(copy));
        return;
    }
    // The copy holds the old file byte for byte, including what the window did not show.
    QCOMPARE(readBytes(copy), bytes);
    QCOMPARE(f.ui.boxes.size(), 1);
    QVERIFY2(f.ui.boxes[0].text.contains(u'"' + copy + u'"'), qPrintable(f.ui.boxes[0].text));

    // The file is the notebook's own now: the next save keeps no further copy.
    f.open();
    f.text()->setPlainText(QStringLiteral("newer"));
    f.window->Command2_Click();
    QCOMPARE(f.fileBytes(), QByteArray("\"newer\"\r\n"));
    QVERIFY(!QFileInfo::exists(f.state.NotesFile + QStringLiteral(".bak3")));
    QCOMPARE(f.ui.boxes.size(), 1);
}

void TestNotes::fileChangedSinceOpeningIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("outside"); // empty: the file was deleted
    QTest::addColumn<bool>("byQuestion");    // saved by Yes to the closing question
    QTest::addColumn<bool>("keptAside");

    const QByteArray other("\"Written on the other computer\"\r\n");
    QTest::addRow("changed, Exit and Save") << other << false << true;
    QTest::addRow("changed, Yes on closing") << other << true << true;
    // The contents decide: writing the same bytes again does not count as a change.
    QTest::addRow("written again unchanged") << Saved << false << false;
    // With the file gone there is nothing to keep, and saving simply creates it again.
    QTest::addRow("deleted") << QByteArray() << false << false;
}

void TestNotes::fileChangedSinceOpeningIsKeptAside()
{
    QFETCH(QByteArray, outside);
    QFETCH(bool, byQuestion);
    QFETCH(bool, keptAside);
    NotesFixture f;
    writeBytes(f.state.NotesFile, Saved);
    f.open();
    f.text()->setPlainText(QStringLiteral("mine"));

    if (outside.isEmpty())
        QVERIFY(QFile::remove(f.state.NotesFile));
    else
        writeBytes(f.state.NotesFile, outside);
    // With no answer queued, the question raised by Command1 is taken as Yes, so both branches
    // save "mine".
    if (byQuestion)
        f.window->Command1_Click();
    else
        f.window->Command2_Click();

    QVERIFY(f.closed());
    QCOMPARE(f.fileBytes(), QByteArray("\"mine\"\r\n"));
    const QString copy = f.state.NotesFile + QStringLiteral(".bak");
    QCOMPARE(QFileInfo::exists(copy), keptAside);
    // Filtered because the closing question is also among the boxes when the save came from Yes.
    const QStringList boxes = f.ui.boxTexts().filter(QStringLiteral("changed outside"));
    if (!keptAside) {
        QVERIFY(boxes.isEmpty());
        return;
    }
    QCOMPARE(readBytes(copy), outside);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(u'"' + copy + u'"'), qPrintable(boxes[0]));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
