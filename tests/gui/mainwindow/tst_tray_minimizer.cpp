#include "gui/mainwindow/IconClock.h"
#include "gui/mainwindow/TrayMinimizer.h"
#include "support/Controls.h"
#include "support/OpenWindows.h"
#include "support/StoreFixture.h"

#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// A window up on the screen with a minimizer of its own, on a desktop that has a tray or not, as
// the test says.
struct TrayFixture : StoreFixture {
    explicit TrayFixture(const QString& mode = QStringLiteral("ICON AND TASKBAR"),
                         bool trayHere = true)
        : tray(trayHere)
    {
        state.MinimizeMode = mode;
        state.OptionsFile = dir.filePath(QStringLiteral("Kelvaro.dat"));
        window.setWindowTitle(QStringLiteral("Kelvaro v1.0 Beta"));
        minimizer->setSystemTrayAvailable([this] { return tray; });
        minimizer->IconUpdate(mode != u"ICON");
        window.show();
    }
    ~TrayFixture()
    {
        // Closed windows are deleted later; none may outlive the fixture's state.
        delete openWindow<IconClock>();
    }

    // As the Minimize button does it.
    void minimize()
    {
        window.setWindowState((window.windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
    }
    IconClock* clockIcon() { return openWindow<IconClock>(); }
    QSystemTrayIcon* trayIcon()
    {
        return controlOf<QSystemTrayIcon>(&window, QStringLiteral("TrayIcon"));
    }

    // Lets what waits for the event loop to be idle run.
    static void runIdleTicks()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    bool tray;
    QWidget window;
    TrayMinimizer* minimizer = new TrayMinimizer(ctx, &window);
    QSignalSpy restored{minimizer, &TrayMinimizer::restored};
};

// Records the tray events passed on; one of them may raise another.
class TrayListener : public QObject {
    Q_OBJECT
public:
    void trayMouseEvent(int message)
    {
        messages << message;
        if (nested)
            nested();
    }
    QList<int> messages;
    std::function<void()> nested;
};

} // namespace

class TestTrayMinimizer : public QObject {
    Q_OBJECT
private slots:
    void minimizeModes_data();
    void minimizeModes();
    void trayDoubleClick();
    void trayRightClickAndListener();
    void modeWithoutTrayWhileHidden();
};

void TestTrayMinimizer::minimizeModes_data()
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

void TestTrayMinimizer::minimizeModes()
{
    QFETCH(QString, mode);
    QFETCH(bool, trayHere);
    QFETCH(bool, hidden);
    QFETCH(bool, clockIcon);
    QFETCH(int, notices);
    TrayFixture f(mode, trayHere);

    // Twice: the user is told once a run that there is no tray.
    for (int round = 0; round < 2; ++round) {
        f.minimize();
        TrayFixture::runIdleTicks();
        QVERIFY(f.window.isMinimized());
        QCOMPARE(!f.window.isVisible(), hidden);
        QCOMPARE(f.clockIcon() != nullptr, clockIcon);
        QCOMPARE(f.ui.notices.size(), notices);
        QVERIFY(!f.minimizer->windowUp());
        QCOMPARE(f.restored.count(), round);

        f.minimizer->restoreWindow();
        TrayFixture::runIdleTicks();
        QVERIFY(f.window.isVisible());
        QVERIFY(!f.window.isMinimized());
        QVERIFY(!f.clockIcon());
        QVERIFY(f.minimizer->windowUp());
        // Once a round: the main window's clock goes back to seconds on it.
        QCOMPARE(f.restored.count(), round + 1);
    }
    if (notices)
        QVERIFY(f.ui.notices.first().contains(QStringLiteral("no system tray")));
}

void TestTrayMinimizer::trayDoubleClick()
{
    TrayFixture f(QStringLiteral("TASKBAR"));
    QCOMPARE(f.trayIcon()->toolTip(), QStringLiteral("Kelvaro v1.0 Beta"));
    QVERIFY(!f.trayIcon()->icon().isNull());
    // Held for as long as the program runs: the tray's sizes only, none of the large ones.
    for (const QSize& size : f.trayIcon()->icon().availableSizes())
        QVERIFY2(size.width() <= 64, qPrintable(QString::number(size.width())));
    QVERIFY(f.minimizer->iconIsOn());
    f.minimize();
    QVERIFY(!f.window.isVisible());

    emit f.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(f.window.isVisible());
    QVERIFY(!f.window.isMinimized());
    QCOMPARE(f.restored.count(), 1);

    // Up already: only brought to the front.
    emit f.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(f.window.isVisible());
    QVERIFY(!f.window.isMinimized());

    // A single click does nothing.
    f.minimize();
    emit f.trayIcon()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(!f.window.isVisible());

    f.minimizer->IconUpdate(false);
    QVERIFY(!f.minimizer->iconIsOn());
    QVERIFY(!f.trayIcon()->isVisible());
}

void TestTrayMinimizer::trayRightClickAndListener()
{
    TrayFixture f(QStringLiteral("TASKBAR"));
    QMenu mnuTray;
    QAction* about = mnuTray.addAction(QStringLiteral("&About Kelvaro"));
    QAction* open = mnuTray.addAction(QStringLiteral("&Open Kelvaro"));
    open->setObjectName(QStringLiteral("mTrayOpen"));
    Q_UNUSED(about);
    f.minimizer->setTrayMenu(&mnuTray);
    QCOMPARE(f.minimizer->trayMenu(), &mnuTray);
    TrayListener listener;
    const QMetaObject::Connection listening = QObject::connect(
        f.minimizer, &TrayMinimizer::trayMouseEvent, &listener, &TrayListener::trayMouseEvent);
    // An event raised while one is handled is not handled again.
    listener.nested = [&] {
        listener.nested = nullptr;
        emit f.trayIcon()->activated(QSystemTrayIcon::Context);
    };

    emit f.trayIcon()->activated(QSystemTrayIcon::Context);

    QVERIFY(mnuTray.isVisible());
    QCOMPARE(mnuTray.defaultAction(), open);
    QCOMPARE(listener.messages, QList<int>{0x204});
    mnuTray.close();

    emit f.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    emit f.trayIcon()->activated(QSystemTrayIcon::MiddleClick);
    QCOMPARE(listener.messages, (QList<int>{0x204, 0x203}));

    // With no one listening the menu still comes up.
    QObject::disconnect(listening);
    emit f.trayIcon()->activated(QSystemTrayIcon::Context);
    QVERIFY(mnuTray.isVisible());
    mnuTray.close();
    QCOMPARE(listener.messages, (QList<int>{0x204, 0x203}));
}

void TestTrayMinimizer::modeWithoutTrayWhileHidden()
{
    TrayFixture f(QStringLiteral("TASKBAR"));
    f.minimize();
    QVERIFY(!f.window.isVisible());
    QVERIFY(!f.clockIcon());

    // The options take the tray away from the hidden window: the clock icon is the way back.
    f.state.MinimizeMode = QStringLiteral("ICON");
    f.minimizer->applyOptions();
    QVERIFY(!f.minimizer->iconIsOn());
    QVERIFY(f.clockIcon());
}

QTEST_MAIN(TestTrayMinimizer)
#include "tst_tray_minimizer.moc"
