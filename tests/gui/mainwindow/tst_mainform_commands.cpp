/*
 * Runs the main window's commands through menu items, buttons, access keys and the tray menu, and
 * checks what each opens and in which order it clears auto-close, reads the settings and writes
 * files. The settings file and memory are made to differ in "No sound", so its value after a
 * command tells whether the file was read. Hooks in the fake user interface and the fake window
 * opener record the windows asked for; some tests bring in a real FileSelector or message list.
 * The fixture saves both files before any command runs, since commands read and rewrite them.
 */
#include "gui/mainwindow/OneWindowEach.h"
#include "gui/messages/Select_Message.h"
#include "gui/settings/FileSelector.h"
#include "gui/widgets/Twips.h"
#include "store/MessageFile.h"
#include "store/Settings.h"
#include "store/TextCodec.h"
#include "support/FileBytes.h"
#include "support/MainFormFixture.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// A main window whose settings file holds auto-close and "No sound" on while memory holds both
// differently, and whose every window records what it was opened with: whether the settings were
// read and whether auto-close was armed at that moment. The store opens the file picker through
// the user interface, the main window through its windows: both are recorded alike.
struct CommandFixture : MainFormFixture {
    // Writes the files first and alters memory afterwards. NoSound ends up true in the file and
    // false in memory, so a command that leaves it true has read the settings. AutoClose is true
    // in both, so it shows whether a command cleared it and whether a later read armed it again.
    CommandFixture()
    {
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        // The defaults go in before the assignments below, which would otherwise be at risk of
        // being overwritten by them.
        applyDefaultSettings(state);
        state.SoundFile.clear();
        state.AlarmSoundFile.clear();
        state.MessageFile = dir.filePath(QStringLiteral("Kelvaro.rmf"));
        state.AutoClose = true;
        state.NoSound = true;
        // QVERIFY in a constructor would only return from it, and the test would run on with a
        // half-built fixture. qFatal stops the whole run instead.
        if (!WriteOptions(ctx))
            qFatal("settings not written");
        // Must come after WriteOptions: turned off any earlier, file and memory would agree and a
        // read of the settings would leave no trace.
        state.NoSound = false;
        add(today().addDays(2), QStringLiteral("Meeting"));
        if (!SaveMessages(ctx))
            qFatal("messages not saved");

        // The hooks run at the moment a window is asked for, so they see the flags as the command
        // has set them by then. They capture this, which ties them to the fixture's own address.
        windows.whenAsked = [this](const QString& kind) {
            record(kind == u"picker" ? QStringLiteral("picker ") + pickMode() : kind);
        };
        ui.filePicker = [this] { record(QStringLiteral("picker ") + pickMode()); };
    }

    // The auto-close flag is overwritten at each opening and so belongs to the last window
    // recorded. The tests that read it open one window at most.
    void record(const QString& what)
    {
        opened << what;
        autoCloseWhenOpened = state.AutoClose;
    }

    QString pickMode() const
    {
        const SharedState& s = state;
        // Adding the bools counts the modes that are set. Exactly one is expected; with two left
        // on, the text becomes "with 2 modes", which no expected list contains, so a stale mode
        // fails the test.
        const int set =
            s.PickOpenFile + s.PickSaveAs + s.PickNewFile + s.PickSound + s.PickAlarmSound;
        if (set != 1)
            return QStringLiteral("with %1 modes").arg(set);
        // Exactly one mode is set at this point, so when the first four are off it must be the
        // alarm sound.
        return s.PickOpenFile  ? QStringLiteral("open")
               : s.PickSaveAs  ? QStringLiteral("save as")
               : s.PickNewFile ? QStringLiteral("new file")
               : s.PickSound   ? QStringLiteral("sound")
                               : QStringLiteral("alarm sound");
    }

    // A menu item by its name, or else a button.
    void run(const QString& name)
    {
        // Menu items and buttons have different object names, such as mNew_Message and
        // New_Message, so one name leads to one control and a table can mix both kinds.
        if (auto* action = form.findChild<QAction*>(name))
            action->trigger();
        else
            child<QPushButton>(name)->click();
    }

    // Shortcuts and access keys work only in the active window, so a test that presses keys must
    // call this first.
    void activate()
    {
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    QStringList opened;
    bool autoCloseWhenOpened = false;
};

// Separators carry no text and are written as "-", so that one list comparison covers captions,
// order and grouping together.
QStringList captions(const QMenu* menu)
{
    QStringList all;
    for (const QAction* action : menu->actions())
        all << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return all;
}

} // namespace

class TestMainFormCommands : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each table row, also after a failed one. By
    // then the fixture, a local of the test, is gone, and whatever is still visible was left over.
    void cleanup();
    void menusHoldEveryItem();
    void commandsInTheirOrder_data();
    void commandsInTheirOrder();
    void soundCommandsWriteTheChosenSound_data();
    void soundCommandsWriteTheChosenSound();
    void newMessageFileThenPickerCancel();
    void newMessageFileLeavesAutoMinimizeOff_data();
    void newMessageFileLeavesAutoMinimizeOff();
    void accessKeys_data();
    void accessKeys();
    void exitSequence_data();
    void exitSequence();
    void trayOpenRestoresTheWindow();
};

void TestMainFormCommands::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->close();
    }
    // Objects given to deleteLater wait for the event loop. Sending their deferred deletes now
    // keeps them from living on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMainFormCommands::menusHoldEveryItem()
{
    CommandFixture f;
    QStringList titles;
    for (const QAction* action : f.form.menuBar()->actions())
        titles << action->text();
    QCOMPARE(titles, (QStringList{u"&File"_s, u"&Edit"_s, u"&Options"_s, u"&Help"_s}));

    auto menu = [&f](const char* name) { return f.child<QMenu>(QString::fromLatin1(name)); };
    QCOMPARE(captions(menu("mFile")),
             (QStringList{u"&Update Messages"_s, u"-"_s, u"&New Message File..."_s,
                          u"&Open Message File..."_s, u"-"_s, u"&Save Message File As..."_s, u"-"_s,
                          u"&Import iCalendar File..."_s, u"Ex&port iCalendar File..."_s, u"-"_s,
                          u"S&ync..."_s, u"Sync No&w"_s, u"-"_s, u"E&xit"_s}));
    // A doubled ampersand shows as one in the menu, while a single one marks the access key.
    QCOMPARE(captions(menu("mEdit")),
             (QStringList{u"&New Message..."_s, u"&List && Edit Messages..."_s, u"-"_s,
                          u"&Simple Alarm..."_s, u"-"_s, u"N&otes..."_s}));
    QCOMPARE(
        captions(menu("mOptions")),
        (QStringList{u"&Options..."_s, u"-"_s, u"&Set Today Sound..."_s,
                     u"Set Default &Alarm Sound..."_s, u"-"_s, u"&Load Kelvaro on Startup"_s}));
    QCOMPARE(captions(menu("mHelp")), (QStringList{u"&Help..."_s, u"-"_s, u"&About..."_s}));
    QCOMPARE(f.child<QAction>(QStringLiteral("mHelpMain"))->shortcut(), QKeySequence(Qt::Key_F1));

    // The tray's menu is nowhere on the menu bar; its first item is the default.
    QMenu* tray = f.form.trayMenu();
    QCOMPARE(tray->objectName(), QStringLiteral("mnuTray"));
    QVERIFY(!f.form.menuBar()->actions().contains(tray->menuAction()));
    QCOMPARE(captions(tray),
             (QStringList{u"&Open Kelvaro"_s, u"&About Kelvaro"_s, u"-"_s, u"&Close"_s}));
    QCOMPARE(tray->defaultAction(), f.child<QAction>(QStringLiteral("mTrayOpen")));
}

// The settings file has auto-close on, so its final value gives away the order. Clear and then
// read leaves it on; read and then clear leaves it off. autoCloseWhenOpened adds the value at the
// moment the window opened, which tells a command that clears before opening from one that clears
// after.
void TestMainFormCommands::commandsInTheirOrder_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("opens");
    QTest::addColumn<int>("autoCloseWhenOpened"); // -1: nothing to open
    QTest::addColumn<bool>("autoCloseAfter");
    QTest::addColumn<bool>("readsSettings");

    const auto none = QStringList();
    // Cleared, then the settings read: auto-close armed again by the saved setting.
    QTest::newRow("Open Message File")
        << "mOpen_file" << QStringList{u"picker open"_s} << 1 << true << true;
    QTest::newRow("Save Message File As")
        << "mSave_As" << QStringList{u"picker save as"_s} << 1 << true << true;
    QTest::newRow("Set Today Sound")
        << "mSound" << QStringList{u"picker sound"_s} << 1 << true << true;
    QTest::newRow("Set Default Alarm Sound")
        << "mSpecialSound" << QStringList{u"picker alarm sound"_s} << 1 << true << true;
    // Read, then cleared.
    QTest::newRow("New Message button")
        << "New_Message" << QStringList{u"editor"_s} << 0 << false << true;
    QTest::newRow("New Message menu")
        << "mNew_Message" << QStringList{u"editor"_s} << 0 << false << true;
    // Cleared, no settings read.
    QTest::newRow("Update Messages") << "mCheck_Messages" << none << -1 << false << false;
    QTest::newRow("New Message File")
        << "mNew_file" << QStringList{u"picker new file"_s} << 0 << false << false;
    QTest::newRow("Simple Alarm button")
        << "Simple" << QStringList{u"countdown"_s} << 0 << false << false;
    QTest::newRow("Simple Alarm menu")
        << "mSimple_Alarm" << QStringList{u"countdown"_s} << 0 << false << false;
    QTest::newRow("Options button")
        << "Options_Button" << QStringList{u"options"_s} << 0 << false << false;
    QTest::newRow("Options menu") << "mOptions_Sub" << QStringList{u"options"_s} << 0 << false
                                  << false;
    QTest::newRow("About") << "mAbout" << QStringList{u"about"_s} << 0 << false << false;
    QTest::newRow("List button") << "Edit_Message" << QStringList{u"list"_s} << 0 << false << false;
    QTest::newRow("List menu") << "mEdit_Message" << QStringList{u"list"_s} << 0 << false << false;
    // The notebook opens first; the clearing follows.
    QTest::newRow("Notes button") << "Edit_Notes" << QStringList{u"notes"_s} << 1 << false << false;
    QTest::newRow("Notes menu") << "mNotes" << QStringList{u"notes"_s} << 1 << false << false;
    // Not a use of the window: auto-close keeps its course.
    QTest::newRow("Help") << "mHelpMain" << QStringList{u"help"_s} << 1 << true << false;
    QTest::newRow("tray's About") << "mTrayAboiut" << QStringList{u"about"_s} << 1 << true << false;
    QTest::newRow("Load on Startup") << "mShortcut" << none << -1 << true << false;
}

void TestMainFormCommands::commandsInTheirOrder()
{
    QFETCH(QString, command);
    QFETCH(QStringList, opens);
    QFETCH(int, autoCloseWhenOpened);
    QFETCH(bool, autoCloseAfter);
    QFETCH(bool, readsSettings);
    CommandFixture f;
    // Taken as a starting count, so that only updates caused by the command are compared below.
    const int boardUpdates = f.ui.boardUpdates;
    // Turned off here so that finding it on after Update Messages can only be the command's doing.
    f.state.JustLoaded = false;

    f.run(command);

    QCOMPARE(f.opened, opens);
    // With -1 nothing was opened and the recorded flag still has its initial false, which says
    // nothing about the command.
    if (autoCloseWhenOpened >= 0)
        QCOMPARE(f.autoCloseWhenOpened, autoCloseWhenOpened == 1);
    QCOMPARE(f.state.AutoClose, autoCloseAfter);
    // Memory starts with false and the file holds true, so this is true exactly when the command
    // read the file.
    QCOMPARE(f.state.NoSound, readsSettings);

    if (command == u"mCheck_Messages")
        QVERIFY(f.state.JustLoaded); // the board rebuilt
    if (command == u"mNew_file")
        QCOMPARE(f.ui.boardUpdates, boardUpdates + 1);
    if (command == u"mShortcut")
        QCOMPARE(f.ui.calls, (QStringList{u"getSystemDirs"_s, u"createStartupShortcut"_s}));
}

void TestMainFormCommands::soundCommandsWriteTheChosenSound_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("alarm");
    QTest::newRow("today sound") << "mSound" << false;
    QTest::newRow("alarm sound") << "mSpecialSound" << true;
}

void TestMainFormCommands::soundCommandsWriteTheChosenSound()
{
    QFETCH(QString, command);
    QFETCH(bool, alarm);
    CommandFixture f;
    const QString chosen = f.dir.filePath(QStringLiteral("bell.wav"));
    writeBytes(chosen, "RIFF");
    // The picker takes the sound into memory only; the command writes the settings afterwards.
    // While it is open, the run holds its own "No sound" (the file says on) and the settings
    // file is changed on disk: neither the run's own value nor the older copy reaches the file.
    f.windows.filePicker = [&] {
        (alarm ? f.state.AlarmSoundFile : f.state.SoundFile) = chosen;
        // The command has read the settings before it opens the picker, and that turned "No sound"
        // on. Turning it off again makes memory differ from the file once more.
        f.state.NoSound = false;
        // Plays a second writer: it reads the file into a state of its own, changes one value and
        // writes it back, while the run's own state still has the old ScrollDelay.
        SharedState other;
        QCOMPARE(readSettingsFile(f.state.OptionsFile, other, nullptr), SettingsRead::Read);
        other.ScrollDelay = 7000;
        writeBytes(f.state.OptionsFile,
                   encodeFileText(formatSettings(other, Value(QDate(2026, 1, 1)))));
    };

    f.run(command);

    SharedState saved;
    QCOMPARE(readSettingsFile(f.state.OptionsFile, saved, nullptr), SettingsRead::Read);
    QCOMPARE(alarm ? saved.AlarmSoundFile : saved.SoundFile, chosen);
    // The other sound was cleared by the fixture and must still be so. This catches a command that
    // writes the chosen file to the wrong one of the two settings.
    QCOMPARE(alarm ? saved.SoundFile : saved.AlarmSoundFile, QString());
    QVERIFY(saved.NoSound);
    // The 7000 exists only on disk, so it survives only if the command merges its one change into
    // a fresh read of the file instead of writing out all of memory.
    QCOMPARE(saved.ScrollDelay, 7000);
}

void TestMainFormCommands::newMessageFileThenPickerCancel()
{
    CommandFixture f;
    const QString old = f.state.MessageFile;
    const QByteArray oldBytes = readBytes(old);
    // Set as the last step of the hook. A failed check in the lambda returns from the lambda
    // alone, and a picker that is never asked for runs no check at all; either way this stays
    // false.
    bool checked = false;
    // New Message File gets its picker through the user interface, so the hook is set on ui,
    // whereas the sound commands use the one on windows. It replaces the fixture's recorder, so
    // opened gets no entry here.
    f.ui.filePicker = [&] {
        // Before the picker opens: one new record, no file named yet.
        QCOMPARE(f.state.MessageFile, QString());
        QCOMPARE(f.state.MessageCount, 1);
        QCOMPARE(f.titleOf(1), QStringLiteral("New message file"));
        QCOMPARE(f.state.Messages(1, Field::Body).string(), QStringLiteral("New message file"));
        QCOMPARE(f.dateOf(1), f.today());
        QCOMPARE(f.state.Messages(1, Field::Repeat).string(), QStringLiteral("ONCE"));
        QVERIFY(f.state.PickNewFile);
        // Cancel, and Yes to going back to the old file.
        f.ui.answers = {UserInterface::Answer::Yes};
        // A real picker works on the fixture's state, so the cancel path under test is the
        // program's own, question included. The answer has to be in place before Escape is
        // pressed.
        FileSelector picker(f.state, f.clock, f.locale, f.ui, &f.form);
        picker.show();
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(picker.isHidden());
        checked = true;
    };

    f.run(QStringLiteral("mNew_file"));

    QVERIFY(checked);
    QCOMPARE(f.ui.boxTexts(), QStringList{QStringLiteral(
                                  "A filename must be specified. Return to old messagefile?")});
    QCOMPARE(f.state.MessageFile, old);
    QCOMPARE(f.state.MessageCount, 1);
    // One record is in memory both with the new file and with the old one, so the count alone
    // cannot tell them apart. The title shows that the old messages were loaded back.
    QCOMPARE(f.titleOf(1), QStringLiteral("Meeting"));
    // The "New message file" record was in memory in between and must not have been written over
    // the old file.
    QCOMPARE(readBytes(old), oldBytes);
}

void TestMainFormCommands::newMessageFileLeavesAutoMinimizeOff_data()
{
    QTest::addColumn<QString>("named"); // typed in the picker; empty: Cancel, back to the old file
    QTest::newRow("named") << QStringLiteral("Fresh");
    QTest::newRow("cancelled") << QString();
}

void TestMainFormCommands::newMessageFileLeavesAutoMinimizeOff()
{
    QFETCH(QString, named);
    CommandFixture f; // auto-close on in the settings file and in memory
    const QString old = f.state.MessageFile;
    f.ui.filePicker = [&] {
        FileSelector picker(f.state, f.clock, f.locale, f.ui, &f.form);
        picker.show();
        if (named.isEmpty()) {
            f.ui.answers = {UserInterface::Answer::Yes};
            picker.reject();
        } else {
            picker.findChild<QLineEdit*>(QStringLiteral("Current_File"))->setText(named);
            picker.Command1_Click();
        }
        QVERIFY(picker.isHidden());
    };

    f.run(QStringLiteral("mNew_file"));

    // The name is typed without folder or ending: "Fresh" becomes Fresh.rmf in the fixture's
    // folder.
    QCOMPARE(f.state.MessageFile,
             named.isEmpty() ? old : f.dir.filePath(named + QStringLiteral(".rmf")));
    // A user action: auto-minimize stays off for the rest of the run, and the setting stays on.
    QVERIFY(!f.state.AutoClose);
    SharedState stored;
    QString problem;
    QCOMPARE(readSettingsFile(f.state.OptionsFile, stored, &problem), SettingsRead::Read);
    // Memory has auto-close off by now. The settings are written with the new file's name, and the
    // run's cleared flag must not go along with it.
    QVERIFY(stored.AutoClose);
    QCOMPARE(stored.MessageFile, f.state.MessageFile);
}

void TestMainFormCommands::accessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menu");   // the menu that opens, if any
    QTest::addColumn<QString>("opened"); // the window that opens, if any
    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+F") << int(Qt::Key_F) << alt << "mFile"
                           << "";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << alt << "mEdit"
                           << "";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << alt << "mHelp"
                           << "";
    // The menu "&Options" and the button "N&otes" share the letter: the menu has it.
    QTest::newRow("Alt+O") << int(Qt::Key_O) << alt << "mOptions"
                           << "";
    QTest::newRow("Alt+N") << int(Qt::Key_N) << alt << ""
                           << "editor";
    QTest::newRow("Alt+S") << int(Qt::Key_S) << alt << ""
                           << "countdown";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << alt << ""
                           << "options";
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << ""
                        << "help";
}

void TestMainFormCommands::accessKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    QFETCH(QString, opened);
    CommandFixture f;
    f.activate();

    // The key goes to the window as a whole, as from a keyboard, and not to one chosen widget, so
    // Qt itself has to find the menu, button or shortcut. windowHandle() needs a created window,
    // which activate() has seen to by showing it.
    QTest::keyClick(f.form.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (!menu.isEmpty()) {
        auto* shown = f.child<QMenu>(menu);
        // The menu may open only after further events, hence the waiting form of the check.
        QTRY_VERIFY(shown->isVisible());
        shown->close();
        // The letter must open the menu and nothing more. For Alt+O this shows that the Notes
        // button did not react as well.
        QCOMPARE(f.opened, QStringList());
        return;
    }
    // A button's access key presses it a moment later.
    QTRY_COMPARE(f.opened, QStringList{opened});
}

void TestMainFormCommands::exitSequence_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("removeOutdated");
    QTest::newRow("Exit") << "mQuit" << false << true;
    QTest::newRow("close box") << "close" << false << true;
    QTest::newRow("tray's Close, minimized") << "mTrayClose" << true << true;
    QTest::newRow("Exit, outdated kept") << "mQuit" << false << false;
}

// Each route must end in the same state: other windows closed, the main window hidden, its place
// saved and the messages written. Only the outdated entry depends on the setting.
void TestMainFormCommands::exitSequence()
{
    QFETCH(QString, route);
    QFETCH(bool, minimized);
    QFETCH(bool, removeOutdated);
    CommandFixture f;
    f.add(f.today().addDays(-3), QStringLiteral("Past"));
    f.add(f.today().addDays(5), QStringLiteral("Later"));
    f.state.RemoveOutdatedOption = removeOutdated;
    f.state.ConfirmRemoval = false;
    f.state.NoSound = true;
    // Written with "No sound" on, then turned off in memory, so that the check at the end can tell
    // the file's value from the run's own.
    QVERIFY(WriteOptions(f.ctx));
    f.state.NoSound = false;
    QVERIFY(SaveMessages(f.ctx));
    f.form.show();
    f.form.move(240, 160);
    // A window of the program's own open: the exit closes it first.
    OneWindowEach real(f.ctx, f.sound, f.notifications);
    real.showMessageList(f.form);
    // A QPointer turns null if the exit deletes the list, so the check below accepts a deleted
    // window as well as a hidden one and never touches freed memory.
    QPointer<Select_Message> list = real.messageList();
    QVERIFY(list);
    if (minimized)
        f.form.Command4_Click();

    if (route == u"close")
        f.form.close();
    else
        f.run(route);

    QVERIFY(!list || !list->isVisible());
    QVERIFY(f.form.isHidden());
    // One row starts minimized. The place expected below is the same 240, 160 in that row too, so
    // the normal position is what gets saved.
    QVERIFY(!f.form.isMinimized());
    SharedState saved;
    QCOMPARE(readSettingsFile(f.state.OptionsFile, saved, nullptr), SettingsRead::Read);
    // The settings hold the position in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so
    // 240 pixels would be saved as 3600 and 160 as 2400.
    const Twips twips(f.form.logicalDpiY());
    QCOMPARE(saved.MainLeft, twips.fromPixels(240));
    QCOMPARE(saved.MainTop, twips.fromPixels(160));
    // Read back before writing: what only memory held is not saved.
    QVERIFY(saved.NoSound);
    const QByteArray file = readBytes(f.state.MessageFile);
    // The quotes are part of the search, so only a whole title counts. Past was due three days ago
    // and stays in the file only when removal is off.
    QCOMPARE(file.contains("\"Past\""), !removeOutdated);
    QVERIFY(file.contains("\"Later\""));

    // A second close request does not run the sequence again.
    f.ui.boxes.clear();
    f.form.close();
    QCOMPARE(f.ui.boxes.size(), 0);
}

void TestMainFormCommands::trayOpenRestoresTheWindow()
{
    CommandFixture f;
    f.form.show();
    f.form.Command4_Click();
    QVERIFY(f.form.isMinimized());

    f.run(QStringLiteral("mTrayOpen"));

    QVERIFY(!f.form.isMinimized());
    QVERIFY(f.form.isVisible());
    // Only a way back to the window, not a use of it.
    QVERIFY(f.state.AutoClose);
}

QTEST_MAIN(TestMainFormCommands)
#include "tst_mainform_commands.moc"
