// `Kelvaro --export-ics FILE` as a script runs it: no display, the calendar on standard output,
// nothing on disk touched.
#include "store/MessageFile.h"
#include "support/FileBytes.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace kelvaro;

namespace {

// Standard output stays raw bytes, so the tests can match CRLF line ends and UTF-8 exactly;
// standard error is decoded to text because it is only searched for words or compared with empty.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Blocks until the child process ends, for at most 20 seconds, and then reads both channels in
// full. The arguments follow the export switch, so a caller passes just the file path.
Run exportIcs(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed from a copy that only the child receives; the environment of the test process keeps
    // its values.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display needed
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KELVARO_EXECUTABLE),
                  QStringList{QStringLiteral("--export-ics")} + arguments);
    process.waitForFinished(20000);
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestExportIcsCommand : public QObject {
    Q_OBJECT
private slots:
    void printsTheCalendarAndTouchesNothing();
    void reportsAMissingOrDamagedFile();
};

void TestExportIcsCommand::printsTheCalendarAndTouchesNothing()
{
    // The command reads the real clock: a repeating date in the past is exported rolled forward.
    const QDate today = QDate::currentDate();
    // The fixture gets the same date the child will read from the real clock, so both agree on
    // which dates are past.
    test::StoreFixture f(QLocale(QLocale::English, QLocale::UnitedStates), today);
    f.add(today.addDays(-3), QStringLiteral("Weekly review"), QStringLiteral("WEEKLY"));
    f.add(today.addDays(10), QString::fromUtf8("Zoë's \"party\""));
    QVERIFY(SaveMessages(f.ctx));
    // Taken after the save and before the run. The time is kept beside the bytes because rewriting
    // the file with identical content would leave the bytes equal.
    const QByteArray before = test::readBytes(f.state.MessageFile);
    const QDateTime modified = QFileInfo(f.state.MessageFile).lastModified();

    const Run run = exportIcs({f.state.MessageFile});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY(run.out.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(run.out.endsWith("END:VCALENDAR\r\n"));
    QCOMPARE(run.out.count("BEGIN:VEVENT"), 2);
    // One unbroken string, so the order of these three lines and the absence of anything between
    // them are checked too.
    QVERIFY(run.out.contains("SUMMARY:Weekly review\r\nDESCRIPTION:Body of Weekly review\r\n"
                             "RRULE:FREQ=WEEKLY\r\n"));
    // The weekly date began three days ago, so one step of seven days brings it to today + 4, the
    // first occurrence not in the past.
    QVERIFY(run.out.contains("DTSTART;VALUE=DATE:" +
                             today.addDays(4).toString(QStringLiteral("yyyyMMdd")).toLatin1()));
    QVERIFY(run.out.contains(QString::fromUtf8("SUMMARY:Zoë's \"party\"").toUtf8()));

    QCOMPARE(test::readBytes(f.state.MessageFile), before);
    QCOMPARE(QFileInfo(f.state.MessageFile).lastModified(), modified);
    // Hidden files are listed as well, since a leftover with a leading dot would otherwise go
    // unnoticed.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Kelvaro.rmf")});
}

void TestExportIcsCommand::reportsAMissingOrDamagedFile()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.rmf"));
    Run run = exportIcs({missing});
    QCOMPARE(run.exitCode, 1);
    // Not even an empty calendar may be printed, or a script would take it for a result.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(QStringLiteral("not found")), qPrintable(run.err));

    // Damaged after one record: that record is exported, the damage said, the exit code 1.
    const QString damaged = dir.filePath(QStringLiteral("damaged.rmf"));
    // The first record is whole: ten lines, from its date to the last empty string. The second
    // stops inside its quoted title, with neither closing quote nor line end.
    test::writeBytes(damaged,
                     "#2026-06-01#\r\n\"Kept\"\r\n\"\"\r\n\"ONCE\"\r\n\"\"\r\n\"\"\r\n14\r\n"
                     "\"\"\r\n\"\"\r\n\"\"\r\n#2026-06-02#\r\n\"Cut off");
    const QByteArray before = test::readBytes(damaged);
    run = exportIcs({damaged});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out.count("BEGIN:VEVENT"), 1);
    QVERIFY(run.out.contains("SUMMARY:Kept"));
    QVERIFY2(run.err.contains(QStringLiteral("damaged")), qPrintable(run.err));
    QCOMPARE(test::readBytes(damaged), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"damaged.rmf"_s});
}

QTEST_GUILESS_MAIN(TestExportIcsCommand)
#include "tst_exportics_command.moc"
