/*
 * Minimizes the main window in its different modes and brings it back, and checks the small clock
 * icon window that can stand in for it. Most tests minimize with Command4_Click, set the fixture's
 * clock and call Klok_Timer by hand, so no real time has to pass. The interval of that timer is
 * the main evidence: 1000 ms while seconds matter, 60000 ms once the minimized window needs only
 * minutes. The tests of the icon's position and dragging build an IconClock on a plain store
 * fixture, without a main window.
 */
#include "gui/mainwindow/ClockIconText.h"
#include "gui/mainwindow/IconClock.h"
#include "gui/mainwindow/TrayMinimizer.h"
#include "gui/mainwindow/WindowUserInterface.h"
#include "gui/widgets/Twips.h"
#include "store/Settings.h"
#include "support/FileBytes.h"
#include "support/MainFormFixture.h"
#include "support/OpenWindows.h"

#include <QLabel>
#include <QScreen>
#include <QSystemTrayIcon>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// The main window up on the screen, on a desktop that has a tray or not, as the test says.
struct MinimizeFixture : MainFormFixture {
    explicit MinimizeFixture(const QString& mode = QStringLiteral("ICON AND TASKBAR"),
                             bool trayHere = true)
    {
        state.MinimizeMode = mode;
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        state.SoundFile.clear();
        state.AlarmSoundFile.clear();
        // The lambda reads the member each time it is asked, so the value assigned just below
        // counts, not the one at this moment. It is installed before the window is shown, which
        // keeps the result independent of the desktop the test runs on.
        child<TrayMinimizer>(QStringLiteral("TrayMinimizer"))->setSystemTrayAvailable([this] {
            return tray;
        });
        tray = trayHere;
        // False for exactly "ICON"; "ICON AND TASKBAR" gives true.
        form.IconUpdate(mode != u"ICON");
        form.show();
        form.Form_Activate();
    }
    // This body runs before the base fixture's members are destroyed, so the icon goes while the
    // state it uses still exists. With no icon open the pointer is null and the delete does
    // nothing.
    ~MinimizeFixture()
    {
        // Closed windows are deleted later; none may outlive the fixture's state.
        delete openWindow<IconClock>();
    }

    // Looked up anew on each call, and null while no clock icon is open.
    IconClock* clockIcon() { return openWindow<IconClock>(); }
    QSystemTrayIcon* trayIcon() { return child<QSystemTrayIcon>(QStringLiteral("TrayIcon")); }

    bool tray = true;
};

} // namespace

class TestMainFormMinimize : public QObject {
    Q_OBJECT
private slots:
    void backFromMinimized_data();
    void backFromMinimized();
    void hiddenCountsAsMinimized();
    void modeWithoutTrayWhileHidden();
    void clockFeedsTheIcon();
    void minuteTickAfterTheMinute_data();
    void minuteTickAfterTheMinute();
    void iconPlacedOnTheScreen_data();
    void iconPlacedOnTheScreen();
    void iconDraggedAndPositionWritten();
    void iconClosedWithoutWriting();
};

void TestMainFormMinimize::backFromMinimized_data()
{
    QTest::addColumn<QString>("mode");
    // "tray", "clock icon" and "restore" have their own branches in the test; any other value is
    // taken as the name of an action to trigger, such as mTrayOpen.
    QTest::addColumn<QString>("way"); // the way back

    QTest::newRow("double-click on the tray icon") << QStringLiteral("TASKBAR") << "tray";
    QTest::newRow("Open from the tray menu") << QStringLiteral("TASKBAR") << "mTrayOpen";
    QTest::newRow("clock icon closed") << QStringLiteral("ICON") << "clock icon";
    // This mode leaves the window visible while minimized, so it is restored directly and not
    // through an icon.
    QTest::newRow("from the taskbar") << QStringLiteral("SIDEWAYS") << "restore";
}

void TestMainFormMinimize::backFromMinimized()
{
    QFETCH(QString, mode);
    QFETCH(QString, way);
    MinimizeFixture f(mode);
    f.form.Command4_Click();
    MainFormFixture::runIdleTicks();
    QVERIFY(f.form.isMinimized());
    QCOMPARE(f.form.isVisible(), mode == u"SIDEWAYS");
    // Put on the slow rate by hand, so that the 1000 found at the end can only come from the way
    // back.
    f.klok()->start(60000);

    if (way == u"tray")
        emit f.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    else if (way == u"clock icon")
        f.clockIcon()->close();
    else if (way == u"restore")
        f.form.restoreWindow();
    else
        f.child<QAction>(way)->trigger();
    MainFormFixture::runIdleTicks();

    QVERIFY(f.form.isVisible());
    QVERIFY(!f.form.isMinimized());
    QVERIFY(!f.clockIcon());
    // The clock shows seconds again, starting now.
    QCOMPARE(f.klok()->interval(), 1000);
    QVERIFY(f.klok()->isActive());
}

void TestMainFormMinimize::hiddenCountsAsMinimized()
{
    MinimizeFixture f(QStringLiteral("TASKBAR"));
    f.add(f.today(), QStringLiteral("Due today"));
    f.form.Command4_Click();
    QVERIFY(!f.form.isVisible());
    // Starts at the fast rate, so the 60000 at the end shows that the tick treated the hidden
    // window as minimized.
    f.klok()->start(1000);

    // The board is still filled while the window is hidden, but no sound may be played.
    f.form.UpdateBoard();
    f.form.Show_Delay_Timer();
    QCOMPARE(f.title(1), QStringLiteral("Due today"));
    QVERIFY(f.sound.played.isEmpty());
    f.clock.set(QDateTime(f.today(), QTime(10, 8, 0)));
    f.form.Klok_Timer();
    QCOMPARE(f.klok()->interval(), 60000);
}

void TestMainFormMinimize::minuteTickAfterTheMinute_data()
{
    QTest::addColumn<int>("msec"); // into the minute's first second, when the slow rate begins
    QTest::newRow("early in the second") << 5;
    QTest::newRow("late in the second") << 990;
}

void TestMainFormMinimize::minuteTickAfterTheMinute()
{
    QFETCH(int, msec);
    MinimizeFixture f(QStringLiteral("ICON"));
    f.klok()->start(1000);
    f.form.Command4_Click();
    // Both rows tick in second 0 of the minute, which is when the slow rate begins.
    f.clock.set(QDateTime(f.today(), QTime(10, 8, 0, msec)));
    f.form.Klok_Timer();
    QCOMPARE(f.klok()->interval(), 60000);
    // The next tick within the next minute's first second, however late this one came: a tick
    // late by a few milliseconds then still finds the minute.
    const int untilNextMinute = 60000 - msec;
    // For 990 ms the next minute is 59010 ms away, so the remaining time must lie between 58960
    // and 59510; a full wait of 60000 would fail. For 5 ms the bounds are 59945 and 60495. The
    // interval reads 60000 in both rows, so only the remaining time shows the difference.
    QVERIFY2(f.klok()->remainingTime() > untilNextMinute - 50, "before the next minute");
    QVERIFY2(f.klok()->remainingTime() < untilNextMinute + 500, "late in the next minute");
}

void TestMainFormMinimize::clockFeedsTheIcon()
{
    MinimizeFixture f(QStringLiteral("ICON"));
    f.klok()->start(1000);
    f.form.Command4_Click();
    IconClock* icon = f.clockIcon();
    QVERIFY(icon);
    // No tick has been run yet: minimizing alone fills in the icon's time and date.
    QCOMPARE(icon->timeText(), QStringLiteral("10:00"));
    QCOMPARE(icon->dateText(), iconDateText(f.today(), f.locale));

    f.clock.set(QDateTime(f.today(), QTime(10, 7, 30)));
    f.form.Klok_Timer();
    // The colon blinks from tick to tick. It is gone at second 30, back at second 31 and gone
    // again at second 3 further down, so it does not follow even or odd seconds.
    QCOMPARE(icon->timeText(), QStringLiteral("10 07"));
    f.clock.advanceSeconds(1);
    f.form.Klok_Timer();
    QCOMPARE(icon->timeText(), QStringLiteral("10:07"));

    // Once a minute from the minute on; a tick that drifted off the minute (here a resume the
    // next day) goes back to every second, blinking.
    f.clock.set(QDateTime(f.today(), QTime(10, 8, 0)));
    f.form.Klok_Timer();
    QCOMPARE(f.klok()->interval(), 60000);
    // Second 3 lies outside the first second of a minute, which is what ends the slow rate.
    f.clock.set(QDateTime(f.today().addDays(1), QTime(0, 1, 3)));
    f.form.Klok_Timer();
    QCOMPARE(icon->timeText(), QStringLiteral("00 01"));
    QCOMPARE(icon->dateText(), iconDateText(f.today(), f.locale));
    QCOMPARE(f.klok()->interval(), 1000);
}

void TestMainFormMinimize::iconPlacedOnTheScreen_data()
{
    // Positions are stored in twips, 1440 to the inch: at 96 dpi 1500 twips are 100 pixels, and
    // 32000 are about 2133.
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("expected"); // "right", "bottom", "0" or "as is", left then top

    QTest::newRow("default: bottom right, above a panel") << 32000 << 32000 << "right,bottom";
    QTest::newRow("on the screen") << 1500 << 2000 << "as is,as is";
    QTest::newRow("above and left of it") << -400 << -30 << "0,0";
    // Each direction is corrected by itself: the left position is pulled in while the top stays as
    // stored.
    QTest::newRow("off the right edge only") << 32000 << 2000 << "right,as is";
}

void TestMainFormMinimize::iconPlacedOnTheScreen()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QString, expected);
    StoreFixture f;
    f.state.ClockLeft = left;
    f.state.ClockTop = top;
    // The restore callback is empty because the icon is never closed here.
    IconClock icon(f.ctx, [] {});
    const Twips twips(icon.logicalDpiY());
    const QRect screen = icon.screen()->geometry();
    const QStringList place = expected.split(u',');
    const int x = place[0] == u"right" ? screen.width() - icon.width()
                  : place[0] == u"0"   ? 0
                                       : twips.toPixels(left);
    // The gap of 425 twips, about 28 pixels at 96 dpi, is kept at the bottom only; at the right
    // the icon touches the edge.
    const int y = place[1] == u"bottom" ? screen.height() - icon.height() - twips.toPixels(425)
                  : place[1] == u"0"    ? 0
                                        : twips.toPixels(top);
    // One pixel of tolerance covers the rounding from twips to pixels.
    QVERIFY(qAbs(icon.x() - x) <= 1);
    QVERIFY(qAbs(icon.y() - y) <= 1);
    QVERIFY(screen.contains(icon.geometry()));
    // The state must hold the corrected position, so a stored 32000 does not survive the placing.
    QCOMPARE(twips.point(f.state.ClockLeft, f.state.ClockTop), icon.pos());
}

void TestMainFormMinimize::iconDraggedAndPositionWritten()
{
    StoreFixture f;
    f.state.OptionsFile = f.dir.filePath(QStringLiteral("Kelvaro.dat"));
    f.state.ClockLeft = 1500;
    f.state.ClockTop = 1500;
    // Puts the old position on disk first, so the values read back at the end show that closing
    // the icon wrote the new one.
    QVERIFY(WriteOptions(f.ctx));
    int restored = 0;
    auto* icon = new IconClock(f.ctx, [&] { ++restored; });
    // Becomes null if the icon is deleted after closing, so the delete at the end cannot free it
    // twice. The raw pointer is still used after the close, which relies on that deletion being
    // deferred.
    QPointer<IconClock> guard = icon;
    icon->show();
    const QPoint start = icon->pos();
    auto* text = icon->findChild<QLabel*>(QStringLiteral("Text2"));
    auto* picture = icon->findChild<QLabel*>(QStringLiteral("Image1"));

    // The picture takes no part in dragging.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(picture, QPoint(30, 14));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(30, 14));
    QCOMPARE(icon->pos(), start);

    // Pressed at 5,5 and moved to 45,15, so the window must follow by the difference of 40,10.
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(icon->Dragging);
    QTest::mouseMove(text, QPoint(45, 15));
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(45, 15));
    QVERIFY(!icon->Dragging);
    QCOMPARE(icon->pos(), start + QPoint(40, 10));

    f.state.AutoClose = true;
    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(4, 4));
    // Exactly one call, although the double-click both asks for the main window and closes the
    // icon.
    QCOMPARE(restored, 1);
    QVERIFY(!f.state.AutoClose);
    QVERIFY(!icon->isVisible());
    SharedState onDisk;
    QString problem;
    QCOMPARE(readSettingsFile(f.state.OptionsFile, onDisk, &problem), SettingsRead::Read);
    const Twips twips(icon->logicalDpiY());
    // Compared in pixels, because the position goes through twips and back. The next check
    // compares the stored twips directly.
    QCOMPARE(twips.point(onDisk.ClockLeft, onDisk.ClockTop), start + QPoint(40, 10));
    QCOMPARE(onDisk.ClockLeft, f.state.ClockLeft);
    delete guard;
}

void TestMainFormMinimize::iconClosedWithoutWriting()
{
    MinimizeFixture f(QStringLiteral("ICON"));
    // The file has to exist beforehand, so its bytes can be compared after each close.
    QVERIFY(WriteOptions(f.ctx));
    const QByteArray before = readBytes(f.state.OptionsFile);

    // Not moved: nothing to write; the main window comes back.
    f.form.Command4_Click();
    f.clockIcon()->close();
    QVERIFY(f.form.isVisible());
    QCOMPARE(readBytes(f.state.OptionsFile), before);

    // Closed by the settings going back to their defaults: moved, but not written.
    f.form.Command4_Click();
    // Moved without a drag and away from the stored position, so the file would change if this
    // close wrote it.
    f.clockIcon()->move(f.clockIcon()->pos() - QPoint(50, 50));
    // The real user interface class on the fixture's state; its closeClockIcon must find and close
    // the icon that the main window opened.
    WindowUserInterface ui(f.state, f.clock, f.locale, f.sound);
    ui.closeClockIcon();
    QVERIFY(!f.clockIcon());
    QVERIFY(f.form.isVisible());
    QCOMPARE(readBytes(f.state.OptionsFile), before);
}

void TestMainFormMinimize::modeWithoutTrayWhileHidden()
{
    MinimizeFixture f(QStringLiteral("TASKBAR"));
    f.form.Command4_Click();
    QVERIFY(!f.form.isVisible());
    QVERIFY(!f.clockIcon());

    // The options take the tray away from the hidden window: the clock icon is the way back.
    f.state.MinimizeMode = QStringLiteral("ICON");
    // Nothing else is called between changing the mode and the checks, so writing the options is
    // what makes the hidden window switch from tray to clock icon.
    QVERIFY(WriteOptions(f.ctx));
    QVERIFY(!f.child<TrayMinimizer>(QStringLiteral("TrayMinimizer"))->iconIsOn());
    QVERIFY(f.clockIcon());
}

QTEST_MAIN(TestMainFormMinimize)
#include "tst_mainform_minimize.moc"
