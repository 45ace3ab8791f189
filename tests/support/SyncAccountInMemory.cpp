// The account file's routines for tests built where the store has no reader and writer of it
// yet: the account is kept in memory under the file's path. Writing fails where the settings
// file's folder does not exist, as a real write there would.
#include "store/SyncAccount.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace kelvaro {

namespace {

std::map<QString, SyncAccount>& kept()
{
    static std::map<QString, SyncAccount> accounts;
    return accounts;
}

} // namespace

QString syncAccountPath(const QString& optionsFile)
{
    return QFileInfo(optionsFile).dir().filePath(QStringLiteral("Sync.dat"));
}

AccountRead readSyncAccount(const QString& optionsFile, SyncAccount* account)
{
    const auto found = kept().find(syncAccountPath(optionsFile));
    if (found == kept().end())
        return AccountRead::Missing;
    *account = found->second;
    return AccountRead::Read;
}

bool writeSyncAccount(const QString& optionsFile, const SyncAccount& account, QString* error)
{
    if (!QFileInfo(optionsFile).dir().exists()) {
        *error =
            QStringLiteral("the folder of %1 does not exist").arg(syncAccountPath(optionsFile));
        return false;
    }
    kept()[syncAccountPath(optionsFile)] = account;
    return true;
}

} // namespace kelvaro
