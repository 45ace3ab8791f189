#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>

namespace kelvaro::test {

// logind of the test's own: python3-dbusmock's logind template on the test's private session bus,
// which the test makes its system bus too (DBUS_SYSTEM_BUS_ADDRESS, set before the first use of
// the system bus). It announces sleep and wake when the test asks.
class LogindService {
public:
    LogindService() = default;
    LogindService(const LogindService&) = delete;
    LogindService& operator=(const LogindService&) = delete;
    ~LogindService()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }

    // Why it cannot run here; empty when it can.
    static QString unavailable()
    {
        if (qEnvironmentVariable("KELVARO_PRIVATE_BUS") != u"1")
            return QStringLiteral("no private session bus: dbus-run-session is not installed");
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
        if (!probe.waitForFinished() || probe.exitCode() != 0)
            return QStringLiteral("python3-dbusmock is not installed");
        return {};
    }

    // The private session bus serves as the system bus from now on.
    static void becomeSystemBus()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    }

    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                         QStringLiteral("--session"), QStringLiteral("--template"),
                         QStringLiteral("logind")});
        return m_process.waitForStarted() &&
               QTest::qWaitFor(
                   [] {
                       return QDBusConnection::sessionBus()
                           .interface()
                           ->isServiceRegistered(QStringLiteral("org.freedesktop.login1"))
                           .value();
                   },
                   15000);
    }

    // logind's announcement before a sleep (true) and after the wake (false).
    static void prepareForSleep(bool goingToSleep)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        call << QStringLiteral("org.freedesktop.login1.Manager")
             << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
             << QVariantList{goingToSleep};
        QDBusConnection::sessionBus().call(call);
    }

private:
    QProcess m_process;
};

} // namespace kelvaro::test
