/*
 * Runs the main window's start and exit on real files in temporary folders, with the clock, sound
 * and message boxes replaced by fakes. A start goes in two steps: Form_Load takes the lock, reads
 * or creates the files and starts the timers, and Update_Delay_Timer then builds the first page.
 * Most tests call the second step themselves; the tray test lets the timer bring it, as the order
 * on the screen is what it measures. Files of an earlier run are made by filling a state and
 * saving it before the load. The last test needs no window and follows the choice of the folder
 * that holds the files.
 */
#include "app/ProgramFolder.h"
#include "gui/mainwindow/TrayMinimizer.h"
#include "platform/SingleInstance.h"
#include "store/MessageFile.h"
#include "store/Settings.h"
#include "store/Startup.h"
#include "support/MainFormFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

using namespace kelvaro;
using namespace kelvaro::test;

class TestMainFormStartup : public QObject {
    Q_OBJECT
private slots:
    void firstUseShowsTheExamples();
    void autoLaunchSoonAfterLastUse_data();
    void autoLaunchSoonAfterLastUse();
    void windowBuiltAfterTheFilesShowsThem();
    void trayIconAfterTheFirstPage();
    void exitSavesPositionForTheNextStart();
    void programFolderFollowsTheInstall();
};

// The arguments of a start by hand: the program's name alone. The automatic start is tested with
// one more argument on a copy.
static const QStringList Program{QStringLiteral("Kelvaro")};

// The folder is empty, so the load has to create the settings, the messages and the notes itself.
void TestMainFormStartup::firstUseShowsTheExamples()
{
    MainFormFixture f;
    SingleInstance instance(f.dir.filePath(QStringLiteral("lock")));

    QVERIFY(f.form.Form_Load(Program, f.dir.path(), instance));

    QVERIFY(instance.isHeld());
    for (const char* name : {"Kelvaro.dat", "Kelvaro.rmf", "Notes.dat"})
        QVERIFY2(QFile::exists(f.dir.filePath(QLatin1String(name))), name);
    QCOMPARE(f.state.OptionsFile, f.dir.filePath(QStringLiteral("Kelvaro.dat")));
    QCOMPARE(f.state.NotesFile, f.dir.filePath(QStringLiteral("Notes.dat")));
    QVERIFY(f.ui.notices.contains(
        QStringLiteral("Message file not yet present. Setting up for first use...")));
    QCOMPARE(f.child<QLineEdit>(QStringLiteral("The_Time"))->text(), QStringLiteral("10:00:00"));
    QVERIFY(f.klok()->isActive());
    QCOMPARE(f.klok()->interval(), 1000);
    QVERIFY(f.state.JustLoaded);

    // The board comes when the window is idle, with the examples and the greeting.
    QVERIFY(f.updateDelay()->isActive());
    // No event loop has run since the load, so the timer is active but has not fired and the board
    // still shows its placeholder.
    QCOMPARE(f.child<QPlainTextEdit>(QStringLiteral("Message1_Body"))->toPlainText(),
             QStringLiteral("Initializing..."));
    f.form.Update_Delay_Timer();
    MainFormFixture::runIdleTicks();
    QCOMPARE(f.pageNumber(), QStringLiteral("Page 1 of 2"));
    QCOMPARE(f.title(1), QStringLiteral("Workgroup meeting"));
    QCOMPARE(f.title(2), QStringLiteral("Aunt Agatha's birthday"));
    // The whole list is compared, so the sound must have been played exactly once.
    QCOMPARE(f.sound.played, QStringList{f.state.SoundFile});
    QCOMPARE(f.ui.boxes.last().title, QStringLiteral("Welcome to Kelvaro!"));
    QVERIFY(!f.state.FirstUse);
}

void TestMainFormStartup::autoLaunchSoonAfterLastUse_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("noRepeatLaunch");
    QTest::addColumn<int>("minutesAgo");
    QTest::addColumn<bool>("refused");

    // A start is refused only when three things meet: the startup argument, in whatever case, the
    // option against repeated launches, and a recent last use. Each later row takes one of them
    // away. The limit itself lies somewhere between 3 and 20 minutes; these rows do not fix it
    // more closely.
    QTest::newRow("3 minutes") << QStringLiteral("Startup") << true << 3 << true;
    QTest::newRow("20 minutes") << QStringLiteral("STARTUP") << true << 20 << false;
    QTest::newRow("option off") << QStringLiteral("startup") << false << 3 << false;
    QTest::newRow("started by hand") << QString() << true << 3 << false;
}

void TestMainFormStartup::autoLaunchSoonAfterLastUse()
{
    QFETCH(QString, argument);
    QFETCH(bool, noRepeatLaunch);
    QFETCH(int, minutesAgo);
    QFETCH(bool, refused);
    MainFormFixture f;
    f.add(f.today().addDays(2), QStringLiteral("Saved last time"));
    f.state.OptionsFile = defaultOptionsFile(f.state);
    f.state.NoRepeatLaunch = noRepeatLaunch;
    QVERIFY(WriteOptions(f.ctx));
    QVERIFY(SaveMessages(f.ctx));
    // The age of the message file stands for the last use. With the clock at 10:00, 3 minutes ago
    // gives 09:57 and 20 minutes gives 09:40. This comes after SaveMessages, which would stamp the
    // file with the computer's real time.
    QFile messages(f.state.MessageFile);
    // setFileTime() needs an open file, and ReadWrite opens it without emptying it; WriteOnly
    // alone would cut off the saved message.
    QVERIFY(messages.open(QIODevice::ReadWrite));
    QVERIFY(messages.setFileTime(f.clock.now().addSecs(-60 * minutesAgo),
                                 QFileDevice::FileModificationTime));
    messages.close();
    SingleInstance instance(f.dir.filePath(QStringLiteral("lock")));

    QStringList arguments = Program;
    if (!argument.isEmpty())
        arguments << argument;
    QCOMPARE(f.form.Form_Load(arguments, f.dir.path(), instance), !refused);

    QCOMPARE(f.ui.notices.contains(AutoLaunchAbortNotice.toString()), refused);
    // A refused start leaves both timers off, so neither the clock nor the board comes to life
    // behind the notice.
    QCOMPARE(f.klok()->isActive(), !refused);
    QCOMPARE(f.updateDelay()->isActive(), !refused);
}

void TestMainFormStartup::windowBuiltAfterTheFilesShowsThem()
{
    // Last time's files: a message for today, and a colour of the text boxes of the user's own.
    StoreFixture last;
    last.add(last.today(), QStringLiteral("Dentist"));
    last.state.OptionsFile = defaultOptionsFile(last.state);
    // Red and blue are equal here, so the expected QColor is the same whichever end of the number
    // holds the red.
    last.state.TextBackColor = 0xC0FFC0;
    QVERIFY(WriteOptions(last.ctx));
    QVERIFY(SaveMessages(last.ctx));

    // The program's start: the files first, before any window; the window built after them.
    StoreFixture start;
    SingleInstance instance(last.dir.filePath(QStringLiteral("lock")));
    QVERIFY(MainForm::loadFiles(start.ctx, Program, last.dir.path(), instance));
    QVERIFY(instance.isHeld());
    // The table is already filled while no window exists; showLoadedFiles() below only has to show
    // it.
    QCOMPARE(start.state.MessageCount, 1);
    // Declared before the window that is given them, so they are destroyed after it.
    FakeSound sound;
    FakeWindowOpening windows;
    CalendarModule calendars{{QStringLiteral(KELVARO_BUILT_MODULES)}};
    MainForm form(start.ctx, sound, windows, calendars);
    form.showLoadedFiles();
    form.Update_Delay_Timer();
    MainFormFixture::runIdleTicks();

    auto* title = controlOf<QLineEdit>(&form, MainFormFixture::slotName(1, "Title"));
    QCOMPARE(title->text(), QStringLiteral("Dentist"));
    QCOMPARE(title->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xC0));
    QCOMPARE(controlOf<QLabel>(&form, QStringLiteral("PageNumber"))->text(),
             QStringLiteral("Page 1 of 1"));
    QVERIFY(controlOf<TickTimer>(&form, QStringLiteral("Klok"))->isActive());
    QCOMPARE(sound.played, QStringList{start.state.SoundFile});
}

// Records whether the tray icon was there when the page label was first painted with a page.
class FirstPagePaint : public QObject {
public:
    // The filter must be installed before the window is shown, or the first paint could pass
    // unseen. Neither pointer is owned.
    FirstPagePaint(QLabel* label, const TrayMinimizer* tray) : m_label(label), m_tray(tray)
    {
        label->installEventFilter(this);
    }
    bool painted = false;
    // Means something only once `painted` is true, so a test has to check both.
    bool trayThen = false;

protected:
    // A filter runs before the label handles the event, so the tray is looked at before this page
    // is drawn. Paints with other text, such as the one before the board is built, do not count,
    // and later paints change nothing.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint && !painted &&
            m_label->text().startsWith(QLatin1String("Page 1"))) {
            painted = true;
            trayThen = m_tray->iconIsOn();
        }
        // Returning false passes the event on, so the label still paints itself.
        return false;
    }

private:
    QLabel* m_label;
    const TrayMinimizer* m_tray;
};

void TestMainFormStartup::trayIconAfterTheFirstPage()
{
    MainFormFixture f;
    f.add(f.today(), QStringLiteral("Due today"));
    f.state.OptionsFile = defaultOptionsFile(f.state);
    // Written as the user's earlier run left it: the window hears nothing of it.
    StoreContext earlierRun{f.state, f.clock, f.locale, f.ui, nullptr};
    QVERIFY(WriteOptions(earlierRun));
    QVERIFY(SaveMessages(f.ctx));
    auto* tray = f.child<TrayMinimizer>(QStringLiteral("TrayMinimizer"));
    // Answers for the desktop, so the test does not depend on a system tray being there.
    tray->setSystemTrayAvailable([] { return true; });
    SingleInstance instance(f.dir.filePath(QStringLiteral("lock")));
    QVERIFY(f.form.Form_Load(Program, f.dir.path(), instance));
    FirstPagePaint paint(f.child<QLabel>(QStringLiteral("PageNumber")), tray);
    QVERIFY(!tray->iconIsOn());

    // Making the tray icon reaches the session bus: the first page on the screen comes first.
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // Runs the event loop until the icon is on. Nothing here calls Update_Delay_Timer, so the
    // board and the icon come in the program's own order.
    QTRY_VERIFY(tray->iconIsOn());
    QCOMPARE(f.title(1), QStringLiteral("Due today"));
    QVERIFY(paint.painted);
    QVERIFY(!paint.trayThen);
}

void TestMainFormStartup::exitSavesPositionForTheNextStart()
{
    MainFormFixture f;
    f.add(f.today().addDays(-1), QStringLiteral("Outdated"));
    f.add(f.today().addDays(2), QStringLiteral("Coming"));
    f.state.OptionsFile = defaultOptionsFile(f.state);
    // Set before the settings are written, because Form_Load reads them back from the file. It
    // lets yesterday's message go without a question.
    f.state.ConfirmRemoval = false;
    QVERIFY(WriteOptions(f.ctx));
    QVERIFY(SaveMessages(f.ctx));
    SingleInstance instance(f.dir.filePath(QStringLiteral("lock")));
    QVERIFY(f.form.Form_Load(Program, f.dir.path(), instance));
    QCOMPARE(f.state.MessageCount, 2);
    f.form.move(300, 200);
    // Minimized before the exit, which must still save the place of the normal window.
    f.form.Command4_Click();
    // What the program changed in memory without writing is not what the exit writes back.
    f.state.AutoScroll = false;

    f.form.Form_Unload();

    QVERIFY(!f.form.isMinimized());
    QVERIFY(f.form.isHidden());
    SharedState saved;
    // Read into a fresh state, so the values compared come from the file and not from memory.
    QCOMPARE(readSettingsFile(f.state.OptionsFile, saved, nullptr), SettingsRead::Read);
    const qreal dpi = f.form.logicalDpiY();
    // The file holds positions in units of 1440 to the inch. At 96 dots per inch, 300 pixels
    // become 300 * 1440 / 96 = 4500 and 200 become 3000. The vertical resolution serves for both
    // directions.
    QCOMPARE(saved.MainLeft, qRound(300 * 1440 / dpi));
    QCOMPARE(saved.MainTop, qRound(200 * 1440 / dpi));
    QVERIFY(saved.AutoScroll);
    QCOMPARE(f.state.MessageCount, 1);
    QCOMPARE(f.titleOf(1), QStringLiteral("Coming"));

    // The next start puts the window back where it was.
    f.form.close();
    SharedState state2;
    FakeUserInterface ui2;
    StoreEvents events2;
    const StoreContext ctx2{state2, f.clock, f.locale, ui2, &events2};
    FakeWindowOpening windows2;
    MainForm next(ctx2, f.sound, windows2, f.calendars);
    // A lock file of its own, since the first instance is still in scope with the other one.
    SingleInstance instance2(f.dir.filePath(QStringLiteral("lock2")));
    QVERIFY(next.Form_Load(Program, f.dir.path(), instance2));
    QCOMPARE(next.pos(), QPoint(300, 200));
    // The load alone drops no outdated message, as the count of 2 above shows, so a count of 1
    // means the exit saved the table without it.
    QCOMPARE(state2.MessageCount, 1);
}

void TestMainFormStartup::programFolderFollowsTheInstall()
{
    QTemporaryDir installed;
    QTemporaryDir home;
    const QString userData = home.filePath(QStringLiteral("data/Kelvaro"));
    QFile::copy(QStringLiteral(KELVARO_SOUNDS "/pong.wav"),
                installed.filePath(QStringLiteral("pong.wav")));
    QFile::copy(QStringLiteral(KELVARO_SOUNDS "/Bbbbeep.wav"),
                installed.filePath(QStringLiteral("Bbbbeep.wav")));

    // A folder the user can write holds the files itself.
    QCOMPARE(kelvaro::programFolder(installed.path(), userData), installed.path());
    // Choosing the program's own folder must not leave an empty user folder behind.
    QVERIFY(!QFileInfo::exists(userData));

    // Missing sounds are copied, a sound the user put in place is kept.
    QDir().mkpath(userData);
    QFile own(userData + QStringLiteral("/pong.wav"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();
    copyDefaultSounds(installed.path(), userData);
    QCOMPARE(QFileInfo(userData + QStringLiteral("/Bbbbeep.wav")).size(),
             QFileInfo(installed.filePath(QStringLiteral("Bbbbeep.wav"))).size());
    // Still the four bytes of "mine": the copy did not replace it.
    QCOMPARE(QFileInfo(userData + QStringLiteral("/pong.wav")).size(), 4);

    // An installed program takes the user's folder even where it could write beside itself, and
    // gives it the sounds of its installed data folder.
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString sounds = installedSoundsFolder(bin);
    // Checked before the folder is made, so that mkpath() creates nothing outside the temporary
    // prefix.
    QVERIFY2(sounds.startsWith(prefix.path() + u'/'), qPrintable(sounds));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(sounds));
    QFile::copy(QStringLiteral(KELVARO_SOUNDS "/pong.wav"), sounds + QStringLiteral("/pong.wav"));
    const QString userOfInstalled = home.filePath(QStringLiteral("installed"));
    QCOMPARE(kelvaro::programFolder(bin, userOfInstalled), userOfInstalled);
    QVERIFY(QFileInfo::exists(userOfInstalled + QStringLiteral("/pong.wav")));
    // Hidden entries are listed too, so a leftover from trying whether the folder can be written
    // would show up.
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());

    // An installed program's folder cannot be written: the per-user folder takes its place.
    QFile::setPermissions(installed.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = folderIsWritable(installed.path());
    // Given back before the skip or a failed check can leave the function; QTemporaryDir could not
    // empty a read-only folder at the end.
    QFile::setPermissions(installed.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (writable)
        QSKIP("this user writes into read-only folders");
    QFile::setPermissions(installed.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString fresh = home.filePath(QStringLiteral("fresh"));
    // The result is kept and compared only after the permissions are restored, because a failing
    // QCOMPARE returns at once. The folder stays readable meanwhile, so the sounds can still be
    // copied out of it.
    const QString chosen = kelvaro::programFolder(installed.path(), fresh);
    QFile::setPermissions(installed.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(chosen, fresh);
    QVERIFY(QFileInfo::exists(fresh + QStringLiteral("/pong.wav")));
    QVERIFY(QFileInfo::exists(fresh + QStringLiteral("/Bbbbeep.wav")));
}

QTEST_MAIN(TestMainFormStartup)
#include "tst_mainform_startup.moc"
