/*
 * Decides from an address alone whether Kelvaro may talk to it: https to any host, plain http only
 * to this computer.
 */
#include "sync/SyncTypes.h"

namespace kelvaro::sync {

namespace {

bool isThisComputer(const QString& host)
{
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || host == u"127.0.0.1" ||
           host == u"::1";
}

} // namespace

// Here, not with the client: the account dialog refuses an address before any network is loaded.
SyncError addressRefusal(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https" || (scheme == u"http" && isThisComputer(url.host())))
        return {};
    return {SyncError::Kind::Refused,
            scheme == u"http" ? QStringLiteral("Kelvaro sends passwords only over https:// to "
                                               "another computer (%1).")
                                    .arg(url.host())
                              : QStringLiteral("Kelvaro talks to calendars only over https:// "
                                               "(%1).")
                                    .arg(url.toDisplayString(QUrl::RemoveUserInfo)),
            0};
}

} // namespace kelvaro::sync
