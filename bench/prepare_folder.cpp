// Prepares a program folder for the start-up and idle measurements: a full message file of the
// costliest kind, a settings file that reads cleanly and points at it, the default sounds and the
// time of its last look for missed alarms, so that the program starts straight to its board with
// no notice, question or list of missed alarms on the way.
//
//   bench_prepare_folder FOLDER             the board's first page due today, its alarms in the
//                                           day's last minute, so that none is due during a run
//   bench_prepare_folder FOLDER --ringing   an alarm due this minute: its window rings once the
//                                           board is up, and stays open
//   bench_prepare_folder FOLDER --silent    as the first, with the sound off: a start-up that
//                                           plays no sound
#include "BenchSupport.h"
#include "store/DateLocale.h"
#include "store/MessageFile.h"
#include "store/MissedAlarms.h"
#include "store/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace kelvaro;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const bool ringing = argc == 3 && qstrcmp(argv[2], "--ringing") == 0;
    const bool silent = argc == 3 && qstrcmp(argv[2], "--silent") == 0;
    if (argc != 2 && !ringing && !silent) {
        std::fprintf(stderr, "usage: %s FOLDER [--ringing | --silent]\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }

    SharedState state;
    SystemClock clock;
    const DateLocale locale;
    bench::QuietUi ui;
    StoreContext ctx{state, clock, locale, ui};
    state.AppDir = folder + u'/';
    state.OptionsFile = defaultOptionsFile(state);
    applyDefaultSettings(state);
    state.NoSound = silent;

    const QDir sounds(QStringLiteral(KELVARO_SOUNDS));
    for (const QString& path : {state.SoundFile, state.AlarmSoundFile}) {
        const QString name = QFileInfo(path).fileName();
        QFile::remove(path);
        if (!QFile::copy(sounds.filePath(name), path)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(sounds.filePath(name)));
            return 1;
        }
    }

    bench::fillWorstCase(state, locale);
    // Every alarm this minute, or none due before the day ends: the daily ones among them are due
    // today, and the clock looks at each of them every second.
    const QTime now = clock.now().time();
    constexpr int LongestRunSeconds = 15 * 60;
    if (!ringing && now.secsTo(QTime(23, 59)) < LongestRunSeconds) {
        std::fprintf(stderr,
                     "too near midnight for alarms that stay not due: run after midnight\n");
        return 1;
    }
    const QString alarmTime = ringing ? now.toString(QStringLiteral("hh:mm")) : u"23:59"_qs;
    for (int i = 1; i <= state.MessageCount; ++i) {
        if (!state.Messages(i, Field::AlarmTime).isBlank())
            state.Messages(i, Field::AlarmTime) = alarmTime;
    }
    QFile::remove(state.OptionsFile);
    // As the program leaves its folder: it looked for missed alarms when it last ran, now. A
    // folder without that mark is one the program never ran in, and its first start would list
    // a month of the daily alarms as missed, in a window of its own.
    QString error;
    if (!SaveMessages(ctx) || !WriteOptions(ctx) ||
        !writeLastAlarmCheck(alarmCheckFile(state.AppDir), clock.now(), &error)) {
        std::fprintf(stderr, "cannot write the message, settings or alarm check file in %s\n",
                     argv[1]);
        return 1;
    }
    std::printf("%s: %d messages\n", qPrintable(state.MessageFile), int(state.MessageCount));
    return 0;
}
