#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kelvaro {

namespace {

const QStringList DefaultSounds{QStringLiteral("Bbbbeep.wav"), QStringLiteral("pong.wav")};

} // namespace

QString installedSoundsFolder(const QString& executableFolder)
{
    return QDir::cleanPath(
        QDir(executableFolder).filePath(QStringLiteral(KELVARO_INSTALLED_SOUNDS)));
}

QStringList moduleFolders(const QString& executableFolder)
{
    return {
        QDir::cleanPath(executableFolder),
        QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(KELVARO_INSTALLED_MODULES))),
        QStringLiteral(KELVARO_BUILT_MODULES)};
}

bool isInstalledProgram(const QString& executableFolder)
{
    return QFileInfo(installedSoundsFolder(executableFolder)).isDir();
}

bool folderIsWritable(const QString& folder)
{
    // Trying is the only sure test: permission bits say nothing about a read-only mount or an
    // access list.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kelvaro-XXXXXX")));
    return QFileInfo(folder).isDir() && probe.open();
}

void copyDefaultSounds(const QString& from, const QString& to)
{
    for (const QString& name : DefaultSounds) {
        const QString source = QDir(from).filePath(name);
        const QString target = QDir(to).filePath(name);
        if (QFileInfo::exists(source) && !QFileInfo::exists(target))
            QFile::copy(source, target);
    }
}

QString programFolder(const QString& executableFolder, const QString& userDataFolder)
{
    // An installed program's folder is the system's, even for a user who may write into it.
    const bool installed = isInstalledProgram(executableFolder);
    if (!installed && folderIsWritable(executableFolder))
        return QDir::cleanPath(executableFolder);
    QDir().mkpath(userDataFolder);
    copyDefaultSounds(installed ? installedSoundsFolder(executableFolder) : executableFolder,
                      userDataFolder);
    return QDir::cleanPath(userDataFolder);
}

} // namespace kelvaro
