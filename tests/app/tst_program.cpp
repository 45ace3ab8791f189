// Starts the real program as a user would: one copy runs, a second one is refused, and an
// automatic launch right after the last use is refused too. The command line is answered without
// a display and without touching a file.
#include "store/Settings.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A message file with one message, "Dentist", due today.
QByteArray dentistToday()
{
    return "#" + QDate::currentDate().toString(Qt::ISODate).toLatin1() +
           "#\r\n\"Dentist\"\r\n\"\"\r\n\"ONCE\"\r\n\"\"\r\n\"\"\r\n14\r\n\"\"\r\n\"\"\r\n\"\"\r\n";
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program folder as a returning user has it: the program, its sounds, settings, messages and
// notes, so that it starts straight into its board without asking anything.
struct ProgramFolder {
    ProgramFolder()
    {
        program = folder.filePath(QStringLiteral("Kelvaro"));
        QFile::copy(QStringLiteral(KELVARO_EXECUTABLE), program);
        const QString built = QFileInfo(QStringLiteral(KELVARO_EXECUTABLE)).path();
        for (const char* sound : {"Bbbbeep.wav", "pong.wav"})
            QFile::copy(built + u'/' + QLatin1StringView(sound),
                        folder.filePath(QLatin1StringView(sound)));
        writeSettings(false);
        write(QStringLiteral("Kelvaro.rmf"), dentistToday());
        write(QStringLiteral("Notes.dat"), "\"\"\r\n");
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }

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

    QByteArray read(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts a copy of the program; it gets a home of its own, so nothing of this machine's user
    // is read or changed.
    void start(QProcess& process, const QStringList& arguments = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "DISPLAY"})
            env.remove(QLatin1StringView(name));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
    }

    QTemporaryDir folder;
    QTemporaryDir home;
    QString program;
};

// A refused start ends after its two-second notice, a refused second copy two seconds later still:
// a program still running after that is running for real. (Timers may fire a little early.)
constexpr int AutoLaunchRefusalMs = 1800;
constexpr int SecondCopyRefusalMs = 3600;

bool runsOn(QProcess& process, int longerThanMs)
{
    if (!process.waitForStarted(10000))
        return false;
    return !process.waitForFinished(longerThanMs + 1500) && process.state() == QProcess::Running;
}

// A program alone in a folder of its own, with an empty home and no display: a copy that tried to
// open a window would abort, and any file it wrote would show.
struct BareProgram {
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
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1StringView(name));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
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
        for (const QTemporaryDir* dir : {&folder, &home}) {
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
    QProcess process;
    QString out;
    QString err;
};

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void refusesASecondCopy();
    void refusesAnAutomaticLaunchRightAfterTheLastUse_data();
    void refusesAnAutomaticLaunchRightAfterTheLastUse();
    void answersTheCommandLineWithoutADisplay_data();
    void answersTheCommandLineWithoutADisplay();
    void printsTheAgendaOfAFile_data();
    void printsTheAgendaOfAFile();
};

void TestProgram::refusesASecondCopy()
{
    ProgramFolder f;
    const QByteArray messages = f.read(QStringLiteral("Kelvaro.rmf"));
    QProcess first;
    f.start(first);
    QVERIFY2(runsOn(first, SecondCopyRefusalMs), first.readAllStandardError().constData());

    QProcess second;
    f.start(second);
    // The notice stays two seconds and the program waits two more before it ends.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(second.waitForFinished(15000));
    QVERIFY2(clock.elapsed() >= SecondCopyRefusalMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
    // The refused copy changed nothing.
    QCOMPARE(f.read(QStringLiteral("Kelvaro.rmf")), messages);

    // A lock left behind by the killed copy does not keep the next one out.
    QProcess third;
    f.start(third);
    QVERIFY(runsOn(third, SecondCopyRefusalMs));
    third.kill();
    third.waitForFinished();
}

void TestProgram::refusesAnAutomaticLaunchRightAfterTheLastUse_data()
{
    QTest::addColumn<bool>("noRepeatLaunch");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("minutesAgo");
    QTest::addColumn<bool>("refused");

    QTest::addRow("3 minutes after, by the autostart entry") << true << "Startup" << 3 << true;
    QTest::addRow("20 minutes after") << true << "Startup" << 20 << false;
    QTest::addRow("option off") << false << "STARTUP" << 3 << false;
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
    f.writeSettings(noRepeatLaunch);
    QFile messages(f.folder.filePath(QStringLiteral("Kelvaro.rmf")));
    QVERIFY(messages.open(QIODevice::ReadWrite));
    QVERIFY(messages.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                                 QFileDevice::FileModificationTime));
    messages.close();

    QProcess process;
    f.start(process, argument.isEmpty() ? QStringList{} : QStringList{argument});
    if (refused) {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(process.waitForFinished(15000));
        QVERIFY(clock.elapsed() >= AutoLaunchRefusalMs);
        QCOMPARE(process.exitCode(), 0);
    } else {
        QVERIFY(runsOn(process, AutoLaunchRefusalMs));
        process.kill();
        process.waitForFinished();
    }
}

void TestProgram::answersTheCommandLineWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString usage = QStringLiteral("Usage: ");
    const QString tryHelp = QStringLiteral("Try 'Kelvaro --help' for more information.");
    QTest::addRow("--help") << QStringList{u"--help"_s} << 0 << usage << "";
    QTest::addRow("-h, with the session's mark")
        << QStringList{u"Startup"_s, u"-h"_s} << 0 << usage << "";
    QTest::addRow("help before a command")
        << QStringList{u"--agenda"_s, u"--help"_s} << 0 << usage << "";
    QTest::addRow("--version") << QStringList{u"--version"_s} << 0 << "Kelvaro 1.0\n"
                               << "";
    QTest::addRow("-v") << QStringList{u"-v"_s} << 0 << "Kelvaro 1.0\n"
                        << "";
    QTest::addRow("unknown option") << QStringList{u"--frobnicate"_s} << 2 << ""
                                    << "Kelvaro: Unknown option 'frobnicate'.";
    QTest::addRow("unknown short option, after good ones")
        << QStringList{u"Startup"_s, u"-style"_s, u"Fusion"_s, u"-x"_s} << 2 << ""
        << "Unknown option 'x'.";
    QTest::addRow("Qt option without its value") << QStringList{u"-style"_s} << 2 << ""
                                                 << "Missing value after '-style'.";
    QTest::addRow("stray argument") << QStringList{u"notes.txt"_s} << 2 << ""
                                    << "Unexpected argument 'notes.txt'.";
    QTest::addRow("agenda of two files")
        << QStringList{u"--agenda"_s, u"a.rmf"_s, u"b.rmf"_s} << 2 << ""
        << "--agenda reads one file, not 2.";
    QTest::addRow("unknown option after the agenda")
        << QStringList{u"--agenda"_s, u"--today"_s} << 2 << "" << tryHelp;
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
    if (out.isEmpty())
        QCOMPARE(p.out, QString());
    else
        QVERIFY2(p.out.contains(out), qPrintable(p.out));
    if (err.isEmpty()) {
        QCOMPARE(p.err, QString());
    } else {
        QVERIFY2(p.err.contains(err), qPrintable(p.err));
        QVERIFY2(p.err.contains(QStringLiteral("--help")), qPrintable(p.err));
    }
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
    arguments.replaceInStrings(QStringLiteral("<file>"), file);
    arguments.replaceInStrings(QStringLiteral("<folder>"), p.folder.path());
    QVERIFY(p.run(arguments));
    QVERIFY2(p.process.exitCode() == exitCode, qPrintable(p.err));
    if (out.isEmpty()) {
        QCOMPARE(p.out, QString());
        // The file it was asked for is the one it names.
        QVERIFY2(p.err.contains(QStringLiteral("startup.rmf")), qPrintable(p.err));
    } else {
        QVERIFY2(p.out.endsWith(out), qPrintable(p.out));
    }
    QCOMPARE(p.files(), QStringList{file});
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
