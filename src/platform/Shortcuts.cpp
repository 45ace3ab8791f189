/*
 * Looks up the desktop's folders and puts the program's launcher entries into them. GetSystemDirs
 * has to run first: it leaves the paths in SharedState, where both Create functions read them.
 * Each of these checks the target file, then an existing entry, then the folder, and stops with a
 * box at the first obstacle. The startup entry is written in place and judged by the error text of
 * the write; the desktop entry is written in ProgramsDir, renamed across and judged by whether it
 * is there at the end.
 */
#include "platform/Shortcuts.h"

#include "platform/DesktopEntry.h"
#include "store/MessageFile.h"

#include <QFile>
#include <QFileInfo>

namespace kelvaro {

namespace {

// A file name only: createEntry still writes ShortcutName as the shown name, so the entry needs no
// change after the rename.
const QString TemporaryName = QStringLiteral("Kelvaro Temporary");

QString entryPath(const QString& folder, const QString& fileName)
{
    return folder + u'/' + fileName + QStringLiteral(".desktop");
}

bool isFolder(const QString& path)
{
    // GetSystemDirs stores an empty text for a folder it did not get, so empty counts as no
    // folder.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Returns an empty text when the entry was written, otherwise why not. A shortcut that was not
// made is reported as such: saying "created" for it would leave the user without autostart.
QString createEntry(const QString& folder, const QString& fileName, const QString& target,
                    const QStringList& arguments)
{
    QString error;
    if (writeDesktopEntry(folder, fileName, ShortcutName, target, arguments, &error))
        return {};
    // Callers take an empty text for success, so a failure that gave no reason still needs some
    // words.
    return error.isEmpty() ? QStringLiteral("unknown error") : error;
}

} // namespace

qint32 FolderIdFromIndex(int n)
{
    if (n < 2)
        return 0;
    if (n < 12)
        return n;
    return n + 4;
}

void GetSystemDirs(SharedState& state, UserInterface& ui, const SpecialFolders& folders)
{
    // Only steps 2, 7 and 12 store anything: 2 and 7 stay as they are, Programs and Startup, and
    // 12 becomes 12 + 4 = 16, Desktop.
    for (int n = 2; n <= 12; ++n) {
        const std::optional<QString> folder = folders.location(FolderIdFromIndex(n));
        switch (n) {
        case 2:
            state.ProgramsDir = folder.value_or(QString());
            break;
        case 7:
            state.StartupDir = folder.value_or(QString());
            if (!folder)
                ui.messageBox(QStringLiteral("Error: Startup folder not found"), UserInterface::Ok);
            break;
        case 12:
            state.DesktopDir = folder.value_or(QString());
            if (!folder)
                ui.messageBox(QStringLiteral("Error: Desktop folder not found"), UserInterface::Ok);
            break;
        default:
            break;
        }
    }
}

void CreateStartupShortcut(SharedState& state, UserInterface& ui, const QString& target)
{
    if (!QFileInfo(target).isFile()) {
        ui.messageBox(QStringLiteral("Exceptional error! The file: ") + target +
                          QStringLiteral(" was not found. Could not create shortcut to startup "
                                         "folder."),
                      UserInterface::Critical);
        return;
    }
    // Only the file name counts: an existing entry is kept even if it starts another target.
    if (FileExists(entryPath(state.StartupDir, ShortcutName))) {
        ui.messageBox(QStringLiteral("Shortcut to Startup folder already exists, no need to create "
                                     "another one..."),
                      UserInterface::Ok);
        return;
    }
    if (!isFolder(state.StartupDir)) {
        ui.messageBox(QStringLiteral("Unable to create shortcut. Startup folder not found"),
                      UserInterface::Critical);
        return;
    }
    const QString error =
        createEntry(state.StartupDir, ShortcutName, target, {QStringLiteral("Startup")});
    if (!error.isEmpty()) {
        ui.messageBox(
            QStringLiteral("Unable to create shortcut in the Startup folder (%1).").arg(error),
            UserInterface::Critical);
        return;
    }
    ui.showNotice(QStringLiteral("Shortcut to Startup folder created."));
}

void CreateDesktopShortcut(SharedState& state, UserInterface& ui, const QString& target)
{
    if (!QFileInfo(target).isFile()) {
        ui.messageBox(QStringLiteral("Exceptional error! The file: ") + target +
                          QStringLiteral(" was not found. Could not create shortcut on the "
                                         "desktop."),
                      UserInterface::Critical);
        return;
    }
    const QString onDesktop = entryPath(state.DesktopDir, ShortcutName);
    if (FileExists(onDesktop)) {
        ui.messageBox(QStringLiteral("Shortcut to Desktop already exists, no need to create "
                                     "another one..."),
                      UserInterface::Ok);
        return;
    }
    if (!isFolder(state.DesktopDir)) {
        ui.messageBox(QStringLiteral("Unable to create shortcut. Desktop folder not found"),
                      UserInterface::Critical);
        return;
    }
    (void)createEntry(state.ProgramsDir, TemporaryName, target, {});
    // With ProgramsDir empty this path would lie in the root folder; the isFolder tests below keep
    // the rename and the removal away from it. QFile::rename does not overwrite, so an entry that
    // turns up on the desktop in the meantime survives.
    const QString temporary = entryPath(state.ProgramsDir, TemporaryName);
    if (isFolder(state.ProgramsDir) && QFileInfo::exists(temporary) &&
        !QFileInfo::exists(onDesktop))
        QFile::rename(temporary, onDesktop);
    if (isFolder(state.ProgramsDir) && QFileInfo::exists(temporary))
        QFile::remove(temporary);
    // One box covers a missing programs folder, a failed write and a failed move, since each
    // leaves no entry here.
    if (!QFileInfo::exists(onDesktop))
        ui.messageBox(QStringLiteral("Unable to create shortcut on the desktop."),
                      UserInterface::Critical);
}

} // namespace kelvaro
