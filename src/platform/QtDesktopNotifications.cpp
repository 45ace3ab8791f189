#include "platform/QtDesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QVariantMap>
#include <algorithm>

namespace kelvaro {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
constexpr uchar CriticalUrgency = 2;
// A critical notice stays until it is answered, as the window it stands beside does.
constexpr int NeverExpires = 0;

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(Service, Path, Interface, method);
}

// Action keys and their labels, alternately, as Notify takes them. The click has no label of its
// own: servers do not show it as a button.
QStringList actionsFor(DesktopNotifications::Buttons buttons)
{
    QStringList actions{DesktopNotifications::Clicked, QString()};
    if (buttons == DesktopNotifications::Buttons::SnoozeAndOk)
        actions << DesktopNotifications::Snooze << QStringLiteral("Snooze (5 minutes)")
                << DesktopNotifications::Ok << QStringLiteral("OK");
    return actions;
}

} // namespace

QtDesktopNotifications::QtDesktopNotifications(QString iconName, QString desktopEntry,
                                               QObject* parent)
    : DesktopNotifications(parent), m_iconName(std::move(iconName)),
      m_desktopEntry(std::move(desktopEntry))
{
    // No bus yet: the program starts without one, and many runs ring no alarm at all.
}

QtDesktopNotifications::~QtDesktopNotifications() = default;

bool QtDesktopNotifications::serviceOffered()
{
    // The bus is reached at the first notice, never at start-up: a slow or missing session bus
    // must not hold up the board, and a program that rings nothing has no business on it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!m_connected) {
        bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(serviceActionInvoked(uint, QString)));
        bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(serviceNotificationClosed(uint, uint)));
        m_connected = true;
    }
    // Both answered by the bus daemon itself, not by the service. A service that is not running
    // yet but can be started (as many notification daemons are) counts: the first call starts it.
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon)
        return false;
    if (daemon->isServiceRegistered(Service).value())
        return true;
    const QDBusReply<QStringList> startable = daemon->activatableServiceNames();
    return startable.isValid() && startable.value().contains(Service);
}

uint QtDesktopNotifications::notify(const QString& summary, const QString& body, Buttons buttons)
{
    if (!serviceOffered())
        return 0;
    const uint id = m_nextId++;
    m_notices.insert(id, Notice{summary, body, buttons});
    if (m_capabilities)
        send(id);
    else
        askCapabilities();
    return id;
}

void QtDesktopNotifications::askCapabilities()
{
    // Once for all the notices that wait for the answer; asked again only if it never came.
    if (m_asking)
        return;
    m_asking = true;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(
                                        call(QStringLiteral("GetCapabilities")), CallTimeoutMs),
                                    this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                capabilitiesAnswered(*answered);
            });
}

void QtDesktopNotifications::capabilitiesAnswered(const QDBusPendingCall& pending)
{
    m_asking = false;
    const QDBusPendingReply<QStringList> reply(pending);
    QList<uint> waiting;
    for (auto it = m_notices.cbegin(); it != m_notices.cend(); ++it) {
        if (it->stage == Stage::WaitingForCapabilities)
            waiting << it.key();
    }
    if (reply.isError()) {
        // The service does not answer: what waited is dropped, the next notice asks again.
        for (uint id : waiting)
            m_notices.remove(id);
        return;
    }
    m_capabilities = reply.value();
    std::sort(waiting.begin(), waiting.end());
    for (uint id : waiting)
        send(id);
}

void QtDesktopNotifications::send(uint id)
{
    Notice& notice = m_notices[id];
    QString summary = notice.summary;
    QString body = notice.body;
    if (!m_capabilities->contains(QStringLiteral("body"))) {
        // A service that shows no body would lose the alarm time: its first line joins the
        // summary.
        const QString first = body.section(u'\n', 0, 0);
        if (!first.isEmpty())
            summary += QStringLiteral(": ") + first;
        body.clear();
    }
    const QStringList actions = m_capabilities->contains(QStringLiteral("actions"))
                                    ? actionsFor(notice.buttons)
                                    : QStringList();
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(CriticalUrgency)},
        {QStringLiteral("desktop-entry"), m_desktopEntry},
    };
    QDBusMessage message = call(QStringLiteral("Notify"));
    message << QStringLiteral("Kelvaro") << uint(0) << m_iconName << summary << body << actions
            << hints << NeverExpires;
    notice.stage = Stage::Sent;
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(message, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, id](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                sent(id, *answered);
            });
}

void QtDesktopNotifications::sent(uint id, const QDBusPendingCall& pending)
{
    const QDBusPendingReply<uint> reply(pending);
    const auto it = m_notices.find(id);
    if (it == m_notices.end())
        return;
    if (reply.isError()) {
        m_notices.erase(it);
        return;
    }
    if (it->withdrawn) {
        // Withdrawn while it was on its way.
        close(reply.value());
        m_notices.erase(it);
        return;
    }
    it->stage = Stage::Shown;
    it->serverId = reply.value();
}

void QtDesktopNotifications::withdraw(uint id)
{
    const auto it = m_notices.find(id);
    if (it == m_notices.end())
        return;
    switch (it->stage) {
    case Stage::WaitingForCapabilities:
        m_notices.erase(it);
        break;
    case Stage::Sent:
        it->withdrawn = true;
        break;
    case Stage::Shown:
        close(it->serverId);
        m_notices.erase(it);
        break;
    }
}

void QtDesktopNotifications::close(uint serverId)
{
    // Nothing to learn from the answer: a notice the user closed meanwhile is gone either way.
    QDBusConnection::sessionBus().asyncCall(call(QStringLiteral("CloseNotification")) << serverId,
                                            CallTimeoutMs);
}

uint QtDesktopNotifications::idOf(uint serverId) const
{
    for (auto it = m_notices.cbegin(); it != m_notices.cend(); ++it) {
        if (it->stage == Stage::Shown && it->serverId == serverId)
            return it.key();
    }
    return 0;
}

void QtDesktopNotifications::serviceActionInvoked(uint serverId, const QString& key)
{
    // Other programs' notices come by on the same signal.
    if (const uint id = idOf(serverId))
        emit actionInvoked(id, key);
}

void QtDesktopNotifications::serviceNotificationClosed(uint serverId, uint /*reason*/)
{
    if (const uint id = idOf(serverId)) {
        m_notices.remove(id);
        emit notificationClosed(id);
    }
}

} // namespace kelvaro
