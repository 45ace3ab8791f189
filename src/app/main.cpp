#include "AgendaCommand.h"
#include "DateLocale.h"
#include "ExportIcsCommand.h"
#include "MainForm.h"
#include "Notes.h"
#include "ProgramFolder.h"
#include "ProgramIcon.h"
#include "QtSound.h"
#include "Simple_Alarm.h"
#include "SingleInstance.h"
#include "WindowUserInterface.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--agenda") == 0) {
            // The agenda runs without a display: a core application is enough.
            QCoreApplication app(argc, argv);
            return kelvaro::runAgenda(QCoreApplication::arguments());
        }
        if (qstrcmp(argv[i], "--export-ics") == 0) {
            QCoreApplication app(argc, argv);
            return kelvaro::runExportIcs(QCoreApplication::arguments());
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvaro"));
    QApplication::setWindowIcon(kelvaro::ProgramIcon());
    // Minimized to the tray the program has no visible window and must not end.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString folder =
        kelvaro::ProgramFolder(QCoreApplication::applicationDirPath(),
                               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    kelvaro::SharedState state;
    kelvaro::SystemClock clock;
    kelvaro::DateLocale locale;
    kelvaro::QtSound sound;
    kelvaro::WindowUserInterface ui(state, clock, locale, sound);
    kelvaro::SingleInstance instance;
    // The countdown and the notebook are opened again rather than twice; declared before the
    // main window, so they outlive it.
    kelvaro::SimpleAlarmOpener countdown(state, clock, sound, ui);
    kelvaro::NotesOpener notes(state, clock, locale, ui);
    kelvaro::MainForm form(state, clock, locale, sound, ui);
    ui.setMainForm(&form);
    form.setShowCountdown([&countdown] { countdown.show(); });
    form.setShowNotes([&notes] { notes.show(); });
    if (!form.Form_Load(QCoreApplication::arguments(), folder, instance))
        return 0;
    form.show();
    return QApplication::exec();
}
