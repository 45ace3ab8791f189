#include "app/CommandLine.h"
#include "app/DisplayPlatform.h"
#include "app/FontWarmUp.h"
#include "app/GlobalMenuCheck.h"
#include "app/ProgramFolder.h"
#include "app/SocketPainting.h"
#include "app/TimeZone.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/OneWindowEach.h"
#include "gui/mainwindow/SyncSchedule.h"
#include "gui/mainwindow/WindowUserInterface.h"
#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/WindowRoutines.h"
#include "platform/KeyringModule.h"
#include "platform/QtDesktopNotifications.h"
#include "platform/SingleInstance.h"
#include "platform/SoundModule.h"
#include "store/DateLocale.h"
#include "store/StoreEvents.h"
#include "sync/BackgroundSync.h"
#include "sync/CalendarModule.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    kelvaro::readTimeZoneOnce();
    QCoreApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVARO_VERSION));
    if (const std::optional<int> answered = kelvaro::runCommandLine(argc, argv))
        return *answered;

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    kelvaro::PlatformArguments withPlatform(
        argc, argv,
        kelvaro::chosenDisplayPlatform(QProcessEnvironment::systemEnvironment(), arguments));
    const bool socketPainting = kelvaro::paintOverTheSocket();
    QApplication app(withPlatform.argc(), withPlatform.argv());
    kelvaro::forgetSocketPaintingChoice(socketPainting);
    // Once the environment is as it stays, after the variables set for the application and the
    // ones Qt takes out of it while it connects: the font library reads it on its thread.
    kelvaro::FontWarmUp fonts;
    kelvaro::GlobalMenuCheck globalMenu(QGuiApplication::platformName());
    if (!kelvaro::windowPlacesKnown())
        kelvaro::sayWhatWaylandRefuses();
    // Ties the windows to the installed desktop entry (its icon and name in the task switcher).
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVARO_APP_ID));
    QApplication::setWindowIcon(kelvaro::WindowIcon());
    // Minimized to the tray the program has no visible window and must not end.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString folder =
        kelvaro::programFolder(QCoreApplication::applicationDirPath(),
                               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    kelvaro::SharedState state;
    kelvaro::SystemClock clock;
    kelvaro::DateLocale locale;
    kelvaro::SoundModule sound(kelvaro::moduleFolders(QCoreApplication::applicationDirPath()),
                               [] { QApplication::beep(); });
    // The icon by the name the desktop entry gives it; nothing touches the session bus until the
    // first notice.
    kelvaro::QtDesktopNotifications notifications(QStringLiteral(KELVARO_APP_ID),
                                                  QStringLiteral(KELVARO_APP_ID));
    kelvaro::WindowUserInterface ui(state, clock, locale, sound);
    kelvaro::StoreEvents events;
    const kelvaro::StoreContext ctx{state, clock, locale, ui, &events};
    kelvaro::SingleInstance instance;
    // One window of each kind, opened again rather than twice; declared before the main window,
    // so they outlive it.
    kelvaro::OneWindowEach windows(ctx, sound, notifications);
    // The calendar sync: its thread, the keyring and the network are touched only once the board
    // is up, or when the dialog first needs them.
    kelvaro::KeyringModule keyring(kelvaro::moduleFolders(QCoreApplication::applicationDirPath()));
    // The network and libical likewise: mapped at the first sync or iCalendar file.
    kelvaro::CalendarModule calendars(
        kelvaro::moduleFolders(QCoreApplication::applicationDirPath()));
    kelvaro::sync::BackgroundSync backgroundSync(clock, calendars);
    windows.setSync(&keyring, &backgroundSync);
    // The lock, the settings and the messages need no font: read while the font thread ends.
    if (!kelvaro::MainForm::loadFiles(ctx, QCoreApplication::arguments(), folder, instance))
        return 0;
    fonts.wait();
    globalMenu.keepMenuBarsInWindowsWithoutService();
    kelvaro::MainForm form(ctx, sound, windows, calendars);
    kelvaro::SyncSchedule schedule(ctx, backgroundSync, keyring);
    form.setSyncSchedule(&schedule);
    ui.setMainForm(&form);
    form.showLoadedFiles();
    form.show();
    return QApplication::exec();
}
