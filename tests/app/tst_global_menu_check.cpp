// Whether the main window's menu bar stays in the window: asked of the session bus ahead, for the
// service a desktop with a global menu bar runs. Runs on a session bus of its own
// (dbus-run-session), where the test itself plays that service.
#include "app/GlobalMenuCheck.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

using namespace Qt::StringLiterals;

class GlobalMenuCheckTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, false); }
    void cleanup()
    {
        QDBusConnection::sessionBus().unregisterService(u"com.canonical.AppMenu.Registrar"_s);
    }

    void menuBarStaysInTheWindowWithoutTheService_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("serviceRunning");
        QTest::addColumn<bool>("qtToldToKeepIt");
        QTest::newRow("X11, no global menu") << u"xcb"_s << false << true;
        QTest::newRow("X11, a global menu") << u"xcb"_s << true << false;
        QTest::newRow("Wayland, no global menu") << u"wayland"_s << false << true;
        QTest::newRow("Wayland, a global menu") << u"wayland-egl"_s << true << false;
        // Qt hands nothing to the desktop here; the check leaves it as it is.
        QTest::newRow("offscreen") << u"offscreen"_s << false << false;
    }
    void menuBarStaysInTheWindowWithoutTheService()
    {
        QFETCH(QString, platform);
        QFETCH(bool, serviceRunning);
        QFETCH(bool, qtToldToKeepIt);
        if (qEnvironmentVariableIsEmpty("KELVARO_PRIVATE_BUS"))
            QSKIP("needs a session bus of its own (dbus-run-session)");
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        if (serviceRunning)
            QVERIFY(bus.registerService(u"com.canonical.AppMenu.Registrar"_s));

        kelvaro::GlobalMenuCheck check(platform);
        check.keepMenuBarsInWindowsWithoutService();
        QCOMPARE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar), qtToldToKeepIt);
    }
};

QTEST_GUILESS_MAIN(GlobalMenuCheckTest)
#include "tst_global_menu_check.moc"
