#include "app/ExportIcsCommand.h"

#include "app/CommandMessageFile.h"
#include "app/ProgramFolder.h"
#include "sync/CalendarModule.h"

#include <QCoreApplication>
#include <cstdio>

namespace kelvaro {

int runExportIcs(const QStringList& arguments)
{
    CommandMessages messages;
    const std::optional<LoadOutcome> outcome =
        readForCommand(messages, arguments, QStringLiteral("--export-ics"));
    if (!outcome)
        return 1;
    // A damaged file has been reported on standard error; what could be read is still exported,
    // and the exit code tells a script that something is missing.
    CalendarModule calendars(moduleFolders(QCoreApplication::applicationDirPath()));
    const CalendarExport calendar =
        calendars.exportCalendar(messages.state, messages.locale, messages.clock.now());
    if (!calendar.error.isEmpty()) {
        std::fprintf(stderr, "Kelvaro: %s Nothing was exported.\n", qPrintable(calendar.error));
        return 1;
    }
    std::fwrite(calendar.text.constData(), 1, static_cast<std::size_t>(calendar.text.size()),
                stdout);
    std::fflush(stdout);
    return *outcome == LoadOutcome::Loaded && calendar.undated == 0 ? 0 : 1;
}

} // namespace kelvaro
