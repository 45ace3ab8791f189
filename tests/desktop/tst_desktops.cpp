// The real program on the desktops of today: a Wayland session (weston, headless) with and without
// XWayland, and a tray that is a StatusNotifierItem host on the session bus rather than an X11
// tray. The test makes each desktop itself and ends it; it runs on a session bus of its own
// (dbus-run-session), so the watcher it registers is seen by nobody else.
#include "support/ProgramCopy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QRegularExpression>
#include <QtTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using kelvaro::test::ProgramCopy;

namespace {

// A server or program the test started, ended with it.
struct Background {
    QProcess process;
    Background() { process.setProcessChannelMode(QProcess::SeparateChannels); }
    ~Background()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
};

// Runs a short command to its end and gives what it printed; empty when it failed.
QString output(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

bool succeeds(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QProcessEnvironment withDisplay(QProcessEnvironment env, const QString& display)
{
    env.insert(u"DISPLAY"_s, display);
    return env;
}

// The program's main window as the X server lists it, shown or not ("" when there is none).
QString mainWindow(const QProcessEnvironment& display, bool onlyVisible)
{
    QStringList arguments{u"search"_s};
    if (onlyVisible)
        arguments << u"--onlyvisible"_s;
    arguments << u"--name"_s << u"^Kelvaro v"_s;
    return output(u"xdotool"_s, arguments, display);
}

// One call on the test's bus, without the introspection a QDBusInterface does first.
QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

QVariant busProperty(const QString& service, const QString& path, const QString& interface,
                     const QString& name)
{
    const QDBusMessage reply =
        call(service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

bool have(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Why a test of the real program on a session bus of its own cannot run here; empty when it can.
QString busTestUnavailable(const QStringList& programs)
{
    for (const QString& program : programs)
        if (!have(program))
            return programs.join(u", "_s) + u" are needed"_s;
    if (QProcess::execute(u"/usr/bin/python3"_s, {u"-c"_s, u"import dbusmock"_s}) != 0)
        return u"python3-dbusmock is needed"_s;
    // A service on the desktop's own bus would take over its tray or its menus.
    if (qEnvironmentVariableIsEmpty("KELVARO_PRIVATE_BUS"))
        return u"needs a session bus of its own (dbus-run-session)"_s;
    return {};
}

// A service of python3-dbusmock's on the test's bus, which logs every call made to it.
bool startMockService(Background& mock, const QString& name, const QString& path,
                      const QString& log)
{
    mock.process.start(u"/usr/bin/python3"_s,
                       {u"-m"_s, u"dbusmock"_s, u"--session"_s, u"-l"_s, log, name, path, name});
    return QTest::qWaitFor(
        [&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(name); },
        15000);
}

// The first call of a mock service's log that the pattern matches; no match while none has come.
QRegularExpressionMatch loggedCall(const QString& log, const QRegularExpression& call)
{
    QFile file(log);
    return call.match(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                     : QString());
}

// An X display of the test's own; its name, or "" when it did not start. Its number is one well
// above the lowest free one: the XWayland of a test before, ending on its own time after weston,
// took that and would remove its socket under a new server.
QString startXvfb(Background& xvfb)
{
    QString number;
    for (int n = 64; n < 128 && number.isEmpty(); ++n) {
        if (!QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(n)) &&
            !QFileInfo::exists(u"/tmp/.X11-unix/X%1"_s.arg(n)))
            number = QString::number(n);
    }
    if (number.isEmpty())
        return {};
    // -noreset: a server that starts over as its last client leaves drops a connection that
    // arrives meanwhile.
    xvfb.process.start(u"Xvfb"_s, {u":"_s + number, u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s,
                                   u"1280x1024x24"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    if (!xvfb.process.waitForReadyRead(15000))
        return {};
    return u":"_s + QString::fromLatin1(xvfb.process.readAllStandardOutput()).trimmed();
}

} // namespace

class DesktopsTest : public QObject {
    Q_OBJECT

private slots:
    void waylandSessionRunsOnXWayland();
    void waylandWithoutXWaylandSaysWhatItCannotDo();
    void statusNotifierTrayRegistersRestoresAndOffersItsMenu();
    void globalMenuBarGoesToTheDesktop();

private:
    // A headless weston on a socket of its own, with or without XWayland; its X display when
    // it has one.
    bool startWeston(Background& weston, const QString& runtime, bool xwayland, QString* display);
};

bool DesktopsTest::startWeston(Background& weston, const QString& runtime, bool xwayland,
                               QString* display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    weston.process.setProcessEnvironment(env);
    QStringList arguments{u"--backend=headless-backend.so"_s, u"--socket=kelvaro-test"_s,
                          u"--idle-time=0"_s};
    if (xwayland) {
        arguments << u"--xwayland"_s;
        // XWayland listens in the folder of X sockets, which a desktop's start-up makes; a machine
        // that has run no X server since it started has none yet. Writable by all, each keeping
        // their own sockets, as an X server makes it.
        if (::mkdir("/tmp/.X11-unix", 01777) == 0)
            ::chmod("/tmp/.X11-unix", 01777);
    }
    weston.process.start(u"weston"_s, arguments);
    if (!weston.process.waitForStarted(10000))
        return false;
    // Weston says on its log when XWayland listens; the socket stands once it is up.
    const QRegularExpression listening(uR"(xserver listening on display (:\d+))"_s);
    QString log;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        weston.process.waitForReadyRead(200);
        log += QString::fromLocal8Bit(weston.process.readAllStandardError());
        const bool socket = QFileInfo::exists(runtime + u"/kelvaro-test"_s);
        if (!xwayland && socket)
            return true;
        if (const QRegularExpressionMatch m = listening.match(log); socket && m.hasMatch()) {
            *display = m.captured(1);
            return true;
        }
        if (weston.process.state() == QProcess::NotRunning)
            break;
    }
    qWarning("weston did not come up: %s", qPrintable(log));
    return false;
}

void DesktopsTest::waylandSessionRunsOnXWayland()
{
    if (!have(u"weston"_s) || !have(u"xdotool"_s))
        QSKIP("weston and xdotool are needed");
    ProgramCopy copy(QStringLiteral(KELVARO_EXECUTABLE));
    Background weston;
    QString display;
    QVERIFY(startWeston(weston, copy.runtimeDir(), true, &display));

    // A Wayland session as a desktop starts its programs: nobody chose a platform.
    QProcessEnvironment env = copy.environment();
    env.insert(u"WAYLAND_DISPLAY"_s, u"kelvaro-test"_s);
    env.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
    env.insert(u"DISPLAY"_s, display);
    Background kelvaro;
    copy.start(kelvaro.process, env);
    QVERIFY(kelvaro.process.waitForStarted(10000));
    // Its main window is an X11 window on XWayland: the program places it and the clock icon.
    QTRY_VERIFY_WITH_TIMEOUT(!mainWindow(withDisplay(env, display), true).isEmpty(), 20000);
    QVERIFY(!kelvaro.process.readAllStandardError().contains("Wayland"));
}

void DesktopsTest::waylandWithoutXWaylandSaysWhatItCannotDo()
{
    if (!have(u"weston"_s))
        QSKIP("weston is needed");
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           u"/platforms/libqwayland-generic.so"_s))
        QSKIP("Qt's Wayland platform (Debian qt6-wayland) is needed");
    ProgramCopy copy(QStringLiteral(KELVARO_EXECUTABLE));
    Background weston;
    QVERIFY(startWeston(weston, copy.runtimeDir(), false, nullptr));

    QProcessEnvironment env = copy.environment();
    env.insert(u"WAYLAND_DISPLAY"_s, u"kelvaro-test"_s);
    env.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
    Background kelvaro;
    copy.start(kelvaro.process, env);
    QVERIFY(kelvaro.process.waitForStarted(10000));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += kelvaro.process.readAllStandardError()).contains("Wayland"),
                             20000);
    QVERIFY(said.contains("places windows itself"));
    // It runs on: every other function is there.
    QVERIFY(!kelvaro.process.waitForFinished(1500));
}

void DesktopsTest::statusNotifierTrayRegistersRestoresAndOffersItsMenu()
{
    if (const QString why =
            busTestUnavailable({u"Xvfb"_s, u"openbox"_s, u"xdotool"_s, u"dbus-send"_s});
        !why.isEmpty())
        QSKIP(qPrintable(why));
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());

    // An X display with a window manager, which minimizes.
    Background xvfb;
    const QString display = startXvfb(xvfb);
    QVERIFY2(!display.isEmpty(), "Xvfb did not start");
    const QProcessEnvironment x = withDisplay(QProcessEnvironment::systemEnvironment(), display);
    Background openbox;
    openbox.process.setProcessEnvironment(x);
    const auto managed = [&x] {
        return output(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s}, x)
            .contains(u"window id"_s);
    };
    // With another test's display server starting beside it, openbox now and then finds the new
    // display refusing its connection and ends at once, though the next client gets in: it is
    // started again then. A busy machine (the sync tests' servers running beside) can keep it a
    // while.
    QString refused;
    for (int attempt = 0; attempt < 3 && !managed(); ++attempt) {
        openbox.process.start(u"openbox"_s, {u"--sm-disable"_s});
        QTRY_VERIFY_WITH_TIMEOUT(managed() || openbox.process.state() == QProcess::NotRunning,
                                 60000);
        refused += QString::fromLocal8Bit(openbox.process.readAllStandardError());
    }
    QVERIFY2(managed(), qPrintable(u"openbox did not come up on "_s + display + u": "_s + refused));

    // The tray: a watcher with a host behind it, which records who registers.
    QTemporaryDir logs;
    const QString log = logs.filePath(u"watcher.log"_s);
    const QString watcherName = u"org.kde.StatusNotifierWatcher"_s;
    Background watcher;
    QVERIFY(startMockService(watcher, watcherName, u"/StatusNotifierWatcher"_s, log));
    const auto mock = [&](const QString& method, const QVariantList& arguments) {
        return call(watcherName, u"/StatusNotifierWatcher"_s, u"org.freedesktop.DBus.Mock"_s,
                    method, arguments);
    };
    for (const auto& [name, value] :
         {std::pair{u"IsStatusNotifierHostRegistered"_s, QVariant(true)},
          std::pair{u"ProtocolVersion"_s, QVariant(0)},
          std::pair{u"RegisteredStatusNotifierItems"_s, QVariant(QStringList())}}) {
        const QDBusMessage added =
            mock(u"AddProperty"_s, {watcherName, name, QVariant::fromValue(QDBusVariant(value))});
        QCOMPARE(added.type(), QDBusMessage::ReplyMessage);
    }
    for (const QString& method :
         {u"RegisterStatusNotifierItem"_s, u"RegisterStatusNotifierHost"_s}) {
        const QDBusMessage added =
            mock(u"AddMethod"_s, {watcherName, method, u"s"_s, QString(), QString()});
        QCOMPARE(added.type(), QDBusMessage::ReplyMessage);
    }

    ProgramCopy copy(QStringLiteral(KELVARO_EXECUTABLE),
                     [](kelvaro::SharedState& s) { s.MinimizeMode = u"TASKBAR"_s; });
    QProcessEnvironment env = withDisplay(copy.environment(), display);
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s,
               QProcessEnvironment::systemEnvironment().value(u"DBUS_SESSION_BUS_ADDRESS"_s));
    Background kelvaro;
    copy.start(kelvaro.process, env);
    QTRY_VERIFY_WITH_TIMEOUT(!mainWindow(env, true).isEmpty(), 20000);

    // The icon registers with the watcher, under the bus name it exports itself on.
    const QRegularExpression registered(uR"re(RegisterStatusNotifierItem "([^"]+)")re"_s);
    QString item;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QRegularExpressionMatch m = loggedCall(log, registered);
            item = m.captured(1);
            return m.hasMatch();
        }(),
        15000);
    const QString iconPath = u"/StatusNotifierItem"_s;
    const QString iconInterface = u"org.kde.StatusNotifierItem"_s;

    // Its menu, as the host draws it: the three commands of the tray menu.
    const QString menuPath =
        busProperty(item, iconPath, iconInterface, u"Menu"_s).value<QDBusObjectPath>().path();
    QVERIFY(!menuPath.isEmpty());
    const QString layout =
        output(u"dbus-send"_s, {u"--session"_s, u"--print-reply"_s, u"--dest="_s + item, menuPath,
                                u"com.canonical.dbusmenu.GetLayout"_s, u"int32:0"_s, u"int32:-1"_s,
                                u"array:string:"_s});
    QStringList labels;
    const QRegularExpression label(uR"re("label"\s+variant\s+string "([^"]*)")re"_s);
    for (auto it = label.globalMatch(layout); it.hasNext();)
        labels << it.next().captured(1).remove(u'_').remove(u'&');
    QCOMPARE(labels, (QStringList{u"Open Kelvaro"_s, u"About Kelvaro"_s, u"Close"_s}));

    // Minimized into the tray, it is gone from the screen; activating the icon brings it back.
    const QString window = mainWindow(env, true).section(u'\n', 0, 0);
    QVERIFY(succeeds(u"xdotool"_s, {u"windowminimize"_s, window}, env));
    QTRY_VERIFY_WITH_TIMEOUT(mainWindow(env, true).isEmpty(), 15000);
    const QDBusMessage activated = call(item, iconPath, iconInterface, u"Activate"_s, {0, 0});
    QCOMPARE(activated.type(), QDBusMessage::ReplyMessage);
    QTRY_VERIFY_WITH_TIMEOUT(!mainWindow(env, true).isEmpty(), 15000);
}

void DesktopsTest::globalMenuBarGoesToTheDesktop()
{
    if (const QString why = busTestUnavailable({u"Xvfb"_s, u"xdotool"_s}); !why.isEmpty())
        QSKIP(qPrintable(why));
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());
    Background xvfb;
    const QString display = startXvfb(xvfb);
    QVERIFY2(!display.isEmpty(), "Xvfb did not start");

    // The service a desktop with a global menu bar runs, which records the windows that hand it
    // their menus.
    QTemporaryDir logs;
    const QString log = logs.filePath(u"registrar.log"_s);
    const QString registrarName = u"com.canonical.AppMenu.Registrar"_s;
    const QString registrarPath = u"/com/canonical/AppMenu/Registrar"_s;
    Background registrar;
    QVERIFY(startMockService(registrar, registrarName, registrarPath, log));
    const QDBusMessage added =
        call(registrarName, registrarPath, u"org.freedesktop.DBus.Mock"_s, u"AddMethod"_s,
             {registrarName, u"RegisterWindow"_s, u"uo"_s, QString(), QString()});
    QCOMPARE(added.type(), QDBusMessage::ReplyMessage);

    ProgramCopy copy(QStringLiteral(KELVARO_EXECUTABLE));
    QProcessEnvironment env = withDisplay(copy.environment(), display);
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s,
               QProcessEnvironment::systemEnvironment().value(u"DBUS_SESSION_BUS_ADDRESS"_s));
    Background kelvaro;
    copy.start(kelvaro.process, env);
    QTRY_VERIFY_WITH_TIMEOUT(!mainWindow(env, true).isEmpty(), 20000);

    // The main window hands its menu bar over, under the window's own id.
    const QString window = mainWindow(env, true).section(u'\n', 0, 0);
    const QRegularExpression registered(uR"re(RegisterWindow (\d+) "(/[^"]+)")re"_s);
    QRegularExpressionMatch m;
    QTRY_VERIFY_WITH_TIMEOUT((m = loggedCall(log, registered)).hasMatch(), 15000);
    QCOMPARE(m.captured(1), window);
}

QTEST_GUILESS_MAIN(DesktopsTest)
#include "tst_desktops.moc"
