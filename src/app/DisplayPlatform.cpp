/*
 * Decides before Qt starts whether a Wayland session should run through XWayland, and hands the
 * choice to Qt as two extra arguments. An empty byte array means no choice and leaves the
 * arguments as they were.
 */
#include "app/DisplayPlatform.h"

#include <cstdio>

namespace kelvaro {

QByteArray chosenDisplayPlatform(const QProcessEnvironment& environment,
                                 const QStringList& arguments)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    for (const QString& argument : arguments) {
        if (argument == u"-platform" || argument == u"--platform")
            return {};
    }
    // Either sign is enough, as a session may set just one of them.
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         environment.value(QStringLiteral("XDG_SESSION_TYPE"))
                                 .compare(u"wayland", Qt::CaseInsensitive) == 0;
    if (!wayland || environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

void sayWhatWaylandRefuses()
{
    std::fputs("Kelvaro: this Wayland desktop places windows itself. The main window and the clock "
               "icon open where it puts them, \"Clock icon always on top\" and the alarm window's "
               "place above the others are up to it, and the places are not stored. Start Kelvaro "
               "with XWayland (DISPLAY set) to have them.\n",
               stderr);
}

PlatformArguments::PlatformArguments(int argc, char* argv[], const QByteArray& platform)
{
    m_pointers.assign(argv, argv + argc);
    if (!platform.isEmpty()) {
        // m_extra owns the texts the new pointers refer to, so this object must outlive the
        // application object, which goes on using argc and argv. "Kelvaro Startup" becomes
        // "Kelvaro -platform xcb;wayland Startup", with m_argc 4.
        m_extra = {QByteArrayLiteral("-platform"), platform};
        // After the program's name: Qt reads its own options wherever they stand.
        m_pointers.insert(m_pointers.begin() + (argc > 0 ? 1 : 0),
                          {m_extra[0].data(), m_extra[1].data()});
    }
    // Counted before the closing null pointer, which argc must not include.
    m_argc = static_cast<int>(m_pointers.size());
    // argv[argc] is a null pointer, as the C standard promises main().
    m_pointers.push_back(nullptr);
}

} // namespace kelvaro
