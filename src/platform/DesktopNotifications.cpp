/*
 * Joins the missed alarms into one notice without buttons; an empty list returns 0 before anything
 * is sent.
 */
#include "platform/DesktopNotifications.h"

namespace kelvaro {

uint notifyMissedAlarms(DesktopNotifications& notifications, const QStringList& alarms)
{
    if (alarms.isEmpty())
        return 0;
    return notifications.notify(QStringLiteral("Missed alarms"), alarms.join(u'\n'),
                                DesktopNotifications::Buttons::None);
}

} // namespace kelvaro
