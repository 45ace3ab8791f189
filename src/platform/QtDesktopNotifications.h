#pragma once

#include "platform/DesktopNotifications.h"

#include <QHash>
#include <QList>
#include <optional>

class QDBusConnection;
class QDBusPendingCall;

namespace kelvaro {

// Notices through org.freedesktop.Notifications on the session bus.
//
// Nothing here waits for the service: a service that hangs must not freeze the window that
// rings. notify() asks the bus daemon only whether the service is there (or can be started) and
// returns an id of its own; the capabilities, the notice and its withdrawal travel as
// asynchronous calls with a short timeout, and the service's own number for the notice is
// matched to that id when its answer comes.
class QtDesktopNotifications final : public DesktopNotifications {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QtDesktopNotifications)
public:
    // How long a call may take before its answer no longer counts.
    static constexpr int CallTimeoutMs = 3000;

    // iconName: the freedesktop icon name of the program (its desktop entry's Icon); desktopEntry:
    // the name of its desktop entry, which lets the desktop group and configure its notices.
    QtDesktopNotifications(QString iconName, QString desktopEntry, QObject* parent = nullptr);
    ~QtDesktopNotifications() override;

    uint notify(const QString& summary, const QString& body, Buttons buttons) override;
    void withdraw(uint id) override;

private slots:
    // The service's signals, under their D-Bus signatures.
    void serviceActionInvoked(uint serverId, const QString& key);
    void serviceNotificationClosed(uint serverId, uint reason);

private:
    enum class Stage { WaitingForCapabilities, Sent, Shown };
    struct Notice {
        QString summary;
        QString body;
        Buttons buttons = Buttons::None;
        Stage stage = Stage::WaitingForCapabilities;
        uint serverId = 0;
        bool withdrawn = false;
    };

    bool serviceOffered();
    void askCapabilities();
    void capabilitiesAnswered(const QDBusPendingCall& call);
    void send(uint id);
    void sent(uint id, const QDBusPendingCall& call);
    void close(uint serverId);
    uint idOf(uint serverId) const;

    QString m_iconName;
    QString m_desktopEntry;
    bool m_connected = false;
    bool m_asking = false;
    std::optional<QStringList> m_capabilities;
    uint m_nextId = 1;
    QHash<uint, Notice> m_notices;
};

} // namespace kelvaro
