#pragma once

#include "store/MessageFile.h"
#include "store/Settings.h"

#include <QStringList>
#include <optional>

namespace kelvaro {

// The message file the program itself would open, found without a display and without creating
// or changing anything: the one the settings name, or the file of that name in the program's
// folder when it has moved there, or the default file. A settings file that cannot be used is
// reported on standard error.
QString messageFileOfTheProgram();

// The settings of the program's own settings file, read into settings without creating or
// changing any file. Without a usable file (one that cannot be used is reported on standard
// error) settings hold the program's defaults. settings.OptionsFile names the file either way.
SettingsRead readProgramSettings(SharedState& settings);

// The message file the program would open with settings, read with the outcome given.
QString messageFileNamedBy(const SharedState& settings, SettingsRead read);

// The messages a command of the command line works on, with the services around them: the system
// clock and locale, and boxes that go to standard error.
struct CommandMessages {
    SharedState state;
    SystemClock clock;
    DateLocale locale;
    ConsoleUserInterface ui;
    StoreContext ctx{state, clock, locale, ui};
};

// Reads the message file named after flag in arguments, or else the one the program would open,
// without creating or changing any file. Nothing when there is no file to read (said on standard
// error); otherwise how far the file was read, its problems said on standard error.
std::optional<LoadOutcome> readForCommand(CommandMessages& messages, const QStringList& arguments,
                                          const QString& flag);

// Reads file (empty: the one the program's settings name) for a command that will write it, which
// it may only do with every message read: otherwise says on standard error that the file could
// not be read whole and that, therefore, `nothingDone` ("nothing was added"), and returns false.
bool readWholeForCommand(CommandMessages& messages, const QString& file, SettingsRead settings,
                         const char* nothingDone);

} // namespace kelvaro
