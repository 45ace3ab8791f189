// A sync of a full message file (1000 messages) with a calendar on a Radicale server started on
// this computer for the run: the first sync, a sync with nothing changed and a sync of one changed
// message, each with the requests it sends.
#include "BenchSupport.h"
#include "store/DateLocale.h"
#include "store/MessageFile.h"
#include "store/StoreContext.h"
#include "support/CalDavServers.h"
#include "sync/CalDavClient.h"
#include "sync/SyncRun.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvaro;

namespace {

// Set by main once the server runs and before any benchmark does; each Computer uses it without a
// check.
test::CalDavServer* server = nullptr;

// A folder with a full message file, synced with a calendar of its own.
struct Computer {
    QTemporaryDir dir;
    SharedState state;
    SystemClock clock;
    DateLocale locale;
    bench::QuietUi ui;
    // Built from the four members above, so it must stay declared after them.
    StoreContext ctx{state, clock, locale, ui};
    sync::Account account;

    // The titles are changed before the save because sync() loads the table from the file again,
    // so a change made only in memory would be lost.
    Computer()
    {
        state.MessageFile = dir.filePath(QStringLiteral("Kelvaro.rmf"));
        bench::fillWorstCase(state, locale);
        // Distinct titles: the worst-case table repeats some, which a first sync would pair.
        for (int i = 1; i <= state.MessageCount; ++i)
            state.Messages(i, Field::Title) = QStringLiteral("Message %1").arg(i);
        SaveMessages(ctx);
        QString why;
        account = {server->makeCalendar(QString(), &why), server->user(), server->password()};
    }

    // Loads the file, then syncs with a client made for this call, so the counts put into requests
    // belong to this sync alone and replace those of the one before.
    sync::SyncOutcome sync(std::map<QByteArray, int>* requests)
    {
        readMessageFile(ctx, ReadMode::Program);
        sync::CalDavClient client(account);
        sync::SyncOutcome outcome = sync::syncMessages(ctx, client, account);
        *requests = client.requestCounts();
        return outcome;
    }
};

// Shows one sync's requests as a counter for each method and their sum: 2 of one method and 5 of
// another give "requests" 7. The values are plain counters, so the library does not divide them by
// the iterations or the time.
void report(benchmark::State& state, const std::map<QByteArray, int>& requests,
            const sync::SyncOutcome& outcome)
{
    if (outcome.error)
        state.SkipWithError(qPrintable(outcome.error.text));
    int all = 0;
    for (const auto& [method, count] : requests) {
        state.counters[method.toStdString()] = count;
        all += count;
    }
    state.counters["requests"] = all;
    state.counters["sent"] = outcome.sent;
}

void BM_FirstSync(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder and a new calendar for each iteration, since a second sync of the same pair
        // would no longer be a first one.
        Computer computer;
        std::map<QByteArray, int> requests;
        state.ResumeTiming();
        const sync::SyncOutcome outcome = computer.sync(&requests);
        state.PauseTiming();
        report(state, requests, outcome);
        state.ResumeTiming();
    }
}

void BM_UnchangedSync(benchmark::State& state)
{
    Computer computer;
    std::map<QByteArray, int> requests;
    // The first sync is done outside the loop, so the timed ones find the messages already on the
    // server.
    computer.sync(&requests);
    sync::SyncOutcome outcome;
    // Both results are overwritten each time; the report shows those of the last iteration.
    for (auto _ : state)
        outcome = computer.sync(&requests);
    report(state, requests, outcome);
}

void BM_OneChange(benchmark::State& state)
{
    Computer computer;
    std::map<QByteArray, int> requests;
    computer.sync(&requests);
    sync::SyncOutcome outcome;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Starts from what the file holds after the last sync, so that the row kept as "before" is
        // the saved one. It is copied before the cell is changed.
        readMessageFile(computer.ctx, ReadMode::Program);
        const MessageTable::Row before = computer.state.Messages.row(1);
        // The rising number makes every body new ("changed 1", "changed 2"); a repeated text would
        // leave nothing to send.
        computer.state.Messages(1, Field::Body) = QStringLiteral("changed %1").arg(++n);
        saveMessageChange(computer.ctx,
                          MessageChange::replace(before, computer.state.Messages.row(1)));
        state.ResumeTiming();
        // Only the sync is timed, with its reading of the file; making and saving the change is
        // not.
        outcome = computer.sync(&requests);
    }
    report(state, requests, outcome);
}

// Fixed counts keep the library from choosing its own: each iteration here sends a full table to
// another new calendar.
BENCHMARK(BM_FirstSync)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnchangedSync)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OneChange)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Made before the server and the clients, as Qt's event handling needs an application object.
    QCoreApplication app(argc, argv);
    test::CalDavServer radicale(test::CalDavServer::Kind::Radicale);
    // An empty text means that the server started; otherwise the run ends before any benchmark.
    if (const QString why = radicale.start(); !why.isEmpty()) {
        std::fprintf(stderr, "Radicale did not start: %s\n", qPrintable(why));
        return 1;
    }
    // Points to a local of main, which is valid for every benchmark because they all run before
    // main returns.
    server = &radicale;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
