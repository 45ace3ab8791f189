#pragma once

#include <QString>
#include <QStringList>

namespace kelvaro {

// The folder the program keeps its files in. Beside the executable, as long as that folder can be
// written and the program is not an installed one; otherwise the per-user data folder, created
// when needed and given the default sounds the first time. No trailing separator.
QString programFolder(const QString& executableFolder, const QString& userDataFolder);

// Where an installed program's default sounds lie, found from its executable's folder (the
// installed data folder, "../share/kelvaro/sounds" from "bin"), whether it exists or not.
QString installedSoundsFolder(const QString& executableFolder);

// Where the program's modules (its sound, its keyring) may lie, in the order to look: beside the executable (a build,
// or a program kept in a folder of its own), the installed library folder ("../lib/kelvaro" from
// "bin"), and the folder of the build the executable came from, which a copy of a built program
// in another folder still finds.
QStringList moduleFolders(const QString& executableFolder);

// Whether the executable in executableFolder is an installed one: its sounds lie in the installed
// data folder rather than beside it.
bool isInstalledProgram(const QString& executableFolder);

// Whether a file can be created in folder.
bool folderIsWritable(const QString& folder);

// Copies the default sounds that lie in from and are missing in to. A sound the user already has
// in to is kept.
void copyDefaultSounds(const QString& from, const QString& to);

} // namespace kelvaro
