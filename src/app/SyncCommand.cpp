#include "app/SyncCommand.h"

#include "app/CommandMessageFile.h"
#include "app/ProgramFolder.h"
#include "platform/KeyringModule.h"
#include "store/SyncAccount.h"
#include "sync/CalendarModule.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <optional>

namespace kelvaro {

namespace {

// exitCode 2: the command line is wrong; 1: the sync cannot be made as things are.
int refuse(const QString& problem, int exitCode = 2)
{
    std::fprintf(stderr, "Kelvaro: %s Nothing was synced.\n", qPrintable(problem));
    return exitCode;
}

// What a sync goes to: from the command line, or from the account set up in the program.
struct Target {
    QString address; // as given, checked by the caller
    QString user;
    std::optional<SyncAccount> account;
};

// The account beside the program's settings file; nothing (said on standard error) without one.
std::optional<SyncAccount> accountOfTheProgram(const SharedState& settings)
{
    SyncAccount account;
    QString copy;
    switch (readSyncAccount(settings.OptionsFile, &account, &copy)) {
    case AccountRead::Read:
        return account;
    case AccountRead::Damaged:
        std::fprintf(stderr, "Kelvaro: the calendar account \"%s\" could not be read%s.\n",
                     qPrintable(syncAccountPath(settings.OptionsFile)),
                     qPrintable(copy.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" (a copy is kept as \"%1\")").arg(copy)));
        break;
    case AccountRead::Missing:
        break;
    }
    return std::nullopt;
}

// The account's password from the desktop's keyring, waited for: the command line has nothing
// else to do meanwhile. Nothing, with *problem set, when the keyring has none to give.
std::optional<QString> passwordFromKeyring(const SyncAccount& account, QString* problem)
{
    const QString name = keyringAccountName(account);
    KeyringModule keyring(moduleFolders(QCoreApplication::applicationDirPath()));
    QEventLoop loop;
    std::optional<Keyring::Result> result;
    QString password;
    keyring.readPassword(name, [&](Keyring::Result answer, const QString& kept) {
        result = answer;
        password = kept;
        loop.quit();
    });
    if (!result)
        loop.exec();
    switch (*result) {
    case Keyring::Result::Ok:
        return password;
    case Keyring::Result::NotFound:
        *problem = QStringLiteral("No password of %1 is kept in the desktop's keyring: save it in "
                                  "Kelvaro (File, Sync...) or set KELVARO_SYNC_PASSWORD.")
                       .arg(name);
        break;
    case Keyring::Result::NoKeyring:
        *problem = QStringLiteral("This desktop has no keyring to take the password of %1 from: "
                                  "set KELVARO_SYNC_PASSWORD.")
                       .arg(name);
        break;
    case Keyring::Result::Failed:
        *problem = QStringLiteral("The desktop's keyring did not give the password of %1 (locked, "
                                  "or access refused): unlock it, or set KELVARO_SYNC_PASSWORD.")
                       .arg(name);
        break;
    }
    return std::nullopt;
}

} // namespace

int runSync(const SyncRequest& request)
{
    CommandMessages messages;
    const SettingsRead settings = readProgramSettings(messages.state);

    Target target{request.server, request.user, std::nullopt};
    if (request.server.isEmpty()) {
        if (!request.user.isEmpty())
            return refuse(QStringLiteral("--user goes with --server; without both, the calendar "
                                         "account set up in Kelvaro is used."));
        target.account = accountOfTheProgram(messages.state);
        if (!target.account)
            return refuse(QStringLiteral("No calendar account: set one up in Kelvaro (File, "
                                         "Sync...) or give --server URL."));
        const QUrl& address =
            target.account->calendar.isEmpty() ? target.account->server : target.account->calendar;
        // The user name is the account's own line.
        target.address = address.adjusted(QUrl::RemoveUserInfo).toString(QUrl::FullyEncoded);
        target.user = target.account->user;
    }

    const QUrl server(target.address, QUrl::StrictMode);
    if (!server.isValid() || server.host().isEmpty() ||
        (server.scheme() != QStringLiteral("https") && server.scheme() != QStringLiteral("http")))
        return refuse(QStringLiteral("\"%1\" is not an http:// or https:// address.")
                          .arg(server.toString(QUrl::RemoveUserInfo)));
    // A password in the address would end up in logs and in the sync state.
    if (!server.userInfo().isEmpty())
        return refuse(QStringLiteral("Give the user name with --user and the password in "
                                     "KELVARO_SYNC_PASSWORD, not in the address."));
    QString password = QString::fromUtf8(qgetenv("KELVARO_SYNC_PASSWORD"));
    if (!target.user.isEmpty() && password.isEmpty()) {
        if (!target.account)
            return refuse(QStringLiteral("Set the password of %1 in the environment variable "
                                         "KELVARO_SYNC_PASSWORD.")
                              .arg(target.user));
        QString problem;
        const std::optional<QString> kept = passwordFromKeyring(*target.account, &problem);
        if (!kept)
            return refuse(problem, 1);
        password = *kept;
    }

    // Synced, the calendar would lose what could not be read.
    if (!readWholeForCommand(messages, request.file, settings, "nothing was synced"))
        return 1;

    const sync::Account account{server, target.user, password};
    CalendarModule calendars(moduleFolders(QCoreApplication::applicationDirPath()));
    const std::unique_ptr<CalendarConnection> client = calendars.connect(account);
    // Certificates the user accepted in the program, each for its own server.
    if (target.account)
        client->trustCertificates(target.account->trustedCertificates);
    const sync::SyncOutcome result = client->syncMessages(messages.ctx);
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
                qPrintable(client->calendarUrl().toString(QUrl::RemoveUserInfo)), result.sent,
                result.received);
    return 0;
}

} // namespace kelvaro
