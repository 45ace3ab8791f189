// The time from another program replacing the message file to the board showing what it wrote:
// the real main window over a prepared folder (bench_prepare_folder), the file replaced the way
// sync programs replace it, by renaming a new file over it. Each round changes the title of the
// message in the board's first slot and waits for the slot to show it.
//
//   bench_outside_change FOLDER [ROUNDS]
//
// Prints the median, the fastest and the slowest of each step, in milliseconds since the rename.
#include "BenchSupport.h"
#include "gui/mainwindow/MainForm.h"
#include "platform/FileWatch.h"
#include "platform/SingleInstance.h"
#include "store/DateLocale.h"
#include "store/MessageFile.h"
#include "store/Recurrence.h"
#include "store/StoreEvents.h"
#include "store/TextCodec.h"
#include "support/FakeWindowOpening.h"
#include "sync/CalendarModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kelvaro;

namespace {

void printSummary(const char* what, std::vector<qint64> times)
{
    std::sort(times.begin(), times.end());
    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    std::printf("%-34s median %7.1f ms   fastest %7.1f ms   slowest %7.1f ms\n", what,
                ms(times[times.size() / 2]), ms(times.front()), ms(times.back()));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;

    SharedState state;
    SystemClock clock;
    const DateLocale locale;
    bench::SilentSound sound;
    bench::QuietUi ui;
    SingleInstance instance(folder + QStringLiteral("/bench.lock"));
    StoreEvents events;
    const StoreContext ctx{state, clock, locale, ui, &events};
    // The prepared messages ring all day: a modal alarm window would hold every reload back, so
    // no window opens.
    test::FakeWindowOpening windows;
    CalendarModule calendars({}); // no iCalendar command runs here
    MainForm form(ctx, sound, windows, calendars);
    if (!form.Form_Load({QStringLiteral("Kelvaro")}, folder, instance))
        return 1;
    form.show();
    auto* slotTitle = form.findChild<QLineEdit*>(QStringLiteral("Message1_Title"));

    // Runs the event loop, waiting for events rather than spinning, until done() says so or
    // timeoutMs have passed. False on the timeout.
    const auto runUntil = [](const std::function<bool()>& done, int timeoutMs) {
        QTimer timeout;
        timeout.setSingleShot(true);
        timeout.start(timeoutMs);
        while (!done()) {
            if (!timeout.isActive())
                return false;
            // Blocks until something happens: the wait itself costs no processor time.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    };
    // Up to the first page.
    runUntil(
        [&form] {
            return form.findChild<QLabel*>(QStringLiteral("PageNumber"))->text() != u"Page 0 of 0";
        },
        5000);
    runUntil([] { return false; }, 500);

    QElapsedTimer sinceRename;
    std::vector<qint64> shown;
    std::vector<qint64> reloaded;
    // Connected after the main window's own handler, so it runs once the file has been read again.
    qint64 reloadDone = -1;
    QObject::connect(form.messageFileWatch(), &FileWatch::changed, &form, [&] {
        if (reloadDone < 0)
            reloadDone = sinceRename.nsecsElapsed();
    });
    for (int round = 1; round <= rounds; ++round) {
        // The other program's version: what the file holds, with the title of the message the
        // board shows first changed.
        SharedState other;
        other.MessageFile = state.MessageFile;
        bench::QuietUi quiet;
        StoreContext ctx{other, clock, locale, quiet};
        if (readMessageFile(ctx) != LoadOutcome::Loaded)
            return 1;
        BuildShownList(ctx);
        const QString first = other.Shown(1, ShownField::Title).toText(locale);
        const QString title = QStringLiteral("Changed elsewhere %1").arg(round);
        for (int i = 1; i <= other.MessageCount; ++i) {
            if (other.Messages(i, Field::Title).toText(locale) == first) {
                other.Messages(i, Field::Title) = title;
                break;
            }
        }
        const QString incoming = state.MessageFile + QStringLiteral(".incoming");
        QFile file(incoming);
        if (!file.open(QIODevice::WriteOnly) || file.write(encodeFileText(formatMessages(ctx))) < 0)
            return 1;
        file.close();

        reloadDone = -1;
        sinceRename.start();
        if (std::rename(QFile::encodeName(incoming).constData(),
                        QFile::encodeName(state.MessageFile).constData()) != 0)
            return 1;
        if (!runUntil([&] { return slotTitle->text() == title; }, 5000)) {
            std::fprintf(stderr, "round %d: the board did not show the change\n", round);
            return 1;
        }
        shown.push_back(sinceRename.nsecsElapsed());
        reloaded.push_back(reloadDone);
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "round %d: %.1f ms, %d reads\n", round, double(shown.back()) / 1e6,
                         state.TableReads);
        // Let the page turns settle before the next round.
        runUntil([] { return false; }, 300);
    }
    std::printf("%d rounds, %d messages, the watch waits %d ms for quiet\n", rounds,
                int(state.MessageCount), FileWatch::QuietMilliseconds);
    printSummary("rename to the file read again", reloaded);
    printSummary("rename to the first slot showing it", shown);
    return 0;
}
