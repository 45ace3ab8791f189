// Starts the real program as a user would: one copy runs, a second one is refused, and an
// automatic launch right after the last use is refused too. The command line is answered without
// a display and without touching a file.
#include "store/DateLocale.h"
#include "store/ItemFormat.h"
#include "store/MessageFile.h"
#include "store/NewMessage.h"
#include "store/Settings.h"
#include "store/TextCodec.h"
#include "support/FileBytes.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A message file with one message, "Dentist", due today.
QByteArray dentistToday()
{
    // Ten items, one to a line, in the order record() below lists them. The 14 is the advance
    // warning in days, here a bare number, while the records that --add writes hold it as quoted
    // text.
    return "#" + QDate::currentDate().toString(Qt::ISODate).toLatin1() +
           "#\r\n\"Dentist\"\r\n\"\"\r\n\"ONCE\"\r\n\"\"\r\n\"\"\r\n14\r\n\"\"\r\n\"\"\r\n\"\"\r\n";
}

// Replaces what the file held. A file that cannot be opened fails the running test, but QVERIFY
// returns from this helper alone, so the caller still goes on to its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program folder as a returning user has it: the program, its sounds, settings, messages and
// notes, so that it starts straight into its board without asking anything.
struct ProgramFolder {
    // Builds the folder before any program starts. A test may write a file again afterwards, as
    // the automatic launch test does with the settings.
    ProgramFolder()
    {
        program = folder.filePath(QStringLiteral("Kelvaro"));
        // A copy is started instead of the built program, so that it runs in the folder where this
        // fixture puts its settings and messages.
        QFile::copy(QStringLiteral(KELVARO_EXECUTABLE), program);
        const QString built = QFileInfo(QStringLiteral(KELVARO_EXECUTABLE)).path();
        for (const char* sound : {"Bbbbeep.wav", "pong.wav"})
            QFile::copy(built + u'/' + QLatin1StringView(sound),
                        folder.filePath(QLatin1StringView(sound)));
        writeSettings(false);
        write(QStringLiteral("Kelvaro.rmf"), dentistToday());
        write(QStringLiteral("Notes.dat"), "\"\"\r\n");
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        // A runtime directory is to be open to its owner alone, which mkpath does not see to; Qt
        // complains about one with wider permissions.
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }

    // Writes the whole settings file anew from the defaults, so a second call replaces the first
    // one's choice and leaves the messages and notes untouched.
    void writeSettings(bool noRepeatLaunch)
    {
        kelvaro::SharedState settings;
        settings.AppDir = folder.path() + u'/';
        kelvaro::applyDefaultSettings(settings);
        settings.NoRepeatLaunch = noRepeatLaunch;
        settings.RemoveOutdatedOption = false;
        write(QStringLiteral("Kelvaro.dat"),
              kelvaro::formatSettings(settings, QDate::currentDate()).toUtf8());
    }

    void write(const QString& name, const QByteArray& bytes)
    {
        writeFile(folder.filePath(name), bytes);
    }

    // A file that is missing or cannot be opened reads as empty, the same as a file with nothing
    // in it.
    QByteArray read(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts a copy of the program; it gets a home of its own, so nothing of this machine's user
    // is read or changed.
    void start(QProcess& process, const QStringList& arguments = {}) const
    {
        // Starts from the test's own environment, so that library paths and the like still reach
        // the program, and replaces only what would lead it to the user's files or screen.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // With these two XDG variables gone, the configuration and data folders fall back to
        // places below HOME, which is the temporary one. Left in place, they would point past it.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "DISPLAY"})
            env.remove(QLatin1StringView(name));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
    }

    // The folders delete themselves with the fixture. The tests declare the fixture before their
    // QProcess objects, which are thus destroyed first and kill a program still running before its
    // files go.
    QTemporaryDir folder;
    QTemporaryDir home;
    QString program;
};

// A refused start ends after its two-second notice, a refused second copy two seconds later still:
// a program still running after that is running for real. (Timers may fire a little early.)
constexpr int AutoLaunchRefusalMs = 1800;
// Four seconds less 400 ms of slack, as the limit above is two seconds less 200 ms.
constexpr int SecondCopyRefusalMs = 3600;

// Tells a program that stays up from one that was refused, by outwaiting the refusal: with 3600 ms
// it waits up to 5100 ms, with 1800 ms up to 3300 ms. A true result therefore costs the whole
// wait. The state is asked as well, because waitForFinished also returns false for reasons other
// than a timeout.
bool runsOn(QProcess& process, int longerThanMs)
{
    if (!process.waitForStarted(10000))
        return false;
    return !process.waitForFinished(longerThanMs + 1500) && process.state() == QProcess::Running;
}

// A program alone in a folder of its own, with an empty home and no display: a copy that tried to
// open a window would abort, and any file it wrote would show.
struct BareProgram {
    // Only the program is copied: no settings, sounds or messages lie beside it, so whatever
    // files() finds was put there by a test or by the program.
    BareProgram()
    {
        program = folder.filePath(QStringLiteral("Kelvaro"));
        QFile::copy(QStringLiteral(KELVARO_EXECUTABLE), program);
    }

    // Runs the program to its end; false when it did not end.
    bool run(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        // The opposite of the offscreen platform above, which would let a window open unnoticed:
        // xcb without a DISPLAY has nothing to connect to, so a command line that goes on to the
        // user interface fails the test.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1StringView(name));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        // A program that could not be started gives false here too. In both cases out and err stay
        // empty, and a program still running is killed when the process object goes.
        if (!process.waitForFinished(15000))
            return false;
        out = QString::fromLocal8Bit(process.readAllStandardOutput());
        err = QString::fromLocal8Bit(process.readAllStandardError());
        return true;
    }

    // Every file below the folder and the home, the program itself left out.
    QStringList files() const
    {
        QStringList found;
        // Pointers, because a QTemporaryDir cannot be copied into the list.
        for (const QTemporaryDir* dir : {&folder, &home}) {
            // Folders and hidden entries are listed too, so even an empty directory or a dot file
            // left in the home makes a comparison fail.
            QDirIterator it(dir->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (path != program)
                    found << path;
            }
        }
        return found;
    }

    QTemporaryDir folder;
    QTemporaryDir home;
    QString program;
    // Declared after the two folders and so destroyed before them: a program that did not end is
    // killed before its files are removed.
    QProcess process;
    QString out;
    QString err;
};

// A program folder for `--add`: settings whose defaults are not the built-in ones (a monthly
// repetition, 9 days of warning, an alarm sound of its own) and the message file with "Dentist".
struct AddFolder : BareProgram {
    // The base has made the folder and copied the program by now. Two files are added, the
    // settings and the messages, which is the count addsAMessage expects to find again at the end.
    AddFolder()
    {
        kelvaro::SharedState settings;
        settings.AppDir = folder.path() + u'/';
        kelvaro::applyDefaultSettings(settings);
        // These three values show up in the records the tests expect, which proves that --add
        // takes its defaults from the settings file and not from the program.
        settings.DefaultRepeat = QStringLiteral("MONTHLY");
        settings.DefaultAdvanceDays = 9;
        settings.AlarmSoundFile = ringSound();
        writeFile(folder.filePath(QStringLiteral("Kelvaro.dat")),
                  kelvaro::formatSettings(settings, QDate::currentDate()).toUtf8());
        writeFile(messages(), dentistToday());
    }

    QString messages() const { return folder.filePath(QStringLiteral("Kelvaro.rmf")); }
    // Only a path: the sound file itself is not created, since the tests compare the name stored
    // in the record and play nothing.
    QString ringSound() const { return folder.filePath(QStringLiteral("ring.wav")); }

    // Runs `Kelvaro --add ...`.
    bool add(const QStringList& arguments) { return run(QStringList{u"--add"_s} + arguments); }
};

// The records of a message file, each as its ten items are written in the file.
QList<QStringList> recordsIn(const QString& path)
{
    // Reads the file back through the program's own decoder and parser, then formats each cell
    // again as the file writes it. The comparison thus covers the type of an item too: a text
    // comes back in quotes, a date does not.
    kelvaro::MessageTable table;
    const kelvaro::MessageParse parse =
        kelvaro::parseMessages(kelvaro::decodeFileText(kelvaro::test::readBytes(path)), table);
    QList<QStringList> records;
    // A file that cannot be parsed to its end gives no records at all, so a caller that expects
    // two fails on the count instead of comparing half a file.
    if (!parse.complete)
        return records;
    // The rows of the table are counted from 1, the list returned from 0: row 2, the message added
    // after "Dentist", is records.at(1).
    for (int i = 1; i <= parse.records; ++i) {
        QStringList items;
        for (const kelvaro::Value& cell : table.row(i))
            items << kelvaro::formatItem(cell);
        records << items;
    }
    return records;
}

// A record as the file holds it: the date, then quoted texts, the fields that are not used empty.
QStringList record(QDate date, const QString& title, const QString& body, const QString& repeat,
                   const QString& birthYear, const QString& advance, const QString& alarm,
                   const QString& sound)
{
    // Each field but the date goes through a text value, so a warning of 9 days is expected as "9"
    // in quotes, and an empty argument as a pair of quotes.
    const auto quoted = [](const QString& text) {
        return kelvaro::formatItem(kelvaro::Value(text));
    };
    return {kelvaro::formatItem(kelvaro::Value(date)),
            quoted(title),
            quoted(body),
            quoted(repeat),
            quoted(birthYear),
            quoted({}),
            quoted(advance),
            quoted(alarm),
            quoted(sound),
            quoted({})};
}

// The English name of a weekday, as a user types it.
QString weekdayName(QDate date)
{
    // Asked of the English locale and not of the system's, so the tests type the same words on any
    // machine.
    return QLocale(QLocale::English).dayName(date.dayOfWeek());
}

} // namespace

// Each test starts the built program as a process of its own and judges it from outside: by its
// exit code, its output, how long it runs and the files it leaves. ProgramFolder serves the tests
// of the program with its board, BareProgram those of the command line and AddFolder those of
// --add. The fixtures are local to each test function call, so no data row sees the files of
// another.
class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void refusesASecondCopy();
    void loadsItsSoundAtTheFirstSound();
    void refusesAnAutomaticLaunchRightAfterTheLastUse_data();
    void refusesAnAutomaticLaunchRightAfterTheLastUse();
    void answersTheCommandLineWithoutADisplay_data();
    void answersTheCommandLineWithoutADisplay();
    void printsTheAgendaOfAFile_data();
    void printsTheAgendaOfAFile();
    void addsAMessage_data();
    void addsAMessage();
    void addsOnTheDateTyped_data();
    void addsOnTheDateTyped();
    void refusesWhatItCannotAdd_data();
    void refusesWhatItCannotAdd();
    void addsToTheFileNamed();
};

// Three starts in the same folder: the first must stay, the second must give way while the first
// runs, and the third must stay once the first has been killed.
void TestProgram::refusesASecondCopy()
{
    ProgramFolder f;
    const QByteArray messages = f.read(QStringLiteral("Kelvaro.rmf"));
    QProcess first;
    f.start(first);
    // Waiting past the longest refusal shows that the first copy was not refused itself; a shorter
    // wait could take its notice for a running program.
    QVERIFY2(runsOn(first, SecondCopyRefusalMs), first.readAllStandardError().constData());

    QProcess second;
    f.start(second);
    // The notice stays two seconds and the program waits two more before it ends.
    QElapsedTimer clock;
    // Started just after the process, so the time measured may be a little shorter than the
    // program's own; the slack in the limit covers that.
    clock.start();
    QVERIFY(second.waitForFinished(15000));
    QVERIFY2(clock.elapsed() >= SecondCopyRefusalMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    // A refusal is an ordinary end and not an error, so the exit code is 0.
    QCOMPARE(second.exitCode(), 0);
    // The second copy must not have taken the first one down with it.
    QCOMPARE(first.state(), QProcess::Running);

    // On Unix kill() sends SIGKILL, which gives the program no chance to tidy up, so whatever it
    // holds to keep others out is left as it was. The wait makes sure it is gone before the next
    // start.
    first.kill();
    first.waitForFinished();
    // The refused copy changed nothing.
    QCOMPARE(f.read(QStringLiteral("Kelvaro.rmf")), messages);

    // A lock left behind by the killed copy does not keep the next one out.
    QProcess third;
    f.start(third);
    // No argument is given and NoRepeatLaunch is off in this folder, so the only thing that could
    // turn this copy away is what the killed one left.
    QVERIFY(runsOn(third, SecondCopyRefusalMs));
    third.kill();
    third.waitForFinished();
}

void TestProgram::loadsItsSoundAtTheFirstSound()
{
    // The program itself links no sound library, nor the keyring's, the network's or libical, so
    // a start-up that plays nothing maps no sound library, and one that does not sync or touch a
    // calendar file neither QtKeychain, Qt Network nor libical.
    QProcess readelf;
    // The dynamic section names the libraries the executable itself asks for, not those that its
    // libraries or modules bring in later.
    readelf.start(u"readelf"_s, {u"--dynamic"_s, QStringLiteral(KELVARO_EXECUTABLE)});
    QVERIFY(readelf.waitForFinished(15000));
    const QByteArray needed = readelf.readAllStandardOutput();
    // A library that has to be there comes first: if readelf had printed nothing, every check for
    // an absent name below would pass without having checked a thing.
    QVERIFY(needed.contains("libQt6Widgets"));
    QVERIFY(!needed.contains("Multimedia"));
    QVERIFY(!needed.contains("libpulse"));
    QVERIFY(!needed.contains("keychain"));
    QVERIFY(!needed.contains("libQt6Network"));
    QVERIFY(!needed.contains("libical"));

    // "Dentist" is due today: the board sounds its warning as it comes up, and a copy of the
    // program in a folder of its own finds its sound module for it.
    ProgramFolder f;
    QProcess process;
    f.start(process);
    QVERIFY(process.waitForStarted(10000));
    // Lists what the running process has mapped at the moment of the call, so each call reads the
    // file afresh. Once the process is gone the answer is empty, which makes the checks for a
    // present library fail.
    const auto maps = [&process] {
        QFile file(u"/proc/%1/maps"_s.arg(process.processId()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The module is loaded some time after the start, so the list is read again and again for up
    // to 15 seconds. The checks that follow rely on this wait: before it, a missing library could
    // merely mean that the program had not got that far.
    QTRY_VERIFY_WITH_TIMEOUT(maps().contains("/kelvaro-sound.so"), 15000);
    QVERIFY(maps().contains("libQt6Multimedia"));
    // Without an account, the board up and sounding, nothing of the calendars.
    QVERIFY(!maps().contains("kelvaro-calendar.so"));
    QVERIFY(!maps().contains("libical"));
    process.kill();
    process.waitForFinished();
}

void TestProgram::refusesAnAutomaticLaunchRightAfterTheLastUse_data()
{
    // The first row is refused. The next three each take away one of its conditions, namely the
    // recent use, the option and the argument, and the program must then start. The last row
    // spells the argument as an option and is refused again.
    QTest::addColumn<bool>("noRepeatLaunch");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("minutesAgo");
    QTest::addColumn<bool>("refused");

    QTest::addRow("3 minutes after, by the autostart entry") << true << "Startup" << 3 << true;
    // With the row above, this places the end of the waiting time somewhere between 3 and 20
    // minutes without fixing it.
    QTest::addRow("20 minutes after") << true << "Startup" << 20 << false;
    QTest::addRow("option off") << false << "STARTUP" << 3 << false;
    // An empty argument here means that none is passed at all.
    QTest::addRow("started by hand") << true << "" << 3 << false;
    QTest::addRow("marked as an option") << true << "--startup" << 3 << true;
}

void TestProgram::refusesAnAutomaticLaunchRightAfterTheLastUse()
{
    QFETCH(bool, noRepeatLaunch);
    QFETCH(QString, argument);
    QFETCH(int, minutesAgo);
    QFETCH(bool, refused);
    ProgramFolder f;
    // Replaces the settings the fixture wrote, before the program can read them.
    f.writeSettings(noRepeatLaunch);
    QFile messages(f.folder.filePath(QStringLiteral("Kelvaro.rmf")));
    // Opened for reading and writing because WriteOnly alone would empty the file, and setFileTime
    // needs it open.
    QVERIFY(messages.open(QIODevice::ReadWrite));
    // The age of the message file is what tells the program of its last use: 3 minutes ago is a
    // change time 180 seconds back. This has to come after everything that writes the file, or its
    // time would be now again.
    QVERIFY(messages.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                                 QFileDevice::FileModificationTime));
    messages.close();

    QProcess process;
    // An empty string in the list would still reach the program as an argument, so a start by hand
    // gets an empty list.
    f.start(process, argument.isEmpty() ? QStringList{} : QStringList{argument});
    if (refused) {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(process.waitForFinished(15000));
        // The lower bound shows that the notice was up for its time, and that the program did not
        // simply stop at once.
        QVERIFY(clock.elapsed() >= AutoLaunchRefusalMs);
        QCOMPARE(process.exitCode(), 0);
    } else {
        // A program still running 3300 ms after its start has outlasted the notice, so it was let
        // in.
        QVERIFY(runsOn(process, AutoLaunchRefusalMs));
        process.kill();
        process.waitForFinished();
    }
}

void TestProgram::answersTheCommandLineWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 0 means answered and 2 a command line that makes no sense. The later tables also use 1, for
    // a file that is missing or damaged.
    QTest::addColumn<int>("exitCode");
    // out and err are pieces that the two streams must contain; an empty one demands that the
    // stream stay empty.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString usage = QStringLiteral("Usage: ");
    const QString tryHelp = QStringLiteral("Try 'Kelvaro --help' for more information.");
    QTest::addRow("--help") << QStringList{u"--help"_s} << 0 << usage << "";
    // The word the session's autostart passes is stepped over, whatever follows it.
    QTest::addRow("-h, with the session's mark")
        << QStringList{u"Startup"_s, u"-h"_s} << 0 << usage << "";
    // Help wins over the command beside it: no agenda is printed and no file is looked for.
    QTest::addRow("help before a command")
        << QStringList{u"--agenda"_s, u"--help"_s} << 0 << usage << "";
    QTest::addRow("--version") << QStringList{u"--version"_s} << 0 << "Kelvaro 1.0\n"
                               << "";
    QTest::addRow("-v") << QStringList{u"-v"_s} << 0 << "Kelvaro 1.0\n"
                        << "";
    QTest::addRow("unknown option") << QStringList{u"--frobnicate"_s} << 2 << ""
                                    << "Kelvaro: Unknown option 'frobnicate'.";
    // The name of the style must be taken as the value of -style; otherwise "Fusion" would be
    // reported as a stray argument before -x is reached.
    QTest::addRow("unknown short option, after good ones")
        << QStringList{u"Startup"_s, u"-style"_s, u"Fusion"_s, u"-x"_s} << 2 << ""
        << "Unknown option 'x'.";
    QTest::addRow("Qt option without its value") << QStringList{u"-style"_s} << 2 << ""
                                                 << "Missing value after '-style'.";
    QTest::addRow("stray argument") << QStringList{u"notes.txt"_s} << 2 << ""
                                    << "Unexpected argument 'notes.txt'.";
    // Neither file exists, yet the exit code is 2 and not 1: the number of files is what gets
    // refused, not their absence.
    QTest::addRow("agenda of two files")
        << QStringList{u"--agenda"_s, u"a.rmf"_s, u"b.rmf"_s} << 2 << ""
        << "--agenda reads one file, not 2.";
    // Looks for one option in the help text, so that the options of --add cannot drop out of it
    // unnoticed.
    QTest::addRow("--help describes --add")
        << QStringList{u"--help"_s} << 0 << "--birth-year <YYYY>"
        << "";
    QTest::addRow("an option of --add alone") << QStringList{u"--repeat"_s, u"daily"_s} << 2 << ""
                                              << "--repeat goes with --add.";
    QTest::addRow("--add without a title")
        << QStringList{u"--add"_s, u"today"_s} << 2 << ""
        << "--add takes a date, a title and perhaps a body, not 1 arguments.";
    QTest::addRow("--add with the agenda")
        << QStringList{u"--agenda"_s, u"--add"_s, u"today"_s, u"Dentist"_s} << 2 << ""
        << "--agenda and --add cannot be given together.";
    // Expects the hint itself; the other refusals are only checked for the "--help" in it.
    QTest::addRow("unknown option after the agenda")
        << QStringList{u"--agenda"_s, u"--today"_s} << 2 << "" << tryHelp;
    QTest::addRow("--help describes --sync")
        << QStringList{u"--help"_s} << 0 << "KELVARO_SYNC_PASSWORD"
        << "";
    QTest::addRow("an option of --sync alone")
        << QStringList{u"--server"_s, u"https://example.org/"_s} << 2 << ""
        << "--server goes with --sync.";
    QTest::addRow("--sync with --add")
        << QStringList{u"--sync"_s, u"--add"_s, u"today"_s, u"Dentist"_s} << 2 << ""
        << "--add and --sync cannot be given together.";
    QTest::addRow("--sync of two files")
        << QStringList{u"--sync"_s, u"a.rmf"_s, u"b.rmf"_s} << 2 << ""
        << "--sync reads one file, not 2.";
}

void TestProgram::answersTheCommandLineWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    BareProgram p;
    QVERIFY(p.run(arguments));
    QCOMPARE(p.process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.process.exitCode() == exitCode, qPrintable(p.err));
    // The two streams are checked apart, so an error printed to standard output, or help printed
    // to standard error, fails the row.
    if (out.isEmpty())
        QCOMPARE(p.out, QString());
    else
        QVERIFY2(p.out.contains(out), qPrintable(p.out));
    if (err.isEmpty()) {
        QCOMPARE(p.err, QString());
    } else {
        QVERIFY2(p.err.contains(err), qPrintable(p.err));
        // Whatever the reason, a refusal must also tell the user where to read on.
        QVERIFY2(p.err.contains(QStringLiteral("--help")), qPrintable(p.err));
    }
    // The folder held nothing but the program and the home was empty, so an empty list means that
    // answering left no settings, lock or folder behind.
    QCOMPARE(p.files(), QStringList());
}

void TestProgram::printsTheAgendaOfAFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");

    QTest::addRow("option, then file")
        << QStringList{u"--agenda"_s, u"<file>"_s} << 0 << "\tDentist\n";
    QTest::addRow("file, then option")
        << QStringList{u"<file>"_s, u"--agenda"_s} << 0 << "\tDentist\n";
    // The file does not exist, and that is the point: the error has to name it. Had the program
    // taken the path for the autostart word, it would have read some other file or complained of
    // something else.
    QTest::addRow("a file named like the session's mark")
        << QStringList{u"--agenda"_s, u"<folder>/startup.rmf"_s} << 1 << "";
}

void TestProgram::printsTheAgendaOfAFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    BareProgram p;
    const QString file = p.folder.filePath(QStringLiteral("mine.rmf"));
    writeFile(file, dentistToday());
    // replaceInStrings works inside each string, so "<folder>/startup.rmf" becomes a full path
    // while the other arguments stay as they are.
    arguments.replaceInStrings(QStringLiteral("<file>"), file);
    arguments.replaceInStrings(QStringLiteral("<folder>"), p.folder.path());
    QVERIFY(p.run(arguments));
    QVERIFY2(p.process.exitCode() == exitCode, qPrintable(p.err));
    if (out.isEmpty()) {
        QCOMPARE(p.out, QString());
        // The file it was asked for is the one it names.
        QVERIFY2(p.err.contains(QStringLiteral("startup.rmf")), qPrintable(p.err));
    } else {
        // Only the end is compared, since what stands before the tab depends on the day.
        QVERIFY2(p.out.endsWith(out), qPrintable(p.out));
    }
    // Reading leaves the file where it is and adds nothing beside it, not even a settings file.
    QCOMPARE(p.files(), QStringList{file});
}

void TestProgram::addsAMessage_data()
{
    // Each row gives what is typed after --add, the record expected in the file and the end of the
    // line printed.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("line");

    const QDate today = QDate::currentDate();
    const QDate tomorrow = today.addDays(1);
    // Stands for the path of the alarm sound, which is known only once the test has made its
    // folder.
    const QString ring = u"<ring>"_s;
    // Only a date and a title are typed, so MONTHLY and 9 must come from the settings. Without an
    // alarm the sound stays empty, although the settings name one.
    QTest::addRow("the options' defaults")
        << QStringList{u"tomorrow"_s, u"Call the garage"_s}
        << record(tomorrow, u"Call the garage"_s, {}, u"MONTHLY"_s, {}, u"9"_s, {}, {})
        << "  (1 day)\tCall the garage\n";
    // Each option given beats its default: ONCE over MONTHLY and 0 over 9. The line break typed as
    // a bare newline is stored as CR LF.
    QTest::addRow("--repeat once, --advance and a body of two lines")
        << QStringList{u"today"_s,    u"Dentist again"_s, u"Bring the card\nand the letter"_s,
                       u"--repeat"_s, u"once"_s,          u"--advance"_s,
                       u"0"_s}
        << record(today, u"Dentist again"_s, u"Bring the card\r\nand the letter"_s, u"ONCE"_s, {},
                  u"0"_s, {}, {})
        << "  (Today)\tDentist again\n";
    // The hour is filled up to two digits in the file and in the printed line. The sound from the
    // settings goes into the record now that there is an alarm.
    QTest::addRow("--alarm, the hour in one digit")
        << QStringList{u"tomorrow"_s, u"Call the garage"_s, u"--alarm"_s, u"9:30"_s}
        << record(tomorrow, u"Call the garage"_s, {}, u"MONTHLY"_s, {}, u"9"_s, u"09:30"_s, ring)
        << " / 09:30 h  (1 day)\tCall the garage\n";
    // The word is taken in any case, and the file keeps its own spelling of it, DAYLY. The 9 days
    // of the settings must give way to 0, because a daily message has no advance warning.
    QTest::addRow("--repeat daily has no advance warning")
        << QStringList{u"tomorrow"_s, u"Pills"_s, u"--repeat"_s, u"Daily"_s}
        << record(tomorrow, u"Pills"_s, {}, u"DAYLY"_s, {}, u"0"_s, {}, {}) << "  (1 day)\tPills\n";
    // A birthday of long ago moves on to this year's, in five days.
    const QDate birthday = today.addDays(5);
    // The date typed is in the year 2000 with the month and day that lie five days ahead. 2000 was
    // a leap year, so 29 February works as well. The record must hold the coming date, not the
    // typed one, and 31 is the longest warning allowed.
    QTest::addRow("--repeat yearly, --birth-year, a date long past")
        << QStringList{QDate(2000, birthday.month(), birthday.day()).toString(Qt::ISODate),
                       u"Anna"_s,
                       u"--repeat"_s,
                       u"YEARLY"_s,
                       u"--birth-year"_s,
                       u"1990"_s,
                       u"--advance"_s,
                       u"31"_s}
        << record(birthday, u"Anna"_s, {}, u"YEARLY"_s, u"1990"_s, u"31"_s, {}, {})
        << u"  (5 days) - %1 yrs\tAnna\n"_s.arg(today.year() - 1990);
}

void TestProgram::addsAMessage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, added);
    QFETCH(QString, line);
    AddFolder p;
    // The expected record gets the real path of the sound; rows without the mark are left
    // unchanged.
    added.replaceInStrings(u"<ring>"_s, p.ringSound());
    QVERIFY(p.add(arguments));
    QVERIFY2(p.process.exitCode() == 0, qPrintable(p.err));
    // Nothing may be said on standard error when the message was added, not even a remark.
    QCOMPARE(p.err, QString());
    QVERIFY2(p.out.endsWith(line), qPrintable(p.out));
    // The day label starts with the date the message got.
    const QDate date = QDate::fromString(added.constFirst().mid(1, 10), Qt::ISODate);
    // The date was cut out of the expected record from between its marks: "#2026-03-16#" without
    // its first character, ten characters long, is 2026-03-16.
    QVERIFY2(p.out.contains(kelvaro::DateLocale().shortDate(date)), qPrintable(p.out));
    // One line in all, so the day label and the message share it, and "Dentist" is not listed
    // along with the new message.
    QCOMPARE(p.out.count(u'\n'), 1);

    const QList<QStringList> records = recordsIn(p.messages());
    QCOMPARE(records.size(), 2);
    // The message that was there keeps its place, and the new one follows it.
    QCOMPARE(records.at(0).at(1), u"\"Dentist\""_s);
    QCOMPARE(records.at(1), added);
    // Nothing but the message file was written.
    QCOMPARE(p.files().size(), 2);
}

void TestProgram::addsOnTheDateTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");

    // All dates are counted from today, as the program counts them, so the rows hold on any day of
    // the week or year.
    const QDate today = QDate::currentDate();
    QTest::addRow("today") << u"today"_s << today;
    QTest::addRow("TOMORROW") << u"TOMORROW"_s << today.addDays(1);
    // The name of today's weekday means the next one: typed on a Monday, "Monday" is seven days
    // ahead and not today.
    QTest::addRow("today's own weekday: a week ahead") << weekdayName(today) << today.addDays(7);
    // Three letters in lower case are enough. Together with the row above and the one below, this
    // covers the nearest day a weekday name can mean, the farthest and the last one before it.
    QTest::addRow("tomorrow's weekday, three letters")
        << weekdayName(today.addDays(1)).left(3).toLower() << today.addDays(1);
    QTest::addRow("a weekday in six days, upper case")
        << weekdayName(today.addDays(6)).toUpper() << today.addDays(6);
    QTest::addRow("yyyy-mm-dd") << today.addDays(40).toString(Qt::ISODate) << today.addDays(40);
    // The test writes the date with its own locale and the program reads it with the one it finds.
    // They agree because run() passes the locale variables on unchanged.
    QTest::addRow("the locale's short date")
        << kelvaro::DateLocale().shortDate(today.addDays(3)) << today.addDays(3);
}

void TestProgram::addsOnTheDateTyped()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    AddFolder p;
    // Added as a single date, so the monthly repetition of the settings has no part in the date
    // that is stored.
    QVERIFY(p.add({typed, u"Typed"_s, u"--repeat"_s, u"once"_s}));
    QVERIFY2(p.process.exitCode() == 0, qPrintable(p.err));
    const QList<QStringList> records = recordsIn(p.messages());
    QCOMPARE(records.size(), 2);
    // Only the date is compared here; addsAMessage looks at the whole record.
    QCOMPARE(records.at(1).at(0), kelvaro::formatItem(kelvaro::Value(date)));
}

void TestProgram::refusesWhatItCannotAdd_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The message file as it is before the attempt, which must be the same afterwards, byte for
    // byte.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    const QByteArray dentist = dentistToday();
    const QString thisYear = QString::number(QDate::currentDate().year());
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    QByteArray full;
    // As many copies as the list can hold, so that one more message is one too many.
    for (int i = 0; i < kelvaro::MaxMessages; ++i)
        full += dentist;

    QTest::addRow("no date") << QStringList{u"31-31-2030"_s, u"Dentist"_s} << dentist << 2
                             << "\"31-31-2030\" is no date";
    // A single blank is typed: a title made of nothing but spaces counts as empty.
    QTest::addRow("empty title") << QStringList{u"tomorrow"_s, u" "_s} << dentist << 2
                                 << "The title is empty.";
    // One character above the limit, the shortest title that must be refused.
    QTest::addRow("title too long")
        << QStringList{u"tomorrow"_s, QString(kelvaro::MaxTitleLength + 1, u'x')} << dentist << 2
        << "a title holds at most 32767";
    QTest::addRow("title of two lines") << QStringList{u"tomorrow"_s, u"Call\nthe garage"_s}
                                        << dentist << 2 << "The title is one line";
    QTest::addRow("alarm at 25:00")
        << QStringList{u"tomorrow"_s, u"Dentist"_s, u"--alarm"_s, u"25:00"_s} << dentist << 2
        << "--alarm takes a time of day as HH:MM";
    // The error has to quote what was typed, so the piece looked for is the value and not the
    // general rule.
    QTest::addRow("alarm without minutes")
        << QStringList{u"tomorrow"_s, u"Dentist"_s, u"--alarm"_s, u"9"_s} << dentist << 2
        << "not \"9\"";
    QTest::addRow("unknown repetition")
        << QStringList{u"tomorrow"_s, u"Dentist"_s, u"--repeat"_s, u"fortnightly"_s} << dentist << 2
        << "--repeat takes once, daily, weekly, monthly or yearly";
    // 32 is the first number past the end of the range, as -1 below is the first before it.
    QTest::addRow("advance of 32 days")
        << QStringList{u"tomorrow"_s, u"Dentist"_s, u"--advance"_s, u"32"_s} << dentist << 2
        << "it can be 0 to 31";
    // The value begins with a dash and must still be read as the number given to --advance, not as
    // an option of its own.
    QTest::addRow("advance below 0")
        << QStringList{u"tomorrow"_s, u"Dentist"_s, u"--advance"_s, u"-1"_s} << dentist << 2
        << "it can be 0 to 31";
    QTest::addRow("advance in words")
        << QStringList{u"tomorrow"_s, u"Dentist"_s, u"--advance"_s, u"two"_s} << dentist << 2
        << "--advance takes a number of days";
    QTest::addRow("advance on a daily message")
        << QStringList{u"tomorrow"_s, u"Pills"_s, u"--repeat"_s, u"daily"_s, u"--advance"_s, u"3"_s}
        << dentist << 2 << "A daily message has no advance warning.";
    // 999 is the last year below the range; the next row tries the first one above it. The upper
    // end is the current year, so it is worked out when the test runs.
    QTest::addRow("birth year 999") << QStringList{u"tomorrow"_s, u"Anna"_s,         u"--repeat"_s,
                                                   u"yearly"_s,   u"--birth-year"_s, u"999"_s}
                                    << dentist << 2 << u"is not from 1000 to "_s + thisYear;
    QTest::addRow("birth year next year")
        << QStringList{u"tomorrow"_s,     u"Anna"_s,
                       u"--repeat"_s,     u"yearly"_s,
                       u"--birth-year"_s, QString::number(QDate::currentDate().year() + 1)}
        << dentist << 2 << u"is not from 1000 to "_s + thisYear;
    // No --repeat is typed: the message is monthly through the default in the settings, and the
    // check must use that default.
    QTest::addRow("birth year of a monthly message")
        << QStringList{u"tomorrow"_s, u"Anna"_s, u"--birth-year"_s, u"1990"_s} << dentist << 2
        << "A year of birth belongs to a yearly message.";
    // A single date in the past has no repetition to move it forward, unlike the yearly date from
    // 2000 that addsAMessage adds.
    QTest::addRow("one date, yesterday")
        << QStringList{yesterday, u"Dentist"_s, u"--repeat"_s, u"once"_s} << dentist << 2
        << "would be removed as outdated";
    QTest::addRow("full message list")
        << QStringList{u"tomorrow"_s, u"Dentist"_s} << full << 2
        << "The message list is full: Kelvaro keeps at most 1000 messages.";
    // One whole record followed by a second that breaks off inside its title. The first must not
    // be saved back without the rest, so the program adds nothing and ends with 1, as the fault is
    // in the file and not in what was typed.
    QTest::addRow("damaged message file")
        << QStringList{u"tomorrow"_s, u"Dentist"_s} << QByteArray(dentist + "#2026-03-16#\r\n\"Cut")
        << 1 << "could not be read whole; nothing was added.";
    // A file named by hand is not created when it is missing; the mistyped name is reported
    // instead.
    QTest::addRow("--file that does not exist")
        << QStringList{u"tomorrow"_s, u"Dentist"_s, u"--file"_s, u"<folder>/none.rmf"_s} << dentist
        << 1 << "none.rmf\" not found";
}

void TestProgram::refusesWhatItCannotAdd()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    AddFolder p;
    // Puts the row's file in place of the one AddFolder wrote. It has the same name, so the list
    // of files taken next does not depend on the row.
    kelvaro::test::writeBytes(p.messages(), file);
    const QStringList before = p.files();
    arguments.replaceInStrings(u"<folder>"_s, p.folder.path());
    QVERIFY(p.add(arguments));
    QVERIFY2(p.process.exitCode() == exitCode, qPrintable(p.err));
    QVERIFY2(p.err.contains(err), qPrintable(p.err));
    QCOMPARE(p.out, QString());
    // Compares bytes and not records, so even rewriting the same messages in another form would be
    // noticed.
    QCOMPARE(kelvaro::test::readBytes(p.messages()), file);
    // No copy, temporary file or "none.rmf" may be left behind by the refusal.
    QCOMPARE(p.files(), before);
}

void TestProgram::addsToTheFileNamed()
{
    // Two message files lie in the folder, each with "Dentist" alone, so the count of records
    // shows which of them got the new one.
    AddFolder p;
    const QString other = p.folder.filePath(u"work.rmf"_s);
    writeFile(other, dentistToday());
    QVERIFY(p.add({u"tomorrow"_s, u"Call the garage"_s, u"--file"_s, other}));
    QVERIFY2(p.process.exitCode() == 0, qPrintable(p.err));
    QCOMPARE(recordsIn(other).size(), 2);
    QCOMPARE(recordsIn(other).at(1).at(1), u"\"Call the garage\""_s);
    // The program's own file is left alone.
    QCOMPARE(kelvaro::test::readBytes(p.messages()), dentistToday());
}

// The test itself runs without a graphical application, so it needs no display; the platform of
// the programs it starts is set by the fixtures.
QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
