#include "platform/FileWatch.h"

#include <QFileInfo>

namespace kelvaro {

FileWatch::FileWatch(QObject* parent) : QObject(parent)
{
    m_quiet.setObjectName(QStringLiteral("FileWatch_Quiet"));
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMilliseconds);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatch::somethingChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileWatch::somethingChanged);
    connect(&m_quiet, &QTimer::timeout, this, &FileWatch::changed);
}

void FileWatch::setPath(const QString& path)
{
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (absolute == m_path)
        return;
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_quiet.stop();
    m_path = absolute;
    m_folder = absolute.isEmpty() ? QString() : QFileInfo(absolute).absolutePath();
    if (m_path.isEmpty())
        return;
    if (QFileInfo(m_folder).isDir())
        m_watcher.addPath(m_folder);
    watchFile();
}

void FileWatch::retryLater()
{
    m_quiet.start(RetryMilliseconds);
}

bool FileWatch::watchesFile() const
{
    return !m_path.isEmpty() && m_watcher.files().contains(m_path);
}

void FileWatch::watchFile()
{
    if (m_path.isEmpty())
        return;
    // A file replaced by a rename is a new file, and a watch follows the file it was put on, not
    // its name: the watch is put on whatever the name holds now.
    if (watchesFile())
        m_watcher.removePath(m_path);
    if (QFileInfo(m_path).isFile())
        m_watcher.addPath(m_path);
}

void FileWatch::somethingChanged()
{
    watchFile();
    m_quiet.start(QuietMilliseconds);
}

} // namespace kelvaro
