#include "gui/mainwindow/OneWindowEach.h"
#include "gui/messages/Editor.h"
#include "platform/FileWatch.h"
#include "platform/SingleInstance.h"
#include "store/MessageFile.h"
#include "store/NewMessage.h"
#include "store/Settings.h"
#include "store/TextCodec.h"
#include "support/FileBytes.h"
#include "support/MainFormFixture.h"

#include <QDialog>
#include <QListWidget>
#include <QSignalSpy>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The watch answers within a fraction of a second; this is only how long a test waits for it
// before giving up.
constexpr int WatchTimeout = 5000;

// A main window showing a saved message file, watched as after start-up.
struct ReloadFixture : MainFormFixture {
    ReloadFixture()
    {
        // Settings without sounds to look for, read by the new-message command.
        applyDefaultSettings(state);
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        state.SoundFile.clear();
        state.AlarmSoundFile.clear();
        QVERIFY(WriteOptions(ctx));
        addEntries(3);
        QVERIFY(SaveMessages(ctx));
        form.watchMessageFile();
        form.UpdateBoard();
        runIdleTicks();
        windows.editor = [this](Editor& editor) {
            if (onEditor)
                onEditor(editor);
        };
    }

    // The file as another program leaves it: this table with one more message, dated tomorrow so
    // that it comes first on the board.
    QByteArray withMessage(const QString& title)
    {
        StoreFixture other;
        other.state.MessageFile = state.MessageFile;
        if (readMessageFile(other.ctx) != LoadOutcome::Loaded)
            return {};
        other.add(today().addDays(1), title);
        return encodeFileText(formatMessages(other.ctx));
    }

    // The first file with one more message instead of whatever the file holds now.
    QByteArray firstWith(const QString& title)
    {
        StoreFixture other;
        for (int i = 0; i < 3; ++i)
            other.add(today().addDays(2 + i), QStringLiteral("Entry %1").arg(i + 1));
        other.add(today().addDays(1), title);
        return encodeFileText(formatMessages(other.ctx));
    }

    FileWatch* watch() { return form.messageFileWatch(); }

    std::function<void(Editor&)> onEditor;
};

// Replaced as sync programs replace files: a new file renamed over the old one.
void renameOver(const QString& path, const QByteArray& bytes)
{
    const QString incoming = path + QStringLiteral(".part");
    writeBytes(incoming, bytes);
    QCOMPARE(
        std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()),
        0);
}

// The titles a message file holds, in its order.
QStringList titlesIn(const QString& file)
{
    StoreFixture reader;
    reader.state.MessageFile = file;
    if (readMessageFile(reader.ctx) != LoadOutcome::Loaded)
        return {QStringLiteral("<unreadable>")};
    QStringList titles;
    for (int i = 1; i <= reader.state.MessageCount; ++i)
        titles << reader.titleOf(i);
    return titles;
}

void typeAndSave(Editor& editor, const QString& title)
{
    editor.findChild<QLineEdit*>(QStringLiteral("Message_Title"))->setText(title);
    editor.findChild<QPushButton*>(QStringLiteral("OK"))->click();
}

} // namespace

class TestMainFormReload : public QObject {
    Q_OBJECT
private slots:
    void outsideChangeShowsOnTheBoard_data();
    void outsideChangeShowsOnTheBoard();
    void openListFollowsTheFileReadAgain();
    void ownSavesTriggerNoReload();
    void watchOutlastsTenReplacements();
    void damagedOutsideFileIsKeptAside();
    void deletedFileIsWrittenAnewAtTheNextSave();
    void noReloadWhileAModalWindowIsOpen();
    void editorOpenDuringTheChange();
    void twoCopiesOnOneSharedFolder();
    void messageAddedFromTheTerminalIsShownAndKept();
};

void TestMainFormReload::outsideChangeShowsOnTheBoard_data()
{
    QTest::addColumn<bool>("byRename");
    QTest::newRow("written in place") << false;
    QTest::newRow("renamed over") << true;
}

void TestMainFormReload::outsideChangeShowsOnTheBoard()
{
    QFETCH(bool, byRename);
    ReloadFixture f;
    QCOMPARE(f.title(1), QStringLiteral("Entry 1"));

    const QByteArray bytes = f.withMessage(QStringLiteral("From the other computer"));
    if (byRename)
        renameOver(f.state.MessageFile, bytes);
    else
        writeBytes(f.state.MessageFile, bytes);

    QTRY_COMPARE_WITH_TIMEOUT(f.title(1), QStringLiteral("From the other computer"), WatchTimeout);
    QCOMPARE(f.title(2), QStringLiteral("Entry 1"));
    QCOMPARE(f.state.MessageCount, qint16(4));
    QCOMPARE(f.pageNumber(), QStringLiteral("Page 1 of 1"));
    QCOMPARE(f.ui.notices,
             QStringList{QStringLiteral("The message file \"Kelvaro.rmf\" was changed outside "
                                        "Kelvaro and has been read again.")});
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestMainFormReload::openListFollowsTheFileReadAgain()
{
    ReloadFixture f;
    OneWindowEach windows(f.ctx, f.sound, f.notifications);
    windows.showMessageList(f.form);
    auto* lines = windows.messageList()->findChild<QListWidget*>(QStringLiteral("Date_List"));
    const auto titles = [lines] {
        QStringList all;
        for (int i = 0; i < lines->count(); ++i)
            all << lines->item(i)->text().section(u'\t', 1);
        return all;
    };
    QCOMPARE(titles(), (QStringList{u"Entry 1"_s, u"Entry 2"_s, u"Entry 3"_s}));

    // The other program appends its message; the board sorts it to the front before the list
    // is built again, so the list shows it first too.
    writeBytes(f.state.MessageFile, f.withMessage(QStringLiteral("From the other computer")));
    f.form.MessageFile_Changed();

    QCOMPARE(titles(),
             (QStringList{u"From the other computer"_s, u"Entry 1"_s, u"Entry 2"_s, u"Entry 3"_s}));
    f.runIdleTicks();
    QCOMPARE(f.title(1), QStringLiteral("From the other computer"));
}

void TestMainFormReload::ownSavesTriggerNoReload()
{
    ReloadFixture f;
    QSignalSpy watched(f.watch(), &FileWatch::changed);
    const int reads = f.state.TableReads;

    f.onEditor = [](Editor& editor) { typeAndSave(editor, QStringLiteral("Mine")); };
    f.form.New_Message_Click();
    QTRY_VERIFY_WITH_TIMEOUT(watched.count() >= 1, WatchTimeout);
    QVERIFY(SaveMessages(f.ctx));
    QTRY_VERIFY_WITH_TIMEOUT(watched.count() >= 2, WatchTimeout);

    // The watch saw both saves; neither was taken for a change made outside.
    QCOMPARE(f.state.TableReads, reads);
    QVERIFY(f.ui.notices.isEmpty());
    QCOMPARE(f.state.MessageCount, qint16(4));
}

void TestMainFormReload::watchOutlastsTenReplacements()
{
    ReloadFixture f;
    for (int i = 1; i <= 10; ++i) {
        const QString title = QStringLiteral("Replacement %1").arg(i);
        renameOver(f.state.MessageFile, f.firstWith(title));
        QTRY_COMPARE_WITH_TIMEOUT(f.title(1), title, WatchTimeout);
        QCOMPARE(f.state.MessageCount, qint16(4));
        QTRY_VERIFY(f.watch()->watchesFile());
    }
    QCOMPARE(f.ui.notices.size(), 10);
}

void TestMainFormReload::damagedOutsideFileIsKeptAside()
{
    ReloadFixture f;
    const QByteArray damaged = "#2026-03-16#\r\n\"Cut short";
    renameOver(f.state.MessageFile, damaged);

    QTRY_COMPARE_WITH_TIMEOUT(f.ui.boxes.size(), 1, WatchTimeout);
    QVERIFY(f.ui.boxes[0].text.contains(QStringLiteral("cannot be read whole")));
    QCOMPARE(readBytes(f.state.MessageFile + QStringLiteral(".bak")), damaged);
    // The board and the table keep what they had; nothing is announced as read.
    QCOMPARE(f.title(1), QStringLiteral("Entry 1"));
    QCOMPARE(f.state.MessageCount, qint16(3));
    QVERIFY(f.ui.notices.isEmpty());
}

void TestMainFormReload::deletedFileIsWrittenAnewAtTheNextSave()
{
    ReloadFixture f;
    QSignalSpy watched(f.watch(), &FileWatch::changed);
    QVERIFY(QFile::remove(f.state.MessageFile));
    QTRY_VERIFY_WITH_TIMEOUT(watched.count() >= 1, WatchTimeout);
    QCOMPARE(f.state.MessageCount, qint16(3));
    QCOMPARE(f.title(1), QStringLiteral("Entry 1"));
    QVERIFY(f.ui.notices.isEmpty());

    f.onEditor = [](Editor& editor) { typeAndSave(editor, QStringLiteral("Mine")); };
    f.form.New_Message_Click();
    QVERIFY(QFile::exists(f.state.MessageFile));
    QCOMPARE(f.ui.notices.size(), 1);
    QVERIFY(f.ui.notices[0].contains(QStringLiteral("written anew")));
    // The new file is watched like the old one.
    renameOver(f.state.MessageFile, f.withMessage(QStringLiteral("Outside")));
    QTRY_COMPARE_WITH_TIMEOUT(f.state.MessageCount, qint16(5), WatchTimeout);
    QCOMPARE(f.title(1), QStringLiteral("Mine")); // today
    QCOMPARE(f.title(2), QStringLiteral("Outside"));
}

void TestMainFormReload::noReloadWhileAModalWindowIsOpen()
{
    ReloadFixture f;
    QSignalSpy watched(f.watch(), &FileWatch::changed);
    auto modal = std::make_unique<QDialog>(&f.form);
    modal->setModal(true);
    modal->show();
    QVERIFY(QApplication::activeModalWidget());

    renameOver(f.state.MessageFile, f.withMessage(QStringLiteral("Outside")));
    QTRY_VERIFY_WITH_TIMEOUT(watched.count() >= 1, WatchTimeout);
    // A question or window in front may hold a row of the table: nothing is replaced under it.
    QCOMPARE(f.state.MessageCount, qint16(3));
    QCOMPARE(f.title(1), QStringLiteral("Entry 1"));

    modal.reset();
    QTRY_COMPARE_WITH_TIMEOUT(f.title(1), QStringLiteral("Outside"), WatchTimeout);
    QCOMPARE(f.ui.notices.size(), 1);
}

void TestMainFormReload::editorOpenDuringTheChange()
{
    // The file changes while the editor is open on one of its messages; OK makes the user's edit
    // on the changed file, which keeps the other side's new message too.
    ReloadFixture f;
    f.onEditor = [&f](Editor& editor) {
        renameOver(f.state.MessageFile, f.withMessage(QStringLiteral("Outside")));
        typeAndSave(editor, QStringLiteral("Entry 2, changed"));
    };
    f.form.Message_DblClick(2);

    QCOMPARE(titlesIn(f.state.MessageFile),
             (QStringList{u"Outside"_s, u"Entry 1"_s, u"Entry 2, changed"_s, u"Entry 3"_s}));
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestMainFormReload::twoCopiesOnOneSharedFolder()
{
    // Two program folders, each with its settings and its lock, whose settings name one message
    // file in a shared folder. Each copy adds a message in turn: half the time after its watch
    // has read the other's, half the time before it could.
    QTemporaryDir shared;
    const QString file = shared.filePath(QStringLiteral("Shared.rmf"));
    std::array<std::unique_ptr<ReloadFixture>, 2> copies;
    std::array<std::unique_ptr<SingleInstance>, 2> locks;
    for (std::size_t c = 0; c < copies.size(); ++c) {
        copies[c] = std::make_unique<ReloadFixture>();
        ReloadFixture& f = *copies[c];
        applyDefaultSettings(f.state);
        f.state.OptionsFile = f.dir.filePath(QStringLiteral("Kelvaro.dat"));
        f.state.MessageFile = file;
        f.state.SoundFile.clear();
        f.state.AlarmSoundFile.clear();
        QVERIFY(WriteOptions(f.ctx));
        if (c == 0)
            QVERIFY(SaveMessages(f.ctx));
        locks[c] = std::make_unique<SingleInstance>(f.dir.filePath(QStringLiteral("lock")));
        QVERIFY(f.form.Form_Load({QStringLiteral("Kelvaro")}, f.dir.path(), *locks[c]));
        QCOMPARE(f.state.MessageFile, file);
    }

    QStringList expected{u"Entry 1"_s, u"Entry 2"_s, u"Entry 3"_s};
    for (int round = 1; round <= 10; ++round) {
        const bool waitForTheOther = round % 2 == 1;
        for (std::size_t c = 0; c < copies.size(); ++c) {
            ReloadFixture& f = *copies[c];
            const QString title = QStringLiteral("Copy %1 round %2").arg(c + 1).arg(round);
            f.onEditor = [title](Editor& editor) { typeAndSave(editor, title); };
            f.form.New_Message_Click();
            expected << title;
            if (waitForTheOther) {
                ReloadFixture& other = *copies[1 - c];
                QTRY_COMPARE_WITH_TIMEOUT(other.state.MessageCount, qint16(expected.size()),
                                          WatchTimeout);
            }
        }
    }

    QStringList titles = titlesIn(file);
    titles.sort();
    expected.sort();
    QCOMPARE(titles, expected);
    QVERIFY(QDir(shared.path()).entryList({QStringLiteral("*.bak*")}).isEmpty());
}

void TestMainFormReload::messageAddedFromTheTerminalIsShownAndKept()
{
    ReloadFixture f;
    // What `Kelvaro --add` does in its own process: it reads the file, adds and saves.
    StoreFixture terminal;
    terminal.state.MessageFile = f.state.MessageFile;
    QCOMPARE(readMessageFile(terminal.ctx), LoadOutcome::Loaded);
    NewMessage message;
    message.date = terminal.today().addDays(1);
    message.title = QStringLiteral("Call the garage");
    message.repeat = QStringLiteral("ONCE");
    message.alarm = QTime(9, 30);
    QCOMPARE(newMessageProblem(message, terminal.state, terminal.today()), QString());
    QCOMPARE(addMessage(terminal.ctx, newMessageRecord(message, terminal.state)),
             AddOutcome::Added);

    // The window's watch sees the file change and the board shows the message first.
    QTRY_COMPARE_WITH_TIMEOUT(f.title(1), QStringLiteral("Call the garage"), WatchTimeout);
    QCOMPARE(f.state.MessageCount, qint16(4));
    QVERIFY2(f.caption(1).contains(QStringLiteral("(1 day)")), qPrintable(f.caption(1)));
    QCOMPARE(f.title(2), QStringLiteral("Entry 1"));

    // The window's next save writes its own change beside it.
    f.onEditor = [](Editor& editor) { typeAndSave(editor, QStringLiteral("Mine")); };
    f.form.New_Message_Click();
    QCOMPARE(
        titlesIn(f.state.MessageFile),
        (QStringList{u"Mine"_s, u"Call the garage"_s, u"Entry 1"_s, u"Entry 2"_s, u"Entry 3"_s}));
    QVERIFY(f.ui.boxes.isEmpty());
}

QTEST_MAIN(TestMainFormReload)
#include "tst_mainform_reload.moc"
