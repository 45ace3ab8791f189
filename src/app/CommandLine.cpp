/*
 * Sorts the arguments, before any application object exists, into the window, a command to run or
 * a problem to report. The constructor parses once, stops at the first problem and only records
 * its choice in members. After a successful parse, help and version win over everything else; then
 * come --add, --sync, the commands of the table and last the window. answer() acts on the record
 * in the same order, so a new kind of command needs its place in both. runCommandLine() joins the
 * two steps and creates the core application between them.
 */
#include "app/CommandLine.h"

#include "app/AgendaCommand.h"
#include "app/ExportIcsCommand.h"

#include <QCoreApplication>
#include <cstdio>

namespace kelvaro {

namespace {

// A command that answers in the terminal and ends without opening a window: `Kelvaro --NAME
// [FILE]`. It is run with the arguments (program, "--NAME", FILE when one was given).
struct ConsoleCommand {
    // Without dashes: the constructor puts "--" before it, both for its messages and for the
    // argument list that run receives.
    const char* name;
    const char* description;
    int (*run)(const QStringList& arguments);
};

// Every command that runs without a display.
constexpr ConsoleCommand ConsoleCommands[] = {
    {"agenda",
     "Prints today's board as text and ends: the messages of FILE, or of the message file the "
     "program itself would open.",
     runAgenda},
    {"export-ics",
     "Prints the messages of FILE, or of the message file the program itself would open, as an "
     "iCalendar file and ends. No file is changed.",
     runExportIcs},
};

// Qt's own options, which the application object takes out of the arguments before the program
// sees them; known here so that they are not refused.
constexpr const char* QtOptionsWithValue[] = {"platform",
                                              "platformpluginpath",
                                              "platformtheme",
                                              "plugin",
                                              "qwindowgeometry",
                                              "qwindowicon",
                                              "qwindowtitle",
                                              "display",
                                              "geometry",
                                              "title",
                                              "name",
                                              "style",
                                              "stylesheet",
                                              "session",
                                              "qmljsdebugger"};
// X11's "-sync" (synchronous calls, for debugging) is not among them: the name is the sync
// command's.
constexpr const char* QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};

const QCommandLineOption Add(
    QStringLiteral("add"),
    QStringLiteral(
        "Kelvaro --add DATE TITLE [BODY]: adds one message to the message file the program would "
        "open (or FILE of --file), prints its line of the board and ends. A running Kelvaro shows "
        "it at once. DATE: the short date of your language, yyyy-mm-dd, today, tomorrow, or a "
        "day of the week in English, whole or its first three letters (the next one; today's own "
        "name is a week ahead). A message for one date cannot be dated before today: it would be "
        "removed as outdated. TITLE: one line, not empty. Exit code 0 when added, 2 when the "
        "input is wrong or the message list is full, 1 when the file could not be read or "
        "written; the file is left as it was unless the message was added."));
const QCommandLineOption Repeat(QStringLiteral("repeat"),
                                QStringLiteral("With --add: once, daily, weekly, monthly or "
                                               "yearly; the default repetition of the options "
                                               "when not given."),
                                QStringLiteral("word"));
const QCommandLineOption Advance(QStringLiteral("advance"),
                                 QStringLiteral("With --add: days of advance warning, 0 to 31; "
                                                "the options' default when not given, none for "
                                                "a daily message."),
                                 QStringLiteral("days"));
const QCommandLineOption AlarmAt(QStringLiteral("alarm"),
                                 QStringLiteral("With --add: an alarm at HH:MM on the message's "
                                                "date, with the alarm sound of the options."),
                                 QStringLiteral("HH:MM"));
const QCommandLineOption BirthYear(QStringLiteral("birth-year"),
                                   QStringLiteral("With --add and --repeat yearly: the year of "
                                                  "birth, from 1000 to this year, so that the "
                                                  "board shows the age."),
                                   QStringLiteral("YYYY"));
const QCommandLineOption File(QStringLiteral("file"),
                              QStringLiteral("With --add: the message file to add to."),
                              QStringLiteral("FILE"));
// The options that only --add takes.
const QCommandLineOption* const AddOptions[] = {&Repeat, &Advance, &AlarmAt, &BirthYear, &File};

const QCommandLineOption Sync(
    QStringLiteral("sync"),
    QStringLiteral(
        "Kelvaro --sync [FILE] [--server URL [--user NAME]]: syncs the messages of FILE, or of the "
        "message file the program would open, both ways with a CalDAV calendar, and ends. Each "
        "message is one event; what changed on either side since the last sync goes to the "
        "other, and only a deletion made on one side deletes on the other. The password is read "
        "from the environment variable KELVARO_SYNC_PASSWORD. Without --server, the calendar "
        "account set up in Kelvaro (File, Sync...) is used, its password taken from the "
        "desktop's keyring unless KELVARO_SYNC_PASSWORD is set. Exit code 0 when both sides agree, "
        "1 when the sync could not be made (the reason on standard error), 2 when the command "
        "line is wrong. A running Kelvaro shows what came in at once."));
const QCommandLineOption Server(QStringLiteral("server"),
                                QStringLiteral("With --sync: the calendar's address, or the "
                                               "server's, to use its first calendar. https://, or "
                                               "http:// on this computer only."),
                                QStringLiteral("URL"));
const QCommandLineOption User(QStringLiteral("user"),
                              QStringLiteral("With --sync: the user name on the server."),
                              QStringLiteral("NAME"));
// The options that only --sync takes.
const QCommandLineOption* const SyncOptions[] = {&Server, &User};

// Help and version are looked up by hand in the constructor and in answer(), because parse(),
// unlike process(), does not act on them itself.
const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Displays this help and ends."));
const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")},
                                 QStringLiteral("Displays the version and ends."));

// The desktop session starts the program with an argument that contains "startup", in any case
// and in any position.
bool marksSessionStart(const QString& argument)
{
    return argument.contains(QStringLiteral("startup"), Qt::CaseInsensitive);
}

// Registers what parse() will accept. An option left out here makes the whole command line fail as
// an unknown option, even if the code below asks for it.
void describe(QCommandLineParser& parser)
{
    // Qt's options are single words behind one dash ("-style fusion").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Kelvaro is a desktop reminder and day planner. Without options it opens its window."));
    parser.addOption(Help);
    parser.addOption(Version);
    // No value name is given, so a command is a plain flag and the FILE after it arrives as a
    // positional argument. The same holds for --add and --sync.
    for (const ConsoleCommand& command : ConsoleCommands)
        parser.addOption({QLatin1StringView(command.name), QLatin1StringView(command.description)});
    parser.addOption(Add);
    for (const QCommandLineOption* option : AddOptions)
        parser.addOption(*option);
    parser.addOption(Sync);
    for (const QCommandLineOption* option : SyncOptions)
        parser.addOption(*option);
    // The value name makes the parser take the next word along: "-style fusion" then leaves no
    // "fusion" among the positional arguments, where it would be refused as unexpected.
    for (const char* name : QtOptionsWithValue) {
        QCommandLineOption option(QLatin1StringView(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlags) {
        QCommandLineOption option{QString(QLatin1StringView(name))};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // The two positional entries only feed the help text. The parser accepts any number of
    // positional arguments, so their counts are checked in the constructor, readAdd() and
    // readSync().
    parser.addPositionalArgument(
        QStringLiteral("Startup"),
        QStringLiteral("Marks a start by the desktop session (the autostart entry): a start soon "
                       "after the last use is skipped when the options say so."),
        QStringLiteral("[Startup]"));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A message file (.rmf), for a command that reads "
                                                "one."),
                                 QStringLiteral("[FILE]"));
}

} // namespace

// m_opensWindow turns true only on the last line, so each early return means that answer() has
// something to say or run.
CommandLine::CommandLine(const QStringList& arguments)
{
    describe(m_parser);
    QStringList parsed;
    // The program's name stays whatever it contains, since parse() skips the first entry. A dashed
    // startup mark is dropped because the parser would refuse it as an unknown option; a plain
    // "Startup" stays and is judged at the end as a positional argument.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // "--startup" or "-Startup" marks a session start as "Startup" does.
        if (i == 0 || !arguments.at(i).startsWith(u'-') || !marksSessionStart(arguments.at(i)))
            parsed << arguments.at(i);
    }
    // Comes before the help check, so "--help" together with an unknown option reports the unknown
    // option.
    if (!m_parser.parse(parsed)) {
        m_problem = m_parser.errorText();
        return;
    }
    // Nothing further is checked: "--add --help" prints the help although the date and title are
    // absent.
    if (m_parser.isSet(Help) || m_parser.isSet(Version))
        return;

    const QStringList positional = m_parser.positionalArguments();
    QString chosen;
    // Goes through the table's order, not the typed one: "--export-ics --agenda" is reported as
    // "--agenda and --export-ics cannot be given together." The same command given twice is no
    // conflict.
    for (const ConsoleCommand& command : ConsoleCommands) {
        const QString option = QStringLiteral("--") + QLatin1StringView(command.name);
        if (!m_parser.isSet(QLatin1StringView(command.name)))
            continue;
        if (m_command) {
            m_problem = QStringLiteral("%1 and %2 cannot be given together.").arg(chosen, option);
            return;
        }
        chosen = option;
        m_command = command.run;
    }
    // Checked before either reader runs, as each looks only at its own flag: a complete --add
    // would otherwise be taken and --sync dropped without a word.
    if (m_parser.isSet(Add) && m_parser.isSet(Sync)) {
        m_problem = QStringLiteral("--add and --sync cannot be given together.");
        return;
    }
    // Called without --add too, so that a stray option of it is reported: "--agenda --file a.rmf"
    // ends with "--file goes with --add." Only when it leaves neither a request nor a problem does
    // the reading go on.
    readAdd(positional, chosen);
    if (m_add || !m_problem.isEmpty())
        return;
    // Stands before the m_command branch for the same reason: "--agenda --user NAME" is refused
    // here instead of running with the name ignored.
    readSync(positional, chosen);
    if (m_sync || !m_problem.isEmpty())
        return;
    if (m_command) {
        if (positional.size() > 1)
            m_problem =
                QStringLiteral("%1 reads one file, not %2.").arg(chosen).arg(positional.size());
        // readForCommand() looks for the flag and takes the argument after it, so the flag is put
        // in front: "Kelvaro a.rmf --agenda" becomes (Kelvaro, --agenda, a.rmf). Without a file
        // the flag comes last and the program's own message file is read. With too many files the
        // list is built as well, but answer() reports the problem before it would run anything.
        m_commandArguments = QStringList{arguments.value(0), chosen} + positional;
        return;
    }
    // With no command left, only session marks may remain. A message file on its own does not open
    // the window; it is an unexpected argument.
    for (const QString& argument : positional) {
        if (!marksSessionStart(argument)) {
            m_problem = QStringLiteral("Unexpected argument '%1'.").arg(argument);
            return;
        }
    }
    m_opensWindow = true;
}

// Leaves m_add and m_problem both empty when neither --add nor one of its options was given, which
// the constructor takes as leave to go on.
void CommandLine::readAdd(const QStringList& positional, const QString& chosen)
{
    for (const QCommandLineOption* option : AddOptions) {
        if (!m_parser.isSet(*option) || m_parser.isSet(Add))
            continue;
        m_problem = QStringLiteral("--%1 goes with --add.").arg(option->names().constFirst());
        return;
    }
    if (!m_parser.isSet(Add))
        return;
    if (!chosen.isEmpty()) {
        m_problem = QStringLiteral("%1 and --add cannot be given together.").arg(chosen);
        return;
    }
    // The shell has already split the words, so a title with spaces must be quoted: --add today
    // Buy milk gives three arguments, with "milk" as the body. The contents are not judged here,
    // only their number.
    if (positional.size() < 2 || positional.size() > 3) {
        m_problem = QStringLiteral("--add takes a date, a title and perhaps a body, not %1 "
                                   "arguments.")
                        .arg(positional.size());
        return;
    }
    AddRequest request;
    request.date = positional.at(0);
    request.title = positional.at(1);
    // value(2) gives an empty string when there are only two arguments, where at(2) would be out
    // of range.
    request.body = positional.value(2);
    // Keeps an option that was not given apart from one given empty: "--alarm=" yields an empty
    // string, not nullopt. An option given twice counts with its last value.
    const auto valueOf = [this](const QCommandLineOption& option) -> std::optional<QString> {
        if (!m_parser.isSet(option))
            return std::nullopt;
        return m_parser.value(option);
    };
    request.repeat = valueOf(Repeat);
    request.advance = valueOf(Advance);
    request.alarm = valueOf(AlarmAt);
    request.birthYear = valueOf(BirthYear);
    // Needs no such distinction: value() is empty for an absent option, and an empty file already
    // means the program's message file.
    request.file = m_parser.value(File);
    m_add = request;
}

// Keeps the same contract as readAdd(): a request, a problem, or neither when nothing of --sync
// was given.
void CommandLine::readSync(const QStringList& positional, const QString& chosen)
{
    for (const QCommandLineOption* option : SyncOptions) {
        if (!m_parser.isSet(*option) || m_parser.isSet(Sync))
            continue;
        m_problem = QStringLiteral("--%1 goes with --sync.").arg(option->names().constFirst());
        return;
    }
    if (!m_parser.isSet(Sync))
        return;
    if (!chosen.isEmpty()) {
        m_problem = QStringLiteral("%1 and --sync cannot be given together.").arg(chosen);
        return;
    }
    if (positional.size() > 1) {
        m_problem = QStringLiteral("--sync reads one file, not %1.").arg(positional.size());
        return;
    }
    // Each part that was not given becomes an empty string, so "--sync" alone makes a request with
    // all three empty.
    m_sync = SyncRequest{positional.value(0), m_parser.value(Server), m_parser.value(User)};
}

// Only to be called when opensWindow() is false: for the window m_command is null, and the last
// line would call it. The problem comes first because a command or its arguments may already be
// recorded beside it.
int CommandLine::answer()
{
    if (!m_problem.isEmpty()) {
        std::fprintf(stderr, "Kelvaro: %s\nTry 'Kelvaro --help' for more information.\n",
                     qPrintable(m_problem));
        return 2;
    }
    if (m_parser.isSet(Help)) {
        std::fputs(qPrintable(m_parser.helpText()), stdout);
        return 0;
    }
    if (m_parser.isSet(Version)) {
        std::printf("Kelvaro %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (m_add)
        return runAdd(*m_add);
    if (m_sync)
        return runSync(*m_sync);
    return m_command(m_commandArguments);
}

std::optional<int> runCommandLine(int argc, char* argv[])
{
    // Decoded by hand, since QCoreApplication::arguments() needs an application object and none
    // exists yet.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine line(arguments);
    // Returning before the core application is made leaves main() free to create its own, as a
    // process may hold only one at a time.
    if (line.opensWindow())
        return std::nullopt;
    // A core application connects to no display.
    QCoreApplication app(argc, argv);
    return line.answer();
}

} // namespace kelvaro
