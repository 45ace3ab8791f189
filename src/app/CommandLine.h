#pragma once

#include "app/AddCommand.h"
#include "app/SyncCommand.h"

#include <QCommandLineParser>
#include <QStringList>
#include <optional>

namespace kelvaro {

// The program's command line, read before any application object exists, so that help, the
// version, a wrong argument and the commands that answer in the terminal need no display.
class CommandLine {
public:
    // arguments: the program's name first.
    explicit CommandLine(const QStringList& arguments);

    // Whether the arguments ask for the window (with or without the session's "Startup" mark).
    bool opensWindow() const { return m_opensWindow; }

    // Everything but the window, under a core application: prints the help, the version or what
    // is wrong, or runs the command asked for. Returns the exit code.
    int answer();

private:
    // Takes `--add DATE TITLE [BODY]` and its options; says what is wrong with them, or that an
    // option of --add came without it. chosen: another command given, if any.
    void readAdd(const QStringList& positional, const QString& chosen);
    // Takes `--sync [FILE]` with --server and --user, the same way.
    void readSync(const QStringList& positional, const QString& chosen);

    QCommandLineParser m_parser;
    bool m_parsed = false;
    bool m_opensWindow = false;
    QString m_problem;
    int (*m_command)(const QStringList&) = nullptr;
    QStringList m_commandArguments;
    std::optional<AddRequest> m_add;
    std::optional<SyncRequest> m_sync;
};

// main()'s first step: answers the command line unless it asks for the window. Returns the exit
// code of that answer, or nothing when the window is to open.
std::optional<int> runCommandLine(int argc, char* argv[]);

} // namespace kelvaro
