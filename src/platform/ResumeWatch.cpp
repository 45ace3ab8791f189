#include "platform/ResumeWatch.h"

#include <QDBusConnection>

namespace kelvaro {

bool ResumeWatch::start()
{
    if (m_started)
        return true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    // Connected by the service's name, so that a logind that restarts is followed too.
    m_started = bus.connect(QStringLiteral("org.freedesktop.login1"),
                            QStringLiteral("/org/freedesktop/login1"),
                            QStringLiteral("org.freedesktop.login1.Manager"),
                            QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    return m_started;
}

void ResumeWatch::prepareForSleep(bool goingToSleep)
{
    // The same signal says "going to sleep" (true) and "awake again" (false).
    if (!goingToSleep)
        emit resumed();
}

} // namespace kelvaro
