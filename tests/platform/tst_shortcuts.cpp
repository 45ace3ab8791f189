/*
 * Checks the desktop entries that put the program in the session's startup folder and on the
 * desktop, and the lookup of the folders they go to. The shortcut tests take a program file and
 * three real folders from ShortcutFixture, call CreateStartupShortcut or CreateDesktopShortcut,
 * and then look at the notices and boxes in the fake user interface and at the files left behind.
 * To check an Exec line they read it back as a launcher would and compare the resulting arguments
 * with the ones meant, not with a fixed spelling. The folder lookup is tested once with fake
 * folders and once with the XDG variables pointed into a temporary home.
 */
#include "platform/DesktopEntry.h"
#include "platform/Shortcuts.h"
#include "support/FakeSpecialFolders.h"
#include "support/FakeUserInterface.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvaro;
using kelvaro::test::FakeSpecialFolders;
using kelvaro::test::FakeUserInterface;

namespace {

const QString EntryFile = QStringLiteral("Kelvaro v1.0 Beta.desktop");
const QString TemporaryFile = QStringLiteral("Kelvaro Temporary.desktop");

// The argument list a launcher makes of an Exec value: string escapes undone first, then the
// quoting, then "%%" turned into "%". Any other field code fails the test.
QStringList launcherArguments(const QString& exec)
{
    // This pass has to be finished before the quoting is read: four backslashes in the file become
    // two here, and the next pass makes one of those two when they stand inside quotes.
    QString unescaped;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == u'\\' && i + 1 < exec.size()) {
            const QChar next = exec[++i];
            // A backslash before a character without a meaning of its own gives that character, so
            // a doubled backslash gives one. A backslash at the very end has nothing to escape and
            // is kept.
            unescaped += next == u's'   ? QChar(u' ')
                         : next == u'n' ? QChar(u'\n')
                         : next == u't' ? QChar(u'\t')
                         : next == u'r' ? QChar(u'\r')
                                        : next;
        } else {
            unescaped += exec[i];
        }
    }
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    // Tells an empty quoted argument from no argument at all: a "" b gives three arguments, the
    // middle one empty, while two spaces in a row between a and b give only two.
    bool started = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes) {
            // Inside quotes a backslash escapes just these four characters. Before any other it
            // stays in the argument as an ordinary character.
            if (c == u'\\' && i + 1 < unescaped.size() &&
                QStringLiteral("\"`$\\").contains(unescaped[i + 1]))
                current += unescaped[++i];
            else if (c == u'"')
                inQuotes = false;
            else
                current += c;
        } else if (c == u' ') {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else if (c == u'"') {
            // A quote may also open in the middle of an argument, and closing it does not end the
            // argument: a"b c"d is the single argument ab cd.
            inQuotes = true;
            started = true;
        } else {
            current += c;
            started = true;
        }
    }
    // The last argument has no space after it to end it.
    if (started)
        arguments << current;
    for (QString& argument : arguments) {
        QString plain;
        // Field codes are looked at after the splitting, argument by argument: 100%%/%%f becomes
        // 100%/%f.
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] == u'%') {
                // A single percent sign, also one at the very end, replaces the whole result with
                // one text that names the argument, so the comparison in the calling test fails
                // and shows where it was.
                if (i + 1 >= argument.size() || argument[i + 1] != u'%')
                    return {QStringLiteral("field code in ") + argument};
                ++i;
            }
            plain += argument[i];
        }
        argument = plain;
    }
    return arguments;
}

// A file that cannot be opened gives an empty text, so a missing entry shows up in the caller's
// comparison and not here.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString execOf(const QString& entryText)
{
    for (const QString& line : entryText.split(u'\n')) {
        // The match is at the start of the line, so TryExec= is not taken for it. The value is
        // returned with its escapes still in place, for launcherArguments to undo.
        if (line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5);
    }
    return {};
}

// The file must have some content for this to return true. It gets no executable permission, and
// the shortcut tests expect success with it all the same.
bool makeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n") > 0;
}

// A program file and the three special folders, each in a temporary folder of its own.
struct ShortcutFixture {
    ShortcutFixture()
    {
        // The folders are really made, because the shortcut functions refuse to work with one that
        // is missing.
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        for (const char* folder : {"applications", "autostart", "Desktop"})
            QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        state.ProgramsDir = dir.filePath(QStringLiteral("applications"));
        state.StartupDir = dir.filePath(QStringLiteral("autostart"));
        state.DesktopDir = dir.filePath(QStringLiteral("Desktop"));
        target = dir.filePath(QStringLiteral("bin/Kelvaro"));
        makeFile(target);
    }
    // These paths are put together from the state at the time of the call, so they follow a test
    // that points a folder elsewhere.
    QString inStartup() const { return state.StartupDir + u'/' + EntryFile; }
    QString onDesktop() const { return state.DesktopDir + u'/' + EntryFile; }
    QString temporary() const { return state.ProgramsDir + u'/' + TemporaryFile; }

    // Deletes the whole tree when the fixture goes out of scope, so no test finds the entries of
    // another.
    QTemporaryDir dir;
    SharedState state;
    FakeUserInterface ui;
    QString target;
};

} // namespace

class TestShortcuts : public QObject {
    Q_OBJECT

private slots:
    void folderIdFromIndex_data();
    void folderIdFromIndex();
    void systemDirs_data();
    void systemDirs();
    void xdgFolders();
    void startupShortcut();
    void startupShortcutRefused_data();
    void startupShortcutRefused();
    void startupShortcutThatCannotBeWritten();
    void desktopShortcut();
    void desktopShortcutRefused_data();
    void desktopShortcutRefused();
    void execQuoting_data();
    void execQuoting();
    void entriesValidate();
};

void TestShortcuts::folderIdFromIndex_data()
{
    // From 2 to 11 an index stands for itself, 12 jumps to the desktop's 16, and a number below
    // the range gives 0.
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("id");
    QTest::addRow("below the range") << 1 << 0;
    QTest::addRow("programs") << 2 << 2;
    QTest::addRow("startup") << 7 << 7;
    QTest::addRow("last plain id") << 11 << 11;
    QTest::addRow("desktop") << 12 << 16;
}

void TestShortcuts::folderIdFromIndex()
{
    QFETCH(int, n);
    QFETCH(int, id);
    QCOMPARE(FolderIdFromIndex(n), id);
}

void TestShortcuts::systemDirs_data()
{
    QTest::addColumn<QList<qint32>>("missing");
    QTest::addColumn<QStringList>("boxes");
    QTest::addRow("all found") << QList<qint32>{} << QStringList{};
    // Unlike the other two folders, a missing programs folder is passed over without a box; just
    // its path ends up empty.
    QTest::addRow("no programs folder") << QList<qint32>{2} << QStringList{};
    QTest::addRow("no startup folder")
        << QList<qint32>{7} << QStringList{QStringLiteral("Error: Startup folder not found")};
    // With both missing there are two boxes, startup before desktop.
    QTest::addRow("no startup, no desktop")
        << QList<qint32>{7, 16}
        << QStringList{QStringLiteral("Error: Startup folder not found"),
                       QStringLiteral("Error: Desktop folder not found")};
}

void TestShortcuts::systemDirs()
{
    QFETCH(QList<qint32>, missing);
    QFETCH(QStringList, boxes);

    FakeSpecialFolders folders;
    // Folder 5 is found as well but belongs to none of the three paths in the state, so it must
    // not turn up in any of them.
    const QMap<qint32, QString> paths{{2, QStringLiteral("/p/applications")},
                                      {7, QStringLiteral("/p/autostart")},
                                      {16, QStringLiteral("/p/Desktop")},
                                      {5, QStringLiteral("/p/Documents")}};
    for (auto it = paths.begin(); it != paths.end(); ++it) {
        if (!missing.contains(it.key()))
            folders.folders.insert(it.key(), it.value());
    }
    SharedState state;
    // Old values to start from, so that a folder that is not found is seen to clear its path and
    // not merely to leave it alone.
    state.ProgramsDir = state.StartupDir = state.DesktopDir = QStringLiteral("/old");
    FakeUserInterface ui;

    GetSystemDirs(state, ui, folders);

    // The list is the same in every row: a missing folder does not cut the search short, and ids
    // whose folders the state has no use for here, such as 5, are asked for too.
    QCOMPARE(folders.asked, (QList<qint32>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16}));
    QCOMPARE(state.ProgramsDir, missing.contains(2) ? QString() : paths[2]);
    QCOMPARE(state.StartupDir, missing.contains(7) ? QString() : paths[7]);
    QCOMPARE(state.DesktopDir, missing.contains(16) ? QString() : paths[16]);
    QCOMPARE(ui.boxTexts(), boxes);
    // The texts say "Error", yet the boxes have the plain style and not the Critical one that the
    // shortcut functions use.
    for (const FakeUserInterface::Box& box : ui.boxes)
        QCOMPARE(box.style, int(UserInterface::Ok));
}

void TestShortcuts::xdgFolders()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config));
    // The variables stay changed for the rest of the process. The shortcut tests are not affected,
    // as their folders come from the fixture.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    // Opening for writing empties the file first, so a second call replaces the earlier line
    // instead of adding to it.
    auto setDesktop = [&config](const QByteArray& line) {
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        return dirs.open(QIODevice::WriteOnly) && dirs.write(line) > 0;
    };
    // A name other than "Desktop" shows that the folder is taken from this file and is not a fixed
    // default, and $HOME has to be expanded to the temporary home.
    QVERIFY(setDesktop("XDG_DESKTOP_DIR=\"$HOME/Bureaublad\"\n"));

    const XdgSpecialFolders folders;
    QCOMPARE(folders.location(SpecialFolders::Startup), config + QStringLiteral("/autostart"));
    QCOMPARE(folders.location(SpecialFolders::Programs),
             home.filePath(QStringLiteral("data/applications")));
    // Autostart and applications folders are made when missing; the desktop is the user's.
    QVERIFY(QFileInfo(config + QStringLiteral("/autostart")).isDir());
    QVERIFY(QFileInfo(home.filePath(QStringLiteral("data/applications"))).isDir());
    QCOMPARE(folders.location(SpecialFolders::Desktop),
             home.filePath(QStringLiteral("Bureaublad")));
    // The path is given although nothing exists there. Refusing a desktop folder that is missing
    // is left to CreateDesktopShortcut.
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Bureaublad"))));
    // A folder id outside the three kinds asked for above has no location.
    QCOMPARE(folders.location(5), std::nullopt);

    // In user-dirs.dirs a folder set to the home folder itself counts as switched off, so there is
    // no desktop to report. The same folders object has to notice the change, which means it may
    // not hold on to its first answer.
    QVERIFY(setDesktop("XDG_DESKTOP_DIR=\"$HOME/\"\n"));
    QCOMPARE(folders.location(SpecialFolders::Desktop), std::nullopt);
}

void TestShortcuts::startupShortcut()
{
    ShortcutFixture f;
    QVERIFY(QDir(f.state.StartupDir).isEmpty());

    CreateStartupShortcut(f.state, f.ui, f.target);

    QCOMPARE(f.ui.notices, QStringList{QStringLiteral("Shortcut to Startup folder created.")});
    QVERIFY(f.ui.boxes.isEmpty());
    const QString entry = readFile(f.inStartup());
    // The entry starts the program with the extra argument "Startup", which the desktop entry does
    // not have.
    QCOMPARE(launcherArguments(execOf(entry)), (QStringList{f.target, QStringLiteral("Startup")}));
    // The line breaks on both sides pin the whole line, so neither a longer name nor a key such as
    // GenericName would pass.
    QVERIFY(entry.contains(QStringLiteral("\nName=Kelvaro v1.0 Beta\n")));
    // Once the program is removed, the session skips the entry instead of failing to start it.
    QVERIFY(entry.contains(QStringLiteral("\nTryExec=") + f.target + u'\n'));
    // The entry is the only file in the folder: nothing used in writing it may stay behind.
    QCOMPARE(QDir(f.state.StartupDir).entryList(QDir::Files), QStringList{EntryFile});

    CreateStartupShortcut(f.state, f.ui, f.target);

    // Still the one notice of the first call. The second call answers with a box instead and
    // leaves the file as it was.
    QCOMPARE(f.ui.notices.size(), 1);
    QCOMPARE(f.ui.boxTexts(), QStringList{QStringLiteral(
                                  "Shortcut to Startup folder already exists, no need to create "
                                  "another one...")});
    QCOMPARE(readFile(f.inStartup()), entry);
}

void TestShortcuts::startupShortcutRefused_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("style");
    // The %1 is filled with the path of the program when the test compares, since the temporary
    // folder is not known before.
    QTest::addRow("program missing") << "program"
                                     << "Exceptional error! The file: %1 was not found. Could not "
                                        "create shortcut to startup folder."
                                     << int(UserInterface::Critical);
    QTest::addRow("folder missing")
        << "folder"
        << "Unable to create shortcut. Startup folder not found" << int(UserInterface::Critical);
    QTest::addRow("no folder known")
        << "empty"
        << "Unable to create shortcut. Startup folder not found" << int(UserInterface::Critical);
}

void TestShortcuts::startupShortcutRefused()
{
    QFETCH(QString, situation);
    QFETCH(QString, box);
    QFETCH(int, style);
    ShortcutFixture f;
    // The program case changes the target and leaves the folders intact; the other two spoil the
    // startup folder and leave the program in place.
    if (situation == QStringLiteral("program"))
        f.target = f.dir.filePath(QStringLiteral("bin/Gone"));
    else if (situation == QStringLiteral("folder"))
        f.state.StartupDir = f.dir.filePath(QStringLiteral("no such folder"));
    else
        f.state.StartupDir.clear();

    CreateStartupShortcut(f.state, f.ui, f.target);

    // A text without %1 comes out of arg() unchanged, so the same line serves all the rows.
    QCOMPARE(f.ui.boxTexts(), QStringList{box.arg(f.target)});
    QCOMPARE(f.ui.boxes.first().style, style);
    QVERIFY(f.ui.notices.isEmpty());
    // Looks into the fixture's own folder by name, because the state may point somewhere else by
    // now.
    QVERIFY(QDir(f.dir.filePath(QStringLiteral("autostart"))).isEmpty());
    // With no folder known this path is "/Kelvaro v1.0 Beta.desktop", so an entry written to the
    // root by mistake would be noticed too.
    QVERIFY(!QFileInfo::exists(f.state.StartupDir + u'/' + EntryFile));
}

void TestShortcuts::startupShortcutThatCannotBeWritten()
{
    ShortcutFixture f;
    // A folder where the entry should go: the entry cannot be written, even by root.
    QVERIFY(QDir(f.state.StartupDir).mkdir(EntryFile));

    CreateStartupShortcut(f.state, f.ui, f.target);

    // The folder in the way must count neither as a written entry, which would give a notice, nor
    // as a shortcut that already exists, which would give a different box.
    QVERIFY(f.ui.notices.isEmpty());
    QCOMPARE(f.ui.boxes.size(), 1);
    // Just the beginning is compared; what stands inside the brackets is left open.
    QVERIFY2(f.ui.boxes.first().text.startsWith(
                 QStringLiteral("Unable to create shortcut in the Startup folder (")),
             qPrintable(f.ui.boxes.first().text));
    QCOMPARE(f.ui.boxes.first().style, int(UserInterface::Critical));
}

void TestShortcuts::desktopShortcut()
{
    ShortcutFixture f;

    CreateDesktopShortcut(f.state, f.ui, f.target);

    QVERIFY(f.ui.boxes.isEmpty());
    // Success is silent here, whereas the startup shortcut announces itself with a notice.
    QVERIFY(f.ui.notices.isEmpty());
    const QString entry = readFile(f.onDesktop());
    // The program alone, without the "Startup" argument.
    QCOMPARE(launcherArguments(execOf(entry)), QStringList{f.target});
    QVERIFY(entry.contains(QStringLiteral("\nName=Kelvaro v1.0 Beta\n")));
    // Desktops commonly refuse to launch an entry lying on the desktop unless its file is
    // executable.
    QVERIFY(QFileInfo(f.onDesktop()).permissions() & QFile::ExeOwner);
    // The programs folder has to exist for this shortcut, as the refusals show, but nothing may
    // remain in it afterwards.
    QVERIFY(QDir(f.state.ProgramsDir).isEmpty());

    // A second time the entry on the desktop stays as it was, and still nothing is left behind.
    CreateDesktopShortcut(f.state, f.ui, f.target);

    QCOMPARE(f.ui.boxTexts(), QStringList{QStringLiteral(
                                  "Shortcut to Desktop already exists, no need to create another "
                                  "one...")});
    QCOMPARE(readFile(f.onDesktop()), entry);
    QVERIFY(QDir(f.state.ProgramsDir).isEmpty());
    QCOMPARE(QDir(f.state.DesktopDir).entryList(QDir::Files), QStringList{EntryFile});
}

void TestShortcuts::desktopShortcutRefused_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("box");
    QTest::addRow("program missing") << "program"
                                     << "Exceptional error! The file: %1 was not found. Could not "
                                        "create shortcut on the desktop.";
    QTest::addRow("desktop missing") << "desktop"
                                     << "Unable to create shortcut. Desktop folder not found";
    QTest::addRow("no desktop known") << "empty"
                                      << "Unable to create shortcut. Desktop folder not found";
    // The entry cannot be made: said so rather than passed over in silence.
    QTest::addRow("programs folder missing") << "programs"
                                             << "Unable to create shortcut on the desktop.";
}

void TestShortcuts::desktopShortcutRefused()
{
    // The situation picks the one thing that is spoiled: the program, the desktop folder (missing
    // or unknown) or, as the last case, the programs folder.
    QFETCH(QString, situation);
    QFETCH(QString, box);
    ShortcutFixture f;
    if (situation == QStringLiteral("program"))
        f.target = f.dir.filePath(QStringLiteral("bin/Gone"));
    else if (situation == QStringLiteral("desktop"))
        f.state.DesktopDir = f.dir.filePath(QStringLiteral("no such desktop"));
    else if (situation == QStringLiteral("empty"))
        f.state.DesktopDir.clear();
    else
        f.state.ProgramsDir = f.dir.filePath(QStringLiteral("no such programs"));

    CreateDesktopShortcut(f.state, f.ui, f.target);

    QCOMPARE(f.ui.boxTexts(), box.isEmpty() ? QStringList{} : QStringList{box.arg(f.target)});
    if (!box.isEmpty())
        QCOMPARE(f.ui.boxes.first().style, int(UserInterface::Critical));
    QVERIFY(f.ui.notices.isEmpty());
    // Both folders are looked up by name in the fixture, since the state may no longer point to
    // them. A refusal must leave neither an entry on the desktop nor a half-finished one among the
    // programs.
    QVERIFY(QDir(f.dir.filePath(QStringLiteral("Desktop"))).isEmpty());
    QVERIFY(QDir(f.dir.filePath(QStringLiteral("applications"))).isEmpty());
}

void TestShortcuts::execQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addRow("plain") << "/opt/kelvaro/Kelvaro";
    QTest::addRow("spaces") << "/home/anna/My Programs/Kelvaro v1/Kelvaro";
    // Quotes and dollar signs need a backslash inside the quoting, and that backslash must itself
    // survive the string escapes.
    QTest::addRow("quotes and dollar") << "/home/anna/\"quoted\" $HOME/Kelvaro";
    // One backslash in the path has to come through both levels of escaping as exactly one.
    QTest::addRow("backslash and backtick") << "/home/anna/back\\slash/`tick`/Kelvaro";
    // The %f is part of a folder name here. Left as a single percent sign it would be read as a
    // field code, and launcherArguments would reject it.
    QTest::addRow("percent") << "/home/anna/100%/%f/Kelvaro";
    // No shell reads the value, so these must arrive just as they stand; the single quote, for
    // one, opens no quoting.
    QTest::addRow("shell characters") << "/home/anna/a&b;c|d(e)*?#~'<>/Kelvaro";
    QTest::addRow("accents") << "/home/anna/Bureaublad/Kelvarö/Kelvaro";
}

void TestShortcuts::execQuoting()
{
    QFETCH(QString, program);
    // The argument with a space must come back as one argument and not as two, also when the
    // program's path needs no quoting.
    const QStringList arguments{QStringLiteral("Startup"), QStringLiteral("two words")};
    const QString exec = desktopEntryExec(program, arguments);
    // Comparing after the round trip accepts any spelling that a launcher would read back
    // correctly.
    QCOMPARE(launcherArguments(exec), QStringList{program} + arguments);
}

void TestShortcuts::entriesValidate()
{
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (scripts/setup installs it)");

    ShortcutFixture f;
    // Space, quotes, dollar and percent in the folder, backslash and backtick in the file name:
    // the difficult characters of the quoting rows together in one real path, this time judged by
    // an independent program.
    const QString folder = f.dir.filePath(QStringLiteral("My \"Programs\" $1 100%"));
    QVERIFY(QDir().mkpath(folder));
    f.target = folder + QStringLiteral("/back\\slash `Kelvaro`");
    QVERIFY(makeFile(f.target));

    CreateStartupShortcut(f.state, f.ui, f.target);
    CreateDesktopShortcut(f.state, f.ui, f.target);

    for (const QString& entry : {f.inStartup(), f.onDesktop()}) {
        // The shortcut functions report failure through boxes, which this test does not look at,
        // so a missing entry has to be caught here before the validator gets its path.
        QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
        QProcess validate;
        validate.start(validator, {entry});
        QVERIFY(validate.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(validate.readAllStandardOutput() +
                                                      validate.readAllStandardError());
        QVERIFY2(validate.exitCode() == 0, qPrintable(output));
        // The output is searched as well, so that a warning fails the test even when the exit code
        // is 0.
        QVERIFY2(!output.contains(QStringLiteral("error:")) &&
                     !output.contains(QStringLiteral("warning:")),
                 qPrintable(output));
    }
}

// The user interface is a fake one and no window is opened, so the tests need no display.
QTEST_GUILESS_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
