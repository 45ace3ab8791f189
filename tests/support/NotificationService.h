#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <optional>

namespace kelvaro::test {

// A notification service of the test's own on its private session bus: python3-dbusmock's
// notification_daemon template, which answers as a desktop's service does, records every call it
// gets and sends the signals a test asks it for. The test runs under dbus-run-session (ctest
// starts it so and sets KELVARO_PRIVATE_BUS), so no notice reaches a real desktop.
class NotificationService {
public:
    // The service's capabilities with and without the buttons.
    static constexpr const char* WithActions = "body actions";
    static constexpr const char* WithoutActions = "body";

    NotificationService() = default;
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;
    ~NotificationService() { stop(); }

    // Why no service can run here; empty when one can.
    static QString unavailable()
    {
        if (qEnvironmentVariable("KELVARO_PRIVATE_BUS") != u"1")
            return QStringLiteral("no private session bus: dbus-run-session is not installed");
        if (python().isEmpty())
            return QStringLiteral("python3-dbusmock is not installed");
        return {};
    }

    // Starts the service offering capabilities (separated by spaces) and waits until it owns its
    // name on the bus.
    bool start(const char* capabilities)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            python(),
            {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
             QStringLiteral("notification_daemon"), QStringLiteral("-p"),
             QStringLiteral("{\"capabilities\": \"%1\"}").arg(QLatin1String(capabilities))});
        return m_process.waitForStarted() && QTest::qWaitFor([] { return running(); }, 15000);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        m_process.waitForFinished();
        // The next test's service must not meet this one's name still taken.
        if (!QTest::qWaitFor([] { return !running(); }, 5000))
            qFatal("the notification service did not leave the bus");
    }

    static bool running()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(Name).value();
    }

    // The arguments of every call of method, oldest first.
    static QList<QVariantList> calls(const QString& method)
    {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(
            mockCall(QStringLiteral("GetMethodCalls")) << method);
        QList<QVariantList> found;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return found;
        const auto all = reply.arguments().at(0).value<QDBusArgument>();
        all.beginArray();
        while (!all.atEnd()) {
            qulonglong time = 0;
            QVariantList args;
            all.beginStructure();
            all >> time >> args;
            all.endStructure();
            found << args;
        }
        all.endArray();
        return found;
    }
    // Until everything the service sent before now has been handled here: its answers and its
    // signals come in the order it sends them, ahead of the answer to this question.
    static void settle()
    {
        calls(QString());
        QCoreApplication::processEvents();
    }
    static void clearCalls()
    {
        QDBusConnection::sessionBus().call(mockCall(QStringLiteral("ClearCalls")));
    }

    // The service says the user pressed key on notice serverId, or closed it.
    static void invoke(uint serverId, const QString& key)
    {
        emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {serverId, key});
    }
    static void closedByUser(uint serverId)
    {
        constexpr uint DismissedByUser = 2;
        emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"),
                   {serverId, DismissedByUser});
    }

private:
    static constexpr QLatin1StringView Name{"org.freedesktop.Notifications"};

    static QDBusMessage mockCall(const QString& method)
    {
        return QDBusMessage::createMethodCall(Name,
                                              QStringLiteral("/org/freedesktop/Notifications"),
                                              QStringLiteral("org.freedesktop.DBus.Mock"), method);
    }
    static void emitSignal(const QString& name, const QString& signature, const QVariantList& args)
    {
        QDBusConnection::sessionBus().call(mockCall(QStringLiteral("EmitSignal"))
                                           << QString() << name << signature << args);
    }

    // A Python that has dbusmock: Debian's own, which a Python of the user's earlier on the
    // path may hide.
    static QString python()
    {
        static const QString found = [] {
            for (const QString& candidate :
                 {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
                QProcess probe;
                probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
                if (probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
                    probe.exitCode() == 0)
                    return candidate;
            }
            return QString();
        }();
        return found;
    }

    QProcess m_process;
};

// A value a call carried, out of the variant D-Bus wraps it in.
inline QVariant unwrapped(const QVariant& value)
{
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

} // namespace kelvaro::test
