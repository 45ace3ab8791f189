/*
 * Turns the messages that could be read into today's board and prints it line by line in the local
 * encoding.
 */
#include "app/AgendaCommand.h"

#include "app/CommandMessageFile.h"
#include "store/Agenda.h"

#include <cstdio>

namespace kelvaro {

int runAgenda(const QStringList& arguments)
{
    CommandMessages messages;
    const std::optional<LoadOutcome> outcome =
        readForCommand(messages, arguments, QStringLiteral("--agenda"));
    if (!outcome)
        return 1;
    for (const QString& line : agendaLines(messages.ctx))
        std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
    // A damaged file still prints what was read; 1 tells a script so.
    return *outcome == LoadOutcome::Loaded ? 0 : 1;
}

} // namespace kelvaro
