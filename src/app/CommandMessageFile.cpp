#include "app/CommandMessageFile.h"

#include "app/ProgramFolder.h"
#include "store/PathRoutines.h"
#include "store/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace kelvaro {

namespace {

const QString SettingsName = QStringLiteral("Kelvaro.dat");
const QString DefaultMessagesName = QStringLiteral("Kelvaro.rmf");

// The folder the program keeps its files in, found without creating or probing anything: beside
// the executable, or the per-user data folder that an installed program uses instead.
QString programFolder()
{
    const QString beside = QCoreApplication::applicationDirPath();
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (const QString& folder : {beside, perUser}) {
        if (QFileInfo::exists(QDir(folder).filePath(SettingsName)) ||
            QFileInfo::exists(QDir(folder).filePath(DefaultMessagesName)))
            return folder;
    }
    // Before its first start an installed program has no files yet; they will be the user's.
    return isInstalledProgram(beside) ? perUser : beside;
}

} // namespace

SettingsRead readProgramSettings(SharedState& settings)
{
    const QDir folder(programFolder());
    const QString path = folder.filePath(SettingsName);
    // Without a usable file the program runs on its defaults, its sounds in its folder.
    settings.AppDir = folder.path() + u'/';
    applyDefaultSettings(settings);
    // Files kept beside the settings file (the calendar account) are found from it.
    settings.OptionsFile = path;
    QString problem;
    const SettingsRead read = readSettingsFile(path, settings, &problem);
    if (read == SettingsRead::Corrupted || read == SettingsRead::Unreadable)
        std::fprintf(stderr, "Kelvaro: settings file \"%s\" not used: %s\n", qPrintable(path),
                     qPrintable(problem));
    return read;
}

QString messageFileOfTheProgram()
{
    SharedState settings;
    return messageFileNamedBy(settings, readProgramSettings(settings));
}

QString messageFileNamedBy(const SharedState& settings, SettingsRead read)
{
    const QDir folder(programFolder());
    if (read != SettingsRead::Read || settings.MessageFile.isEmpty())
        return folder.filePath(DefaultMessagesName);
    if (FileExists(settings.MessageFile))
        return settings.MessageFile;
    const QString moved = folder.filePath(fileNameOfStoredPath(settings.MessageFile));
    return FileExists(moved) ? moved : settings.MessageFile;
}

std::optional<LoadOutcome> readForCommand(CommandMessages& messages, const QStringList& arguments,
                                          const QString& flag)
{
    const qsizetype at = arguments.indexOf(flag);
    QString path = at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    if (path.isEmpty())
        path = messageFileOfTheProgram();
    messages.state.MessageFile = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "Kelvaro: message file \"%s\" not found\n", qPrintable(path));
        return std::nullopt;
    }
    const LoadOutcome outcome = readMessageFile(messages.ctx, ReadMode::ReadOnly);
    if (outcome == LoadOutcome::Missing || outcome == LoadOutcome::Unreadable)
        return std::nullopt;
    return outcome;
}

bool readWholeForCommand(CommandMessages& messages, const QString& file, SettingsRead settings,
                         const char* nothingDone)
{
    const QString path = file.isEmpty() ? messageFileNamedBy(messages.state, settings) : file;
    const std::optional<LoadOutcome> outcome =
        readForCommand(messages, {QStringLiteral("--file"), path}, QStringLiteral("--file"));
    if (!outcome)
        return false;
    if (*outcome != LoadOutcome::Loaded) {
        // Written, the file would lose what could not be read.
        std::fprintf(stderr, "Kelvaro: the message file \"%s\" could not be read whole; %s.\n",
                     qPrintable(messages.state.MessageFile), nothingDone);
        return false;
    }
    return true;
}

} // namespace kelvaro
