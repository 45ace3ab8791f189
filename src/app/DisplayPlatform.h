#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

namespace kelvaro {

// The window system the program asks Qt for, before the application object exists.
//
// A Wayland session lets no program place its own windows, keep one above the others or move one
// from the program: the clock icon could not come back where the user left it, and the alarm window
// could not stay on top. Where the session also runs XWayland (DISPLAY is set), the program runs
// there, on X11, where all of that works; should XWayland not answer, Qt goes on to Wayland.
// A platform the user chose (QT_QPA_PLATFORM, -platform) is left alone, and so is every
// session that is not Wayland.
//
// Returns the value for -platform, or nothing when Qt's own choice stands.
QByteArray chosenDisplayPlatform(const QProcessEnvironment& environment,
                                 const QStringList& arguments);

// Said once on standard error when the program runs on Wayland itself: what the desktop does in
// its place.
void sayWhatWaylandRefuses();

// main()'s arguments with "-platform" and its value added when a platform is chosen: given on the
// command line rather than in the environment, so that a program Kelvaro opens (a browser for the
// help's links) keeps the session's own choice.
class PlatformArguments {
public:
    PlatformArguments(int argc, char* argv[], const QByteArray& platform);
    int& argc() { return m_argc; }
    char** argv() { return m_pointers.data(); }

private:
    QList<QByteArray> m_extra;
    std::vector<char*> m_pointers;
    int m_argc = 0;
};

} // namespace kelvaro
