/*
 * Converts between the hrefs in a server's answers and the decoded paths the client keeps,
 * refusing hrefs that lead to another server.
 */
#include "sync/DavHref.h"

namespace kelvaro::sync {

namespace {

int portOf(const QUrl& url)
{
    return url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

bool sameServer(const QUrl& a, const QUrl& b)
{
    // An explicit port 443 equals none under https.
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

bool resolveHref(const QString& href, const QUrl& base, QString* path, QString* problem)
{
    const QString text = href.trimmed();
    if (text.isEmpty()) {
        *problem = QStringLiteral("an empty href");
        return false;
    }
    const QUrl given(text);
    if (!given.isValid()) {
        *problem = QStringLiteral("an href that is no address (%1)").arg(text.left(200));
        return false;
    }
    const QUrl resolved = base.resolved(given);
    // Checked after resolving, since even an href without a scheme can name another host.
    if (!sameServer(resolved, base)) {
        *problem = QStringLiteral("an href on another server (%1)")
                       .arg(resolved.toDisplayString(QUrl::RemoveUserInfo).left(200));
        return false;
    }
    *path = resolved.path(QUrl::FullyDecoded);
    // Callers can thus take an empty path to mean none.
    if (path->isEmpty())
        *path = QStringLiteral("/");
    return true;
}

QUrl addressOf(const QUrl& base, const QString& path)
{
    QUrl url = base.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    // DecodedMode takes a percent sign in the path literally, matching the decoded form
    // resolveHref() returns.
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

} // namespace kelvaro::sync
