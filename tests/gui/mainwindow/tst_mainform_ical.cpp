// The File menu's iCalendar commands on the main window: the file asked for through the seam, the
// calendar written or read, the board rebuilt with what came in.
#include "store/MessageFile.h"
#include "support/FileBytes.h"
#include "support/MainFormFixture.h"

#include <QAction>

using namespace Qt::StringLiterals;

using namespace kelvaro;
using kelvaro::test::MainFormFixture;

namespace {

// Answers the file question from a field and logs which use was asked for. An answer left unset is
// an empty path, which is how cancelledDialogsDoNothing cancels.
struct IcalFixture : MainFormFixture {
    IcalFixture()
    {
        windows.calendarFile = [this](WindowOpening::CalendarFileUse use) {
            asked << use;
            return answer;
        };
    }
    // The idle ticks run before this returns, so work the command puts off until the window is
    // idle is finished when the checks start.
    void trigger(const char* item)
    {
        child<QAction>(QString::fromLatin1(item))->trigger();
        runIdleTicks();
    }
    QString answer;
    QList<WindowOpening::CalendarFileUse> asked;
};

} // namespace

class TestMainFormIcal : public QObject {
    Q_OBJECT
private slots:
    void exportWritesTheNamedFile();
    void exportThatCannotWriteSaysSo();
    void importShowsTheBirthdaysWithTheirAges();
    void cancelledDialogsDoNothing();
};

void TestMainFormIcal::exportWritesTheNamedFile()
{
    IcalFixture f;
    f.state.AutoClose = true;
    f.add(QDate(2026, 4, 1), QStringLiteral("Dentist"));
    f.add(QDate(2026, 5, 1), QStringLiteral("Rent"), QStringLiteral("MONTHLY"));
    // The answer "calendar" must become "calendar.ics" on disk, and the notice must name the file
    // with that extension and without its folder.
    f.answer = f.dir.filePath(QStringLiteral("calendar")); // typed without its extension
    f.trigger("mExport_ics");

    QCOMPARE(f.asked,
             QList<WindowOpening::CalendarFileUse>{WindowOpening::CalendarFileUse::Export});
    QVERIFY(!f.state.AutoClose);
    const QByteArray written = kelvaro::test::readBytes(f.answer + QStringLiteral(".ics"));
    // One event for each message: the monthly one is written once, not once per month.
    QCOMPARE(written.count("BEGIN:VEVENT"), 2);
    // The line end is part of the check, since iCalendar lines end in CR LF.
    QVERIFY(written.contains("SUMMARY:Rent\r\n"));
    QCOMPARE(f.ui.notices, QStringList{u"2 messages exported to \"calendar.ics\"."_s});
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestMainFormIcal::exportThatCannotWriteSaysSo()
{
    IcalFixture f;
    f.add(QDate(2026, 4, 1), QStringLiteral("Dentist"));
    // The folder does not exist, so the file cannot be created. The name already has its
    // extension, so the error must quote the path exactly as answered.
    f.answer = f.dir.filePath(QStringLiteral("no such folder/calendar.ics"));
    f.trigger("mExport_ics");
    QCOMPARE(f.ui.boxes.size(), 1);
    // Only the start is compared; the text after the opening bracket is left open.
    QVERIFY(f.ui.boxes[0].text.startsWith(
        QStringLiteral("Error: the file \"%1\" could not be written (").arg(f.answer)));
    QCOMPARE(f.ui.boxes[0].style, int(UserInterface::Critical));
    QVERIFY(f.ui.notices.isEmpty());
}

void TestMainFormIcal::importShowsTheBirthdaysWithTheirAges()
{
    IcalFixture f;
    // The day counts on the board depend on this date: 30 May is 5 days off and 1 June is 7 days
    // off.
    f.clock.setDate(QDate(2026, 5, 25));
    f.add(QDate(2026, 5, 30), QStringLiteral("Dentist"));
    QVERIFY(SaveMessages(f.ctx));
    f.form.UpdateBoard();
    MainFormFixture::runIdleTicks();

    // The macro has to be a string literal, as it is joined to the path at compile time.
    f.answer = QStringLiteral(KELVARO_FIXTURES "/ical/birthdays.ics");
    f.trigger("mImport_ics");
    QCOMPARE(f.asked,
             QList<WindowOpening::CalendarFileUse>{WindowOpening::CalendarFileUse::Import});
    QCOMPARE(f.ui.boxes.size(), 1);
    QVERIFY(f.ui.boxes[0].text.startsWith(u"5 messages imported from \"birthdays.ics\"."_s));
    // The message already there keeps slot 1, as 5 days comes before the 7 days of the first
    // birthday.
    QCOMPARE(f.title(1), QStringLiteral("Dentist"));
    QCOMPARE(f.title(2), QStringLiteral("Anna Berg"));
    QVERIFY2(f.caption(2).endsWith(QStringLiteral("  (7 days) - 65 yrs")),
             qPrintable(f.caption(2)));

    // Saved with the message file, the birthdays keep their years of birth.
    SharedState reread;
    test::FakeUserInterface ui;
    StoreContext ctx{reread, f.clock, f.locale, ui};
    reread.MessageFile = f.state.MessageFile;
    QCOMPARE(readMessageFile(ctx), LoadOutcome::Loaded);
    // One message of its own plus five imported. The test saved only before the import, so a count
    // of 6 shows that the import wrote the message file itself.
    QCOMPARE(reread.MessageCount, 6);
}

void TestMainFormIcal::cancelledDialogsDoNothing()
{
    IcalFixture f;
    f.add(QDate(2026, 4, 1), QStringLiteral("Dentist"));
    // Taken after the message is added, so any later difference comes from the two commands.
    const int boardUpdates = f.ui.boardUpdates;
    f.trigger("mImport_ics");
    f.trigger("mExport_ics");
    // Shows that both commands got as far as asking; otherwise the checks below would also pass
    // for commands that never ran.
    QCOMPARE(f.asked.size(), 2);
    QVERIFY(f.ui.boxes.isEmpty());
    QVERIFY(f.ui.notices.isEmpty());
    QCOMPARE(f.state.MessageCount, 1);
    QCOMPARE(f.ui.boardUpdates, boardUpdates);
    // Neither an export nor a message file may appear in the fixture's folder.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestMainFormIcal)
#include "tst_mainform_ical.moc"
