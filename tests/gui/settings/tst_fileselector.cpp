/*
 * Drives the file picker through its five modes (open, sound, alarm sound, save as, new file)
 * against real files on disk. A test builds a PickerFixture, which lays out folders, fills the
 * shared state and writes a settings file that agrees with it. The test then sets a mode, works
 * the controls as a user would, and compares four things: what the picker shows, the state in
 * memory, the files on disk, and the boxes and notices recorded by the user interface object.
 * Answers to questions have to be queued before the action that asks them.
 */
#include "gui/settings/FileSelector.h"
#include "store/PathRoutines.h"
#include "store/Settings.h"
#include "support/CaptionFits.h"
#include "support/Controls.h"
#include "support/FakeSound.h"
#include "support/FileBytes.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// One record of ten items in file form.
QByteArray record(const QByteArray& date, const QByteArray& title)
{
    // The ten items in order: date between # signs, title, body, "ONCE", two empty strings, the
    // bare number 14, three empty strings. Titles differ from file to file, so a test can tell
    // from titleOf(1) or the raw bytes which file a record came from.
    return "#" + date + "#\r\n\"" + title +
           "\"\r\n\"body\"\r\n\"ONCE\"\r\n\"\"\r\n\"\"\r\n14\r\n"
           "\"\"\r\n\"\"\r\n\"\"\r\n";
}

// Three folders: "files" with two message files (one named in capitals), a hidden one and a text
// file; "sounds" with two wave files (one in capitals), a hidden one and a message file; "app",
// the program's folder, with its settings file and one message file. The message file in use
// is files/Diary.rmf, whose record is in the table, and the settings name it.
struct PickerFixture : StoreFixture {
    // The picker member is constructed before this body sets the paths. It therefore has to take
    // its folder and file from the state when it is shown, not when it is built.
    PickerFixture()
    {
        for (const char* name : {"files", "files/sub", "sounds", "app"})
            QDir(dir.path()).mkpath(QLatin1String(name));
        files = dir.filePath(QStringLiteral("files"));
        sounds = dir.filePath(QStringLiteral("sounds"));
        // AppDir ends in a slash, while files and sounds do not. That is why App.rmf is appended
        // to it directly below and the other names bring their own slash.
        state.AppDir = dir.filePath(QStringLiteral("app")) + u'/';
        state.OptionsFile = defaultOptionsFile(state);
        state.MessageFile = files + QStringLiteral("/Diary.rmf");
        // Both sounds start as the same file, so a test that changes one of them can see at once
        // whether the other was touched.
        state.SoundFile = sounds + QStringLiteral("/Bell.wav");
        state.AlarmSoundFile = sounds + QStringLiteral("/Bell.wav");

        writeBytes(state.MessageFile, record("2026-03-20", "Diary record"));
        writeBytes(files + QStringLiteral("/OTHER.RMF"), record("2026-04-01", "Other record"));
        writeBytes(files + QStringLiteral("/.hidden.rmf"), record("2026-04-01", "Hidden"));
        writeBytes(files + QStringLiteral("/notes.txt"), "notes");
        writeBytes(files + QStringLiteral("/sub/Inner.rmf"), record("2026-04-01", "Inner"));
        for (const char* name : {"Bell.wav", "LOUD.WAV", ".quiet.wav", "x.rmf"})
            writeBytes(sounds + u'/' + QLatin1String(name), "RIFF");
        writeBytes(state.AppDir + QStringLiteral("App.rmf"), record("2026-04-01", "App"));
        // Puts the record of Diary.rmf in the table without reading the file, so table and file
        // agree from the start.
        add(QDate(2026, 3, 20), QStringLiteral("Diary record"));
        // Has to come last: the settings file takes its paths from the state, and tests later
        // compare it with the state or expect its bytes unchanged.
        WriteOptions(ctx);
    }

    // Sets the one Pick flag the opener sets and shows the picker.
    void open(const QString& mode)
    {
        // All five flags are assigned on each call, so a flag left from an earlier mode is
        // cleared. A mode string that matches none of the five leaves them all false.
        state.PickOpenFile = mode == u"open";
        state.PickSound = mode == u"sound";
        state.PickAlarmSound = mode == u"alarm sound";
        state.PickSaveAs = mode == u"save as";
        state.PickNewFile = mode == u"new file";
        picker.show();
    }
    // What "New Message File..." leaves before the picker opens: one new record, no file name.
    void startNewFile()
    {
        // Blanking the table and setting the count to 0 makes the record added next number 1,
        // which is where titleOf(1) looks for it. The settings file is left alone and still names
        // Diary.rmf, the file a user can return to.
        state.Messages.fill(QString());
        state.MessageCount = 0;
        add(today(), QStringLiteral("New message file"));
        state.MessageFile.clear();
        open(QStringLiteral("new file"));
    }

    template <typename T> T* child(const char* name)
    {
        // Controls are found by object name, so renaming one in the dialog breaks the accessors
        // below at run time, not when compiling.
        return controlOf<T>(&picker, QLatin1String(name));
    }
    QLineEdit* box() { return child<QLineEdit>("Current_File"); }
    QListWidget* fileList() { return child<QListWidget>("File1"); }
    QListWidget* folderList() { return child<QListWidget>("Dir1"); }
    QComboBox* driveList() { return child<QComboBox>("Drive1"); }
    QStringList listedFiles()
    {
        // Keeps the order of the list, so comparing the result with an expected list checks the
        // sorting as well as the names.
        QStringList names;
        for (int i = 0; i < fileList()->count(); ++i)
            names << fileList()->item(i)->text();
        return names;
    }
    // Clicks a file of the list, as the user does.
    void choose(const QString& name)
    {
        // Exact matching keeps a name from also finding longer names that contain it. When a check
        // here fails it leaves this helper, not the test that called it; the failure is still
        // recorded.
        const QList<QListWidgetItem*> found = fileList()->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the list widget around it.
        const QRect place = fileList()->visualItemRect(found.first());
        QTest::mouseClick(fileList()->viewport(), Qt::LeftButton, {}, place.center());
        QVERIFY(found.first()->isSelected());
    }
    // What the settings file on disk says, read as the next start reads it.
    SharedState savedSettings()
    {
        SharedState saved;
        QString problem;
        // A failed read gives a warning and not a failed check. The caller's comparison with the
        // expected path is what then decides the test.
        if (readSettingsFile(state.OptionsFile, saved, &problem) != SettingsRead::Read)
            qWarning("settings file: %s", qPrintable(problem));
        return saved;
    }

    QString files;
    QString sounds;
    // Declared here, in the derived struct, so the state, clock, locale and ui of the base exist
    // before the picker is given them and outlive it.
    FileSelector picker{state, clock, locale, ui};
};

// The style expected of the questions that could lose data: Yes and No, with the second button as
// the default, so a stray Enter does not confirm.
constexpr int Confirm =
    UserInterface::YesNo | UserInterface::Question | UserInterface::DefaultButton2;

} // namespace

// QTest calls the private slots by itself. A slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row with a fresh fixture, so no row sees files or
// state left by another.
class TestFileSelector : public QObject {
    Q_OBJECT
private slots:
    void modes_data();
    void modes();
    void clickingAFileNamesItOnlyInSaveAs_data();
    void clickingAFileNamesItOnlyInSaveAs();
    void savesUnderTheTypedName_data();
    void savesUnderTheTypedName();
    void asksBeforeOverwriting_data();
    void asksBeforeOverwriting();
    void refusesAPathInTheNameBox_data();
    void refusesAPathInTheNameBox();
    void openSavesTheCurrentFileFirst();
    void openKeepsADamagedFileAside();
    void soundModesTakeTheirOwnSound_data();
    void soundModesTakeTheirOwnSound();
    void okWithoutAUsableFileChangesNothing_data();
    void okWithoutAUsableFileChangesNothing();
    void newFileLeftWithoutAName_data();
    void newFileLeftWithoutAName();
    void foldersOpenFromTheKeyboard();
    void unreadableDriveGoesBack();
};

void TestFileSelector::modes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("box"); // the box's text ends with this
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("focus");

    // Hidden files are never listed; the patterns ignore case.
    const QStringList messageFiles{QStringLiteral("Diary.rmf"), QStringLiteral("OTHER.RMF")};
    const QStringList waves{QStringLiteral("Bell.wav"), QStringLiteral("LOUD.WAV")};
    QTest::addRow("open") << "open"
                          << "Open message file (.rmf)"
                          << "files" << messageFiles << "Diary.rmf" << false << "File1";
    // The file is Bell.wav, but the box shows the sound's path in lower case. Only the end is
    // compared, because the front of the path depends on where the test folder lies and may be
    // shortened.
    QTest::addRow("sound") << "sound"
                           << "Standard warning sound (.wav)"
                           << "sounds" << waves << "/sounds/bell.wav" << false << "File1";
    QTest::addRow("alarm sound") << "alarm sound"
                                 << "Alarm sound (.wav)"
                                 << "sounds" << waves << "/sounds/bell.wav" << false << "File1";
    QTest::addRow("save as") << "save as"
                             << "Save message file as"
                             << "files" << messageFiles << "Diary.rmf" << true << "Current_File";
    // A new file has no name yet, so there is no folder to take from it: the picker starts in the
    // program's folder with an empty box.
    QTest::addRow("new file") << "new file"
                              << "Save new message file as"
                              << "app" << QStringList{QStringLiteral("App.rmf")} << QString()
                              << true << "Current_File";
}

void TestFileSelector::modes()
{
    QFETCH(QString, mode);
    QFETCH(QString, caption);
    QFETCH(QString, folder);
    QFETCH(QStringList, listed);
    QFETCH(QString, box);
    QFETCH(bool, editable);
    QFETCH(QString, focus);
    PickerFixture f;
    // Clearing the name is enough for what this test looks at. The table keeps its Diary record,
    // unlike after startNewFile.
    if (mode == u"new file")
        f.state.MessageFile.clear();

    f.open(mode);

    QCOMPARE(f.picker.windowTitle(), caption);
    QVERIFY(captionFits(f.picker));
    // Compared without a trailing slash. For "new file" this also shows that the slash at the end
    // of AppDir is dropped.
    QCOMPARE(f.picker.folder(), f.dir.filePath(folder));
    QCOMPARE(f.listedFiles(), listed);
    const QString text = f.box()->text();
    // Any text ends with an empty string, so the last part is needed: when the row expects an
    // empty box, the text itself must be empty. The limit of 40 characters applies to the long
    // paths of the sound modes too.
    QVERIFY2(text.endsWith(box) && text.size() <= 40 && (!box.isEmpty() || text.isEmpty()),
             qPrintable(text));
    QCOMPARE(f.box()->isReadOnly(), !editable);
    QCOMPARE(f.child<QGroupBox>("Frame2")->title(),
             editable ? QStringLiteral("Enter filename (extension \".rmf\"):")
                      : QStringLiteral("Current file:"));
    // focusWidget of the window names the child that would get the keys even when the window is
    // not active, so the check does not depend on the window system giving it focus.
    QCOMPARE(f.picker.focusWidget()->objectName(), focus);
    // The name comes up selected, so the first key typed replaces it instead of adding to it.
    if (mode == u"save as")
        QCOMPARE(f.box()->selectedText(), QStringLiteral("Diary.rmf"));
    // The folder list shows where the files are, the drive list that folder's volume.
    QCOMPARE(f.folderList()->currentItem()->text().trimmed(), folder);
    // Where the volume cannot be told (a chroot, whose / is no mount point), the root stands in.
    const QString volume = QStorageInfo(f.dir.path()).rootPath();
    QCOMPARE(f.driveList()->currentText(), volume.isEmpty() ? QDir::rootPath() : volume);
    QVERIFY(f.ui.boxes.isEmpty());
}

// Clicking copies the name into the box in "save as" alone. In "open" the box goes on showing the
// current file, and for a new file it stays empty, so an existing name is not taken over by a
// click.
void TestFileSelector::clickingAFileNamesItOnlyInSaveAs_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("box");
    QTest::addRow("save as") << "save as"
                             << "OTHER.RMF";
    QTest::addRow("new file") << "new file"
                              << "";
    QTest::addRow("open") << "open"
                          << "Diary.rmf";
}

void TestFileSelector::clickingAFileNamesItOnlyInSaveAs()
{
    QFETCH(QString, mode);
    QFETCH(QString, box);
    PickerFixture f;
    if (mode == u"new file") {
        f.startNewFile();
        // The new file starts in the app folder, which has no OTHER.RMF. The picker has to be
        // moved before there is such a file to click.
        f.picker.showFolder(f.files);
    } else {
        f.open(mode);
    }
    f.choose(QStringLiteral("OTHER.RMF"));
    QCOMPARE(f.box()->text(), box);
}

void TestFileSelector::savesUnderTheTypedName_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved"); // empty: refused, the picker stays open

    // The extension is added unless the name already ends in it, whatever its case. "report"
    // becomes "report.rmf", and "report.RMF" stays as typed.
    QTest::addRow("report") << "save as"
                            << "report"
                            << "report.rmf";
    QTest::addRow("capitals kept") << "save as"
                                   << "report.RMF"
                                   << "report.RMF";
    // As long as the extension itself, but not equal to it: a name of four characters must still
    // get ".rmf" and become "abcd.rmf".
    QTest::addRow("four characters") << "save as"
                                     << "abcd"
                                     << "abcd.rmf";
    // The shortest name that can carry the extension, one character and ".rmf"; it must not become
    // "a.rmf.rmf".
    QTest::addRow("five with extension") << "save as"
                                         << "a.rmf"
                                         << "a.rmf";
    // Only the end of the name counts. An ".rmf" in the middle does not stop the extension from
    // being added.
    QTest::addRow("extension not at the end") << "save as"
                                              << "old.rmf.bak"
                                              << "old.rmf.bak.rmf";
    // ".rmf" alone becomes ".rmf.rmf", a hidden file here: nothing could find it again.
    QTest::addRow("extension alone") << "save as"
                                     << ".rmf"
                                     << "";
    QTest::addRow("new file") << "new file"
                              << "fresh"
                              << "fresh.rmf";
}

void TestFileSelector::savesUnderTheTypedName()
{
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    PickerFixture f;
    if (mode == u"new file")
        f.startNewFile();
    else
        f.open(mode);
    // "save as" is already in this folder, while "new file" starts in the app folder. Moving both
    // lets one expected path serve all rows.
    f.picker.showFolder(f.files);
    const QString before = f.state.MessageFile;

    f.box()->setText(typed);
    f.picker.Command1_Click();

    if (saved.isEmpty()) {
        QVERIFY(f.picker.isVisible());
        // The box keeps the name as it was completed, so ".rmf" shows as ".rmf.rmf" and the user
        // sees what was refused.
        QCOMPARE(f.box()->text(), typed + QStringLiteral(".rmf"));
        QCOMPARE(f.state.MessageFile, before);
        QCOMPARE(f.ui.boxes.size(), 1);
        // Diary.rmf, OTHER.RMF, .hidden.rmf and notes.txt make 4; the sub folder is not a file.
        // Hidden files are counted because the refused name would have been one.
        QCOMPARE(QDir(f.files).entryList(QDir::Files | QDir::Hidden).size(), 4);
        return;
    }
    const QString path = f.files + u'/' + saved;
    QCOMPARE(f.picker.result(), int(QDialog::Accepted));
    QCOMPARE(f.box()->text(), saved);
    QCOMPARE(f.state.MessageFile, path);
    // The saved file must hold the table's first record: "Diary record" for "save as", "New
    // message file" for the new one.
    QVERIFY(readBytes(path).contains(f.titleOf(1).toUtf8()));
    QCOMPARE(f.savedSettings().MessageFile, path);
    // The notice gives the file name without its folder, though the state and the settings keep
    // the full path.
    QCOMPARE(f.ui.notices, QStringList{QStringLiteral("Saving messagefile as: ") + saved});
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestFileSelector::asksBeforeOverwriting_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addRow("No") << false;
    QTest::addRow("Yes") << true;
}

void TestFileSelector::asksBeforeOverwriting()
{
    QFETCH(bool, overwrite);
    PickerFixture f;
    f.open(QStringLiteral("save as"));
    const QString report = f.files + QStringLiteral("/report.rmf");
    // Written after the picker has listed the folder, so report.rmf is not in the list. The
    // question can come only from a look at the disk.
    writeBytes(report, record("2026-01-01", "Old report"));
    f.ui.answers << (overwrite ? UserInterface::Answer::Yes : UserInterface::Answer::No);

    f.box()->setText(QStringLiteral("report"));
    f.picker.Command1_Click();

    QCOMPARE(f.ui.boxes.size(), 1);
    // The user typed "report"; the question names the full path with the extension added, which is
    // the file that would be lost.
    QCOMPARE(f.ui.boxes[0].text, QStringLiteral("File %1 exists. Overwrite?").arg(report));
    QCOMPARE(f.ui.boxes[0].title, QStringLiteral("Please confirm"));
    QCOMPARE(f.ui.boxes[0].style, Confirm);
    // With No the old contents, "Old report", have to survive; with Yes the table's record
    // replaces them.
    QCOMPARE(readBytes(report).contains("Diary record"), overwrite);
    QCOMPARE(f.state.MessageFile, overwrite ? report : f.files + QStringLiteral("/Diary.rmf"));
    // The settings must follow the state both ways: to the new file after Yes, still at Diary.rmf
    // after No.
    QCOMPARE(f.savedSettings().MessageFile, f.state.MessageFile);
    // Refused, the picker stays open with the name as it was made.
    QCOMPARE(f.picker.isVisible(), !overwrite);
    QCOMPARE(f.box()->text(), QStringLiteral("report.rmf"));
}

void TestFileSelector::refusesAPathInTheNameBox_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reset"); // what the box goes back to
    QTest::addRow("save as") << "save as"
                             << "Diary.rmf";
    QTest::addRow("new file") << "new file"
                              << "";
}

void TestFileSelector::refusesAPathInTheNameBox()
{
    QFETCH(QString, mode);
    QFETCH(QString, reset);
    PickerFixture f;
    if (mode == u"new file")
        f.startNewFile();
    else
        f.open(mode);
    // Starts the typing from an empty box, so the name put back by the refusal is the only other
    // text in the result.
    f.box()->clear();

    QTest::keyClicks(f.box(), QStringLiteral("../elsewhere"));

    QCOMPARE(f.ui.boxTexts(),
             QStringList{QStringLiteral("Please omit pathname when entering a filename")});
    // The two dots are taken, the slash raises the box and puts the reset text back, and the
    // remaining keys are added to it. For "save as" this gives "Diary.rmfelsewhere", for a new
    // file "elsewhere".
    QCOMPARE(f.box()->text(), reset + QStringLiteral("elsewhere"));
    // A separator put in without typing is refused on OK.
    f.box()->setText(QStringLiteral("sub/x"));
    f.picker.Command1_Click();
    QCOMPARE(f.ui.boxes.size(), 2);
    QCOMPARE(f.box()->text(), reset);
    QVERIFY(f.picker.isVisible());
    // The folder files/sub does exist, so in "save as" a path let through could really be written
    // there.
    QVERIFY(!QFile::exists(f.files + QStringLiteral("/sub/x.rmf")));
}

void TestFileSelector::openSavesTheCurrentFileFirst()
{
    PickerFixture f;
    f.add(QDate(2026, 3, 21), QStringLiteral("Typed before opening"));
    // The added record is only in the table. This flag marks the table as differing from its file.
    f.state.MessagesChanged = true;
    f.open(QStringLiteral("open"));
    const QString other = f.files + QStringLiteral("/OTHER.RMF");

    // A double click on a file is OK: the first click, then the second.
    f.choose(QStringLiteral("OTHER.RMF"));
    // Empty match flags mean an exact match, as Qt::MatchExactly is 0. The item is needed again
    // for the place of the second click.
    const QListWidgetItem* item = f.fileList()->findItems(QStringLiteral("OTHER.RMF"), {})[0];
    QTest::mouseDClick(f.fileList()->viewport(), Qt::LeftButton, {},
                       f.fileList()->visualItemRect(item).center());

    // The typed record has to be in the old file, because loading OTHER.RMF replaces the table
    // that held it.
    QVERIFY(readBytes(f.files + QStringLiteral("/Diary.rmf")).contains("Typed before opening"));
    QCOMPARE(f.state.MessageFile, other);
    QCOMPARE(f.savedSettings().MessageFile, other);
    // The table held two records before. A count of 1 shows that it was replaced and not added to.
    QCOMPARE(f.state.MessageCount, qint16(1));
    QCOMPARE(f.titleOf(1), QStringLiteral("Other record"));
    QCOMPARE(f.ui.notices, QStringList{QStringLiteral("Reading messagefile: OTHER.RMF")});
    QVERIFY(f.state.JustLoaded);
    QCOMPARE(f.ui.boardUpdates, 1);
    QVERIFY(f.ui.boxes.isEmpty());
    QCOMPARE(f.picker.result(), int(QDialog::Accepted));
}

void TestFileSelector::openKeepsADamagedFileAside()
{
    PickerFixture f;
    const QString cut = f.files + QStringLiteral("/cut.rmf");
    // One whole record, then a second that stops inside its title with the quote still open. What
    // can be read is one record, and that one is expected in the table.
    const QByteArray bytes = record("2026-04-01", "Whole") + "#2026-04-02#\r\n\"Half";
    // Written before the picker opens, so that it is in the list to be chosen.
    writeBytes(cut, bytes);
    f.open(QStringLiteral("open"));

    f.choose(QStringLiteral("cut.rmf"));
    f.picker.Command1_Click();

    QCOMPARE(f.state.MessageFile, cut);
    QCOMPARE(f.state.MessageCount, qint16(1));
    QCOMPARE(f.titleOf(1), QStringLiteral("Whole"));
    QCOMPARE(f.ui.boxes.size(), 1);
    const QString text = f.ui.boxes[0].text;
    // The message has to say both that the file is damaged and where the copy went, with the full
    // path of the .bak file.
    QVERIFY2(text.contains(QStringLiteral("damaged")) && text.contains(cut + u".bak"_s),
             qPrintable(text));
    // The copy must be byte for byte the damaged file, including the half record that was not
    // loaded, so nothing is lost when the table is saved later.
    QCOMPARE(readBytes(cut + QStringLiteral(".bak")), bytes);
    // Opening only reads it; the previous file was the one saved.
    QCOMPARE(readBytes(cut), bytes);
    QCOMPARE(f.ui.boardUpdates, 1);
}

void TestFileSelector::soundModesTakeTheirOwnSound_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addRow("sound") << "sound";
    QTest::addRow("alarm sound") << "alarm sound";
}

void TestFileSelector::soundModesTakeTheirOwnSound()
{
    QFETCH(QString, mode);
    PickerFixture f;
    const QString bell = f.state.SoundFile;
    const QByteArray settings = readBytes(f.state.OptionsFile);
    f.open(mode);

    // Enter in the file list is OK.
    f.choose(QStringLiteral("LOUD.WAV"));
    QTest::keyClick(f.fileList(), Qt::Key_Return);

    const QString loud = f.sounds + QStringLiteral("/LOUD.WAV");
    // One field takes the chosen file and the other keeps Bell.wav. Writing both, or the wrong
    // one, fails one of these two comparisons.
    QCOMPARE(f.state.SoundFile, mode == u"sound" ? loud : bell);
    QCOMPARE(f.state.AlarmSoundFile, mode == u"sound" ? bell : loud);
    // The opener decides when the settings are written.
    QCOMPARE(readBytes(f.state.OptionsFile), settings);
    QCOMPARE(f.state.MessageFile, f.files + QStringLiteral("/Diary.rmf"));
    QVERIFY(f.ui.boxes.isEmpty());
    QCOMPARE(f.picker.result(), int(QDialog::Accepted));
}

void TestFileSelector::okWithoutAUsableFileChangesNothing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("choose"); // a file chosen, then deleted before OK
    QTest::addColumn<QString>("message");

    const QString none = QStringLiteral("No file selected. Nothing changed");
    const QString gone = QStringLiteral(
        "Unknown error. File selected not valid. Possibly problem with zero-length file");
    // Opening a picker does not select a file by itself, so OK straight away counts as nothing
    // chosen, even though a current file is shown in the box.
    QTest::addRow("open, nothing chosen") << "open" << QString() << none;
    QTest::addRow("sound, nothing chosen") << "sound" << QString() << none;
    QTest::addRow("alarm sound, nothing chosen") << "alarm sound" << QString() << none;
    QTest::addRow("save as, empty box") << "save as" << QString() << none;
    QTest::addRow("open, file gone") << "open"
                                     << "OTHER.RMF" << gone;
    QTest::addRow("sound, file gone") << "sound"
                                      << "LOUD.WAV" << gone;
}

void TestFileSelector::okWithoutAUsableFileChangesNothing()
{
    QFETCH(QString, mode);
    QFETCH(QString, choose);
    QFETCH(QString, message);
    PickerFixture f;
    const QByteArray diary = readBytes(f.state.MessageFile);
    const QByteArray settings = readBytes(f.state.OptionsFile);
    // A copy, not a reference, so the comparisons after OK are against the values from before.
    const SharedState before = f.state;
    f.open(mode);
    // The box starts with the current name, which OK would save under. It has to be emptied to
    // reach the case without a name.
    if (mode == u"save as")
        f.box()->clear();
    if (!choose.isEmpty()) {
        f.choose(choose);
        // Removed after the click, so the list still shows and selects a file that is no longer
        // there when OK looks for it.
        QVERIFY(QFile::remove(f.picker.folder() + u'/' + choose));
    }

    f.picker.Command1_Click();

    QCOMPARE(f.ui.boxTexts(), QStringList{message});
    QCOMPARE(f.state.MessageFile, before.MessageFile);
    QCOMPARE(f.state.SoundFile, before.SoundFile);
    QCOMPARE(f.state.AlarmSoundFile, before.AlarmSoundFile);
    QCOMPARE(f.titleOf(1), QStringLiteral("Diary record"));
    QCOMPARE(readBytes(f.state.MessageFile), diary);
    QCOMPARE(readBytes(f.state.OptionsFile), settings);
    QCOMPARE(f.ui.boardUpdates, 0);
    // These cases close the picker after the message. A refused name in "save as" or an unanswered
    // new file keeps it open instead.
    QVERIFY(!f.picker.isVisible());
}

void TestFileSelector::newFileLeftWithoutAName_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("returnToOld");

    QTest::addRow("Cancel, Yes") << "cancel" << true;
    QTest::addRow("Cancel, No") << "cancel" << false;
    QTest::addRow("Escape, Yes") << "escape" << true;
    QTest::addRow("close box, No") << "close" << false;
    QTest::addRow("close box, Yes") << "close" << true;
    QTest::addRow("OK without a name, No") << "ok" << false;
    QTest::addRow("OK without a name, Yes") << "ok" << true;
}

void TestFileSelector::newFileLeftWithoutAName()
{
    QFETCH(QString, how);
    QFETCH(bool, returnToOld);
    PickerFixture f;
    const QString diary = f.state.MessageFile;
    // Taken before startNewFile, so a save of the new table over the old file would show as a
    // difference.
    const QByteArray diaryBytes = readBytes(diary);
    f.startNewFile();
    f.ui.answers << (returnToOld ? UserInterface::Answer::Yes : UserInterface::Answer::No);

    // Four ways out of the picker: Cancel button, Escape, the window's close box, and OK with an
    // empty box. All must lead to the same single question, since leaving without a name would
    // strand a table that belongs to no file.
    if (how == u"cancel")
        QTest::mouseClick(f.child<QPushButton>("Command2"), Qt::LeftButton);
    else if (how == u"escape")
        QTest::keyClick(f.box(), Qt::Key_Escape);
    else if (how == u"close")
        f.picker.close();
    else
        f.picker.Command1_Click();

    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].text,
             QStringLiteral("A filename must be specified. Return to old messagefile?"));
    QCOMPARE(f.ui.boxes[0].title, QStringLiteral("Please confirm"));
    QCOMPARE(f.ui.boxes[0].style, Confirm);
    // No keeps the picker open, even when it was the window's own close that asked.
    QCOMPARE(f.picker.isVisible(), !returnToOld);
    // Either the old file is back, or the new table waits for its name: no save went anywhere.
    QCOMPARE(f.state.MessageFile, returnToOld ? diary : QString());
    // After Yes the old record is back in the table, although startNewFile blanked it. One board
    // update goes with that reload; after No nothing changed, so there is none.
    QCOMPARE(f.titleOf(1),
             returnToOld ? QStringLiteral("Diary record") : QStringLiteral("New message file"));
    QCOMPARE(f.ui.boardUpdates, returnToOld ? 1 : 0);
    QCOMPARE(readBytes(diary), diaryBytes);
    // Nothing may have been written into the folder the picker stood in, for example under an
    // empty or made-up name.
    QCOMPARE(QDir(f.state.AppDir).entryList({QStringLiteral("*.rmf")}, QDir::Files),
             QStringList{QStringLiteral("App.rmf")});
}

void TestFileSelector::foldersOpenFromTheKeyboard()
{
    PickerFixture f;
    f.open(QStringLiteral("open"));
    QListWidget* folders = f.folderList();
    // Matched by the end of the text, because an entry may have blanks before the folder name.
    const QList<QListWidgetItem*> sub =
        folders->findItems(QStringLiteral("sub"), Qt::MatchEndsWith);
    QCOMPARE(sub.size(), 1);

    // Enter in the folder list opens the folder rather than pressing OK.
    folders->setCurrentItem(sub.first());
    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(f.picker.folder(), f.files + QStringLiteral("/sub"));
    QCOMPARE(f.listedFiles(), QStringList{QStringLiteral("Inner.rmf")});
    // Had Enter reached OK, with no file chosen, a message would have appeared and the picker
    // would have closed.
    QVERIFY(f.picker.isVisible());
    QVERIFY(f.ui.boxes.isEmpty());

    // The folders above it lead back up.
    const QList<QListWidgetItem*> up =
        folders->findItems(QStringLiteral("files"), Qt::MatchEndsWith);
    QCOMPARE(up.size(), 1);
    folders->setCurrentItem(up.first());
    // Key_Enter is the keypad's key and Key_Return the main one. Qt tells them apart, so each is
    // tried once.
    QTest::keyClick(folders, Qt::Key_Enter);
    QCOMPARE(f.picker.folder(), f.files);
    QCOMPARE(f.listedFiles().size(), 2);
}

void TestFileSelector::unreadableDriveGoesBack()
{
    PickerFixture f;
    f.open(QStringLiteral("sound"));
    QComboBox* drives = f.driveList();
    const QString drive = drives->currentText();
    // A volume that went away after the list was made.
    drives->addItem(QStringLiteral("/no/such/volume"));
    drives->setCurrentIndex(drives->count() - 1);

    f.picker.Drive1_Change();

    QCOMPARE(f.ui.boxTexts(), QStringList{QStringLiteral("Uh-oh, trying to access invalid drive")});
    // The drive list has to go back together with the folder. Otherwise it would name a volume
    // whose files are not the ones listed.
    QCOMPARE(drives->currentText(), drive);
    QCOMPARE(f.picker.folder(), f.sounds);
}

// The include after this line is needed because a class with Q_OBJECT stands in a source file: its
// moc output must be compiled along with it.
QTEST_MAIN(TestFileSelector)
#include "tst_fileselector.moc"
