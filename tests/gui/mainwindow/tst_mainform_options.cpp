// What the options dialog's OK changes on the open windows: it writes the settings, and the main
// window, the clock icon and the windows with text boxes follow.
#include "gui/alarms/Simple_Alarm.h"
#include "gui/mainwindow/IconClock.h"
#include "gui/mainwindow/OneWindowEach.h"
#include "gui/mainwindow/TrayMinimizer.h"
#include "gui/messages/Notes.h"
#include "gui/messages/Select_Message.h"
#include "gui/settings/Options.h"
#include "store/Settings.h"
#include "support/MainFormFixture.h"
#include "support/OpenWindows.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QSystemTrayIcon>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The main window and the options dialog over a settings file written from the state as a test
// left it.
struct OptionsFixture : MainFormFixture {
    OptionsFixture()
    {
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        // No sound files to look for: reading the settings says nothing.
        state.SoundFile.clear();
        state.AlarmSoundFile.clear();
    }

    // A failed QVERIFY in here returns from this helper only, so the test runs on with the failure
    // recorded. Call it after the state a test starts from has been set, since it writes what the
    // state holds at that moment.
    void writeSettings() { QVERIFY(WriteOptions(ctx)); }
    // Keeps the new dialog in `dialog`, which box(), check() and ok() work on, so it has to run
    // before them. A test that gets its dialog another way sets the pointer itself.
    Options* open()
    {
        dialog = openOptions(opener);
        return dialog;
    }
    QLineEdit* box(const QString& name) { return controlOf<QLineEdit>(dialog, name); }
    void check(const QString& name, bool on = true)
    {
        controlOf<QAbstractButton>(dialog, name)->setChecked(on);
    }
    // click() runs the button's handlers before it returns, so a test can compare the windows on
    // the next line without running the event loop.
    void ok() { controlOf<QPushButton>(dialog, QStringLiteral("Command1"))->click(); }

    WindowOpener<Options> opener{[this] { return new Options(ctx); }};
    // Turns null once the dialog is deleted, so a test accepts OK closing it by hiding as well as
    // by deleting.
    QPointer<Options> dialog;
};

QColor base(const QWidget* box)
{
    return box->palette().color(QPalette::Base);
}

} // namespace

class TestMainFormOptions : public QObject {
    Q_OBJECT
private slots:
    void newColourOnTheMainWindowAtOnce();
    void newColourReachesTheOpenWindows();
    void pageTimerTakesANewDelay_data();
    void pageTimerTakesANewDelay();
    void trayIconFollowsTheMode_data();
    void trayIconFollowsTheMode();
    void clockIconKeepsToOnTop_data();
    void clockIconKeepsToOnTop();
};

void TestMainFormOptions::newColourOnTheMainWindowAtOnce()
{
    OptionsFixture f;
    f.writeSettings();
    f.form.Form_Activate();
    f.open();
    f.check(QStringLiteral("Grey_Option"));
    f.ok();

    QVERIFY(!f.dialog || !f.dialog->isVisible());
    QCOMPARE(base(f.child<QLineEdit>(QStringLiteral("The_Time"))), QColor(0xC0, 0xC0, 0xC0));
}

void TestMainFormOptions::newColourReachesTheOpenWindows()
{
    OptionsFixture f;
    f.state.NotesFile = f.dir.filePath(QStringLiteral("Notes.dat"));
    f.writeSettings();
    // The program's own windows, one of each, as the main window opens them.
    OneWindowEach windows(f.ctx, f.sound, f.notifications);
    windows.showNotes();
    windows.showCountdown();
    windows.showMessageList(f.form);
    auto* notes = openWindow<Notes>();
    auto* countdown = openWindow<Simple_Alarm>();
    Select_Message* list = windows.messageList();
    QVERIFY(notes && countdown && list);
    // The open windows start in a colour other than the one chosen below; otherwise finding white
    // at the end would prove nothing.
    QCOMPARE(base(notes->findChild<QPlainTextEdit*>()), QColor(0xE0, 0xE0, 0xE0));

    windows.showOptions();
    // This dialog comes from `windows` and not from the fixture's opener, so it is put into
    // f.dialog by hand for check() and ok() to find.
    f.dialog = openWindow<Options>();
    QVERIFY(f.dialog);
    f.check(QStringLiteral("White_Option"));
    f.ok();

    const QColor white(0xFF, 0xFF, 0xFF);
    QCOMPARE(base(notes->findChild<QPlainTextEdit*>()), white);
    for (const char* name : {"M_Entry", "S_Entry"})
        QCOMPARE(base(countdown->findChild<QLineEdit*>(QLatin1String(name))), white);
    QCOMPARE(base(list->findChild<QListWidget*>()), white);
    QCOMPARE(base(f.child<QLineEdit>(QStringLiteral("Datum_Box"))), white);
}

void TestMainFormOptions::pageTimerTakesANewDelay_data()
{
    QTest::addColumn<QString>("timer");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<bool>("activeAfter");
    QTest::addColumn<int>("intervalAfter");

    // The delay is typed in seconds and the interval counts milliseconds, so 45 becomes 45000. A
    // stopped timer stays stopped and keeps its 20000, and a pending single tick keeps its
    // interval of 0: the new delay must neither start the page turning nor push back a tick that
    // is due.
    QTest::newRow("turning pages, new delay") << "turning"
                                              << "45" << true << 45000;
    QTest::newRow("turning pages, same delay") << "turning"
                                               << "20" << true << 20000;
    QTest::newRow("stopped") << "stopped"
                             << "45" << false << 20000;
    QTest::newRow("one tick pending") << "one tick"
                                      << "45" << true << 0;
}

void TestMainFormOptions::pageTimerTakesANewDelay()
{
    QFETCH(QString, timer);
    QFETCH(QString, delay);
    OptionsFixture f;
    f.writeSettings();
    TickTimer* pages = f.showDelay();
    // Twenty seconds is what the "same delay" row types again. The stopped and the one-tick states
    // are made from this running timer.
    pages->start(20000);
    if (timer == u"stopped")
        pages->stop();
    else if (timer == u"one tick")
        pages->tickOnce();
    f.open();
    f.box(QStringLiteral("Scroll_Delay_txt"))->setText(delay);
    f.ok();
    QFETCH(bool, activeAfter);
    QFETCH(int, intervalAfter);
    QCOMPARE(pages->isActive(), activeAfter);
    QCOMPARE(pages->interval(), intervalAfter);
}

void TestMainFormOptions::trayIconFollowsTheMode_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("trayIcon");
    QTest::newRow("clock icon only") << "Icon_Option" << false;
    QTest::newRow("clock icon and tray") << "IconTaskbar_Option" << true;
    QTest::newRow("tray only") << "Taskbar_Option" << true;
}

void TestMainFormOptions::trayIconFollowsTheMode()
{
    QFETCH(QString, option);
    QFETCH(bool, trayIcon);
    OptionsFixture f;
    f.writeSettings();
    // Starting from the other state, so that OK has to change it.
    f.form.IconUpdate(!trayIcon);
    f.open();
    f.check(option);
    f.ok();
    // The minimizer's own answer and the icon's visibility are compared separately, as either
    // could change without the other. The icon object is expected in the row without a tray icon
    // too, because IconUpdate(true) ran there first.
    QCOMPARE(f.child<TrayMinimizer>(QStringLiteral("TrayMinimizer"))->iconIsOn(), trayIcon);
    auto* tray = f.form.findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon"));
    QVERIFY(tray);
    QCOMPARE(tray->isVisible(), trayIcon);
}

void TestMainFormOptions::clockIconKeepsToOnTop_data()
{
    QTest::addColumn<bool>("onTop");
    QTest::newRow("on top") << true;
    QTest::newRow("among the others") << false;
}

void TestMainFormOptions::clockIconKeepsToOnTop()
{
    QFETCH(bool, onTop);
    OptionsFixture f;
    f.state.MinimizeMode = QStringLiteral("ICON");
    // The opposite of the row's value goes into the settings, so that OK has a change to make; the
    // flag is checked before the dialog opens to prove that start.
    f.state.ClockOnTop = !onTop;
    f.writeSettings();
    f.form.show();
    // With the mode set to ICON, this brings up the clock icon that openWindow() then finds.
    f.form.Command4_Click();
    QPointer<IconClock> icon = openWindow<IconClock>();
    QVERIFY(icon);
    QCOMPARE(icon->windowFlags().testFlag(Qt::WindowStaysOnTopHint), !onTop);

    f.open();
    f.check(QStringLiteral("Clock_on_top_Option"), onTop);
    f.ok();

    // Qt hides a window when setWindowFlags() changes its flags, and it stays hidden until shown
    // again. So the icon must still exist and be visible, besides having the new flag.
    QVERIFY(icon && icon->isVisible());
    QCOMPARE(icon->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
}

QTEST_MAIN(TestMainFormOptions)
#include "tst_mainform_options.moc"
