#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kelvaro {

// Tells when a file may have changed on disk, whoever changed it: written in place, replaced by
// another file renamed over it (as sync programs and many editors save), deleted or made again.
// The file and its folder are both watched, because a rename over the file ends the watch on the
// file itself; nothing is polled. A burst of events is reported once, after a quiet moment, so a
// file is not read while another program is still writing it. Whether the content really changed
// is the listener's to find out: the folder's events include every other file in it.
class FileWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileWatch)
public:
    // How long the events must have stopped before changed() is emitted.
    static constexpr int QuietMilliseconds = 100;
    // How long a listener that could not take a change now waits before being asked again.
    static constexpr int RetryMilliseconds = 500;

    explicit FileWatch(QObject* parent = nullptr);

    // Watches path from now on; an empty path watches nothing. The same path again changes nothing.
    void setPath(const QString& path);
    QString path() const { return m_path; }
    // Asks again after a while: for a listener that must not take the change at this moment.
    void retryLater();
    // Whether the file itself is being watched (it exists and the system took the watch).
    bool watchesFile() const;

signals:
    void changed();

private:
    void somethingChanged();
    void watchFile();

    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QString m_path;
    QString m_folder;
};

} // namespace kelvaro
