#include "app/ExportIcsCommand.h"

#include "app/CommandMessageFile.h"
#include "ical/CalendarExport.h"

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
    const CalendarExport calendar =
        exportCalendar(messages.state, messages.locale, messages.clock.now());
    std::fwrite(calendar.text.constData(), 1, static_cast<std::size_t>(calendar.text.size()),
                stdout);
    std::fflush(stdout);
    return *outcome == LoadOutcome::Loaded && calendar.undated == 0 ? 0 : 1;
}

} // namespace kelvaro
