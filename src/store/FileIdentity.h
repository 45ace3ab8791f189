#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kelvaro {

// What a file on disk was when the program last read or wrote it: enough to tell, before writing
// over it, whether someone else has changed it meanwhile.
struct FileIdentity {
    QString path; // absolute; empty when nothing was recorded
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QByteArray hash; // of the whole content

    // The identity of bytes as they were read from, or written to, path.
    static FileIdentity of(const QString& path, const QByteArray& bytes);
    // The identity of the file at path as it is now (exists false when there is none).
    static FileIdentity current(const QString& path);

    bool isRecorded() const { return !path.isEmpty(); }
    // Whether this identity was recorded for path.
    bool isFor(const QString& path) const;
    // The same content: both missing, or both present with the same size and hash. A file only
    // touched, or written again with what it held, has not changed.
    bool sameContent(const FileIdentity& other) const;
};

} // namespace kelvaro
