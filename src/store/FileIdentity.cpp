/*
 * Captures a file's size, modification time and content hash, either from bytes already in memory
 * or by reading the disk, so that two captures can be compared by content.
 */
#include "store/FileIdentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace kelvaro {

namespace {

QString absolute(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

FileIdentity FileIdentity::of(const QString& path, const QByteArray& bytes)
{
    FileIdentity identity;
    identity.path = absolute(path);
    identity.exists = true;
    identity.size = bytes.size();
    identity.modified = QFileInfo(path).lastModified();
    identity.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
    return identity;
}

FileIdentity FileIdentity::current(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        FileIdentity missing;
        missing.path = absolute(path);
        return missing;
    }
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    // Reads through the open file piece by piece instead of loading it whole. The algorithm must
    // match the one in of(), or equal contents would compare as changed.
    hash.addData(&file);
    FileIdentity identity;
    identity.path = absolute(path);
    identity.exists = true;
    identity.size = file.size();
    identity.modified = QFileInfo(path).lastModified();
    identity.hash = hash.result();
    return identity;
}

bool FileIdentity::isFor(const QString& other) const
{
    // Without the isRecorded() test an unrecorded identity would match an empty path, since
    // absolute() keeps empty as empty.
    return isRecorded() && path == absolute(other);
}

bool FileIdentity::sameContent(const FileIdentity& other) const
{
    if (exists != other.exists)
        return false;
    return !exists || (size == other.size && hash == other.hash);
}

} // namespace kelvaro
