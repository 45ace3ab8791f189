#include "gui/mainwindow/ClockIconText.h"
#include "gui/mainwindow/IconClock.h"
#include "gui/mainwindow/WindowUserInterface.h"
#include "gui/widgets/Twips.h"
#include "store/Settings.h"
#include "support/FileBytes.h"
#include "support/MainFormFixture.h"
#include "support/OpenWindows.h"

#include <QLabel>
#include <QMenu>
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
        form.setSystemTrayAvailable([this] { return tray; });
        tray = trayHere;
        form.IconUpdate(mode != u"ICON");
        form.show();
        form.Form_Activate();
    }
    ~MinimizeFixture()
    {
        // Closed windows are deleted later; none may outlive the fixture's state.
        delete openWindow<IconClock>();
    }

    IconClock* clockIcon() { return openWindow<IconClock>(); }
    QSystemTrayIcon* trayIcon() { return child<QSystemTrayIcon>(QStringLiteral("TrayIcon")); }

    bool tray = true;
};

// Records the tray events passed on to the owner; one of them may raise another.
class TrayOwner : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void TrayIconCallback(int message)
    {
        messages << message;
        if (nested)
            nested();
    }
    QList<int> messages;
    std::function<void()> nested;
};

} // namespace

class TestMainFormMinimize : public QObject {
    Q_OBJECT
private slots:
    void minimizeModes_data();
    void minimizeModes();
    void hiddenCountsAsMinimized();
    void trayDoubleClick();
    void trayRightClickAndOwner();
    void clockFeedsTheIcon();
    void iconPlacedOnTheScreen_data();
    void iconPlacedOnTheScreen();
    void iconDraggedAndPositionWritten();
    void iconClosedWithoutWriting();
    void modeWithoutTrayWhileHidden();
};

void TestMainFormMinimize::minimizeModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("trayHere");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("clockIcon");
    QTest::addColumn<int>("notices");

    QTest::newRow("clock icon") << "ICON" << true << true << true << 0;
    QTest::newRow("clock icon and tray") << "ICON AND TASKBAR" << true << true << true << 0;
    QTest::newRow("tray") << "TASKBAR" << true << true << false << 0;
    QTest::newRow("tray, none on the desktop") << "TASKBAR" << false << true << true << 1;
    QTest::newRow("clock icon and tray, none on the desktop")
        << "ICON AND TASKBAR" << false << true << true << 0;
    QTest::newRow("unknown mode: minimized as any window")
        << "SIDEWAYS" << true << false << false << 0;
}

void TestMainFormMinimize::minimizeModes()
{
    QFETCH(QString, mode);
    QFETCH(bool, trayHere);
    QFETCH(bool, hidden);
    QFETCH(bool, clockIcon);
    QFETCH(int, notices);
    MinimizeFixture f(mode, trayHere);

    // Twice: the user is told once a run that there is no tray.
    for (int round = 0; round < 2; ++round) {
        f.form.Command4_Click();
        MainFormFixture::runIdleTicks();
        QVERIFY(f.form.isMinimized());
        QCOMPARE(!f.form.isVisible(), hidden);
        QCOMPARE(f.clockIcon() != nullptr, clockIcon);
        QCOMPARE(f.ui.notices.size(), notices);

        f.form.restoreWindow();
        MainFormFixture::runIdleTicks();
        QVERIFY(f.form.isVisible());
        QVERIFY(!f.form.isMinimized());
        QVERIFY(!f.clockIcon());
        QCOMPARE(f.klok()->interval(), 1000);
        QVERIFY(f.klok()->isActive());
    }
    if (notices)
        QVERIFY(f.ui.notices.first().contains(QStringLiteral("no system tray")));
}

void TestMainFormMinimize::hiddenCountsAsMinimized()
{
    MinimizeFixture f(QStringLiteral("TASKBAR"));
    f.add(f.today(), QStringLiteral("Due today"));
    f.form.Command4_Click();
    QVERIFY(!f.form.isVisible());
    f.klok()->start(1000);

    f.form.UpdateBoard();
    f.form.Show_Delay_Timer();
    QCOMPARE(f.title(1), QStringLiteral("Due today"));
    QVERIFY(f.sound.played.isEmpty());
    f.clock.set(QDateTime(f.today(), QTime(10, 8, 0)));
    f.form.Klok_Timer();
    QCOMPARE(f.klok()->interval(), 60000);
}

void TestMainFormMinimize::trayDoubleClick()
{
    MinimizeFixture f(QStringLiteral("TASKBAR"));
    QCOMPARE(f.trayIcon()->toolTip(), QStringLiteral("Kelvaro v1.0 Beta"));
    QVERIFY(!f.trayIcon()->icon().isNull());
    f.form.Command4_Click();
    QVERIFY(!f.form.isVisible());

    emit f.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(f.form.isVisible());
    QVERIFY(!f.form.isMinimized());
    QCOMPARE(f.klok()->interval(), 1000);

    // Up already: only brought to the front.
    emit f.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(f.form.isVisible());
    QVERIFY(!f.form.isMinimized());

    // A single click does nothing.
    f.form.Command4_Click();
    emit f.trayIcon()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(!f.form.isVisible());

    f.form.IconUpdate(false);
    QVERIFY(!f.form.IconIsOn);
    QVERIFY(!f.trayIcon()->isVisible());
}

void TestMainFormMinimize::trayRightClickAndOwner()
{
    MinimizeFixture f(QStringLiteral("TASKBAR"));
    QMenu mnuTray;
    QAction* about = mnuTray.addAction(QStringLiteral("&About Kelvaro"));
    QAction* open = mnuTray.addAction(QStringLiteral("&Open Kelvaro"));
    open->setObjectName(QStringLiteral("mTrayOpen"));
    Q_UNUSED(about);
    f.form.setTrayMenu(&mnuTray);
    TrayOwner owner;
    f.form.SetCallback(&owner);
    // An event raised while one is handled is not handled again.
    owner.nested = [&] {
        owner.nested = nullptr;
        emit f.trayIcon()->activated(QSystemTrayIcon::Context);
    };

    emit f.trayIcon()->activated(QSystemTrayIcon::Context);

    QVERIFY(mnuTray.isVisible());
    QCOMPARE(mnuTray.defaultAction(), open);
    QCOMPARE(owner.messages, QList<int>{0x204});
    mnuTray.close();

    emit f.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    emit f.trayIcon()->activated(QSystemTrayIcon::MiddleClick);
    QCOMPARE(owner.messages, (QList<int>{0x204, 0x203}));

    // An owner without the method is passed over.
    QObject mute;
    f.form.SetCallback(&mute);
    emit f.trayIcon()->activated(QSystemTrayIcon::Context);
    QVERIFY(mnuTray.isVisible());
    mnuTray.close();
}

void TestMainFormMinimize::clockFeedsTheIcon()
{
    MinimizeFixture f(QStringLiteral("ICON"));
    f.klok()->start(1000);
    f.form.Command4_Click();
    IconClock* icon = f.clockIcon();
    QVERIFY(icon);
    QCOMPARE(icon->timeText(), QStringLiteral("10:00"));
    QCOMPARE(icon->dateText(), iconDateText(f.today(), f.locale));

    f.clock.set(QDateTime(f.today(), QTime(10, 7, 30)));
    f.form.Klok_Timer();
    QCOMPARE(icon->timeText(), QStringLiteral("10 07"));
    f.clock.advanceSeconds(1);
    f.form.Klok_Timer();
    QCOMPARE(icon->timeText(), QStringLiteral("10:07"));

    // Once a minute from the minute on; a tick that drifted off the minute (here a resume the
    // next day) goes back to every second, blinking.
    f.clock.set(QDateTime(f.today(), QTime(10, 8, 0)));
    f.form.Klok_Timer();
    QCOMPARE(f.klok()->interval(), 60000);
    f.clock.set(QDateTime(f.today().addDays(1), QTime(0, 1, 3)));
    f.form.Klok_Timer();
    QCOMPARE(icon->timeText(), QStringLiteral("00 01"));
    QCOMPARE(icon->dateText(), iconDateText(f.today(), f.locale));
    QCOMPARE(f.klok()->interval(), 1000);
}

void TestMainFormMinimize::iconPlacedOnTheScreen_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("expected"); // "right", "bottom", "0" or "as is", left then top

    QTest::newRow("default: bottom right, above a panel") << 32000 << 32000 << "right,bottom";
    QTest::newRow("on the screen") << 1500 << 2000 << "as is,as is";
    QTest::newRow("above and left of it") << -400 << -30 << "0,0";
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
    IconClock icon(f.ctx, [] {});
    const Twips twips(icon.logicalDpiY());
    const QRect screen = icon.screen()->geometry();
    const QStringList place = expected.split(u',');
    const int x = place[0] == u"right" ? screen.width() - icon.width()
                  : place[0] == u"0"   ? 0
                                       : twips.toPixels(left);
    const int y = place[1] == u"bottom" ? screen.height() - icon.height() - twips.toPixels(425)
                  : place[1] == u"0"    ? 0
                                        : twips.toPixels(top);
    QVERIFY(qAbs(icon.x() - x) <= 1);
    QVERIFY(qAbs(icon.y() - y) <= 1);
    QVERIFY(screen.contains(icon.geometry()));
    QCOMPARE(twips.point(f.state.ClockLeft, f.state.ClockTop), icon.pos());
}

void TestMainFormMinimize::iconDraggedAndPositionWritten()
{
    StoreFixture f;
    f.state.OptionsFile = f.dir.filePath(QStringLiteral("Kelvaro.dat"));
    f.state.ClockLeft = 1500;
    f.state.ClockTop = 1500;
    QVERIFY(WriteOptions(f.ctx));
    int restored = 0;
    auto* icon = new IconClock(f.ctx, [&] { ++restored; });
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

    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(icon->Dragging);
    QTest::mouseMove(text, QPoint(45, 15));
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(45, 15));
    QVERIFY(!icon->Dragging);
    QCOMPARE(icon->pos(), start + QPoint(40, 10));

    f.state.AutoClose = true;
    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(restored, 1);
    QVERIFY(!f.state.AutoClose);
    QVERIFY(!icon->isVisible());
    SharedState onDisk;
    QString problem;
    QCOMPARE(readSettingsFile(f.state.OptionsFile, onDisk, &problem), SettingsRead::Read);
    const Twips twips(icon->logicalDpiY());
    QCOMPARE(twips.point(onDisk.ClockLeft, onDisk.ClockTop), start + QPoint(40, 10));
    QCOMPARE(onDisk.ClockLeft, f.state.ClockLeft);
    delete guard;
}

void TestMainFormMinimize::iconClosedWithoutWriting()
{
    MinimizeFixture f(QStringLiteral("ICON"));
    QVERIFY(WriteOptions(f.ctx));
    const QByteArray before = readBytes(f.state.OptionsFile);

    // Not moved: nothing to write; the main window comes back.
    f.form.Command4_Click();
    f.clockIcon()->close();
    QVERIFY(f.form.isVisible());
    QCOMPARE(readBytes(f.state.OptionsFile), before);

    // Closed by the settings going back to their defaults: moved, but not written.
    f.form.Command4_Click();
    f.clockIcon()->move(f.clockIcon()->pos() - QPoint(50, 50));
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
    QVERIFY(WriteOptions(f.ctx));
    QVERIFY(!f.form.IconIsOn);
    QVERIFY(f.clockIcon());
}

QTEST_MAIN(TestMainFormMinimize)
#include "tst_mainform_minimize.moc"
