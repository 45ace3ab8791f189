#pragma once

#include <QLatin1StringView>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kelvaro {

// A notice through the desktop's notification service, beside the window that rings: the user
// who is in another program, or on another screen, still sees that an alarm is up and can answer
// it from there. Without a service nothing is shown and nothing is said about it.
class DesktopNotifications : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifications)
public:
    // What a notice offers besides a click on it, where the service shows buttons.
    enum class Buttons { None, SnoozeAndOk };

    // The keys actionInvoked() reports.
    static constexpr QLatin1StringView Clicked{"default"};
    static constexpr QLatin1StringView Snooze{"snooze"};
    static constexpr QLatin1StringView Ok{"ok"};

    using QObject::QObject;
    ~DesktopNotifications() override = default;

    // Sends a notice and returns at once with its id, which the signals report; 0 when the
    // desktop has no notification service. The summary is one line, the body may have several.
    virtual uint notify(const QString& summary, const QString& body, Buttons buttons) = 0;
    // Takes back a notice that is still up; 0 and notices already gone are passed over.
    virtual void withdraw(uint id) = 0;

signals:
    // The user clicked notice id (Clicked) or one of its buttons (Snooze, Ok).
    void actionInvoked(uint id, const QString& key);
    // Notice id is gone: the user closed it, it expired, or it was withdrawn.
    void notificationClosed(uint id);
};

// The notice of the alarms that rang while the program was not running: summary "Missed alarms",
// a line for each alarm. Returns its id, 0 when nothing was shown (no service, or no alarms).
uint notifyMissedAlarms(DesktopNotifications& notifications, const QStringList& alarms);

} // namespace kelvaro
