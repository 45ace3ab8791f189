/*
 * Asks the session bus on a second thread whether a global menu service is there, and later turns
 * native menu bars off when it is not. Joining before m_serviceFound is read is what lets both
 * threads use it without a lock.
 */
#include "app/GlobalMenuCheck.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace kelvaro {

namespace {

// The service Qt's desktop themes look for before they hand a menu bar to the desktop.
const char* const RegistrarService = "com.canonical.AppMenu.Registrar";

bool platformAsks(const QString& platform)
{
    return platform == u"xcb" || platform.startsWith(u"wayland");
}

} // namespace

GlobalMenuCheck::GlobalMenuCheck(const QString& platform)
{
    if (!platformAsks(platform))
        return;
    m_asker = std::thread([this] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (const QDBusConnectionInterface* names = bus.interface())
            m_serviceFound =
                names->isServiceRegistered(QString::fromLatin1(RegistrarService)).value();
    });
}

GlobalMenuCheck::~GlobalMenuCheck()
{
    // Destroying a thread that is still joinable would end the program.
    if (m_asker.joinable())
        m_asker.join();
}

void GlobalMenuCheck::keepMenuBarsInWindowsWithoutService()
{
    // No question was asked on this platform, or its answer was already taken.
    if (!m_asker.joinable())
        return;
    m_asker.join();
    if (!m_serviceFound)
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
}

} // namespace kelvaro
