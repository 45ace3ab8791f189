#pragma once

#include <QString>
#include <QUrl>

namespace kelvaro::sync {

// Hrefs travel through the client as decoded paths ("/cal/a b@c.ics"), so that one resource has
// one spelling whether a server escapes "@" and " " or not; they become addresses again only when
// a request is sent.

// Whether two addresses are on the same server: scheme, host and port (the default port of the
// scheme when none is given).
bool sameServer(const QUrl& a, const QUrl& b);

// The decoded path an href in an answer to a request at base names. False with *problem set for
// an empty href or one on another server.
bool resolveHref(const QString& href, const QUrl& base, QString* path, QString* problem);

// The address of a decoded path on base's server.
QUrl addressOf(const QUrl& base, const QString& path);

} // namespace kelvaro::sync
