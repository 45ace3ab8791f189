#include "app/SyncCommand.h"

#include "app/CommandMessageFile.h"
#include "sync/CalDavClient.h"
#include "sync/SyncRun.h"

#include <cstdio>

namespace kelvaro {

namespace {

int refuse(const QString& problem)
{
    std::fprintf(stderr, "Kelvaro: %s Nothing was synced.\n", qPrintable(problem));
    return 2;
}

} // namespace

int runSync(const SyncRequest& request)
{
    const QUrl server(request.server, QUrl::StrictMode);
    if (request.server.isEmpty())
        return refuse(QStringLiteral("--sync needs the calendar's address: --server URL."));
    if (!server.isValid() || server.host().isEmpty() ||
        (server.scheme() != QStringLiteral("https") && server.scheme() != QStringLiteral("http")))
        return refuse(QStringLiteral("\"%1\" is not an http:// or https:// address.")
                          .arg(server.toString(QUrl::RemoveUserInfo)));
    // A password in the address would end up in logs and in the sync state.
    if (!server.userInfo().isEmpty())
        return refuse(QStringLiteral("Give the user name with --user and the password in "
                                     "KELVARO_SYNC_PASSWORD, not in the address."));
    const QByteArray password = qgetenv("KELVARO_SYNC_PASSWORD");
    if (!request.user.isEmpty() && password.isEmpty())
        return refuse(QStringLiteral("Set the password of %1 in the environment variable "
                                     "KELVARO_SYNC_PASSWORD.")
                          .arg(request.user));

    CommandMessages messages;
    const SettingsRead settings = readProgramSettings(messages.state);
    const QString file =
        request.file.isEmpty() ? messageFileNamedBy(messages.state, settings) : request.file;
    const std::optional<LoadOutcome> outcome =
        readForCommand(messages, {QStringLiteral("--file"), file}, QStringLiteral("--file"));
    if (!outcome)
        return 1;
    if (*outcome != LoadOutcome::Loaded) {
        // Synced, the calendar would lose what could not be read.
        std::fprintf(stderr,
                     "Kelvaro: the message file \"%s\" could not be read whole; nothing was "
                     "synced.\n",
                     qPrintable(messages.state.MessageFile));
        return 1;
    }

    const sync::Account account{server, request.user, QString::fromUtf8(password)};
    sync::CalDavClient client(account);
    const sync::SyncOutcome result = sync::syncMessages(messages.ctx, client, account);
    for (const QString& note : result.notes)
        std::fprintf(stderr, "Kelvaro: %s\n", qPrintable(note));
    if (result.unreadable > 0) {
        std::fprintf(stderr,
                     "Kelvaro: %d event(s) of the calendar could not be read; they were left on "
                     "the server as they are.\n",
                     result.unreadable);
    }
    if (result.error) {
        std::fprintf(stderr, "Kelvaro: %s\n", qPrintable(result.error.text));
        return 1;
    }
    std::printf("Synced \"%s\" with %s: %d sent, %d taken in.\n",
                qPrintable(messages.state.MessageFile),
                qPrintable(client.calendarUrl().toString(QUrl::RemoveUserInfo)), result.sent,
                result.received);
    return 0;
}

} // namespace kelvaro
