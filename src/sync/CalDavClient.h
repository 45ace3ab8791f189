#pragma once

#include "sync/SyncTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <map>
#include <memory>
#include <vector>

namespace kelvaro::sync {

// One calendar object resource as the server holds it.
struct RemoteItem {
    QString href;    // the path on the server, decoded ("/cal/a b@c.ics"): one spelling
                     // however the server escapes it
    QByteArray etag; // with its quotes, as the server sends it
    QByteArray data; // iCalendar text; empty when only the ETag was asked for
};

// What changed in the calendar since a sync token.
struct CollectionChanges {
    // true: `changed` lists every resource the calendar holds (a first sync, a token the server no
    // longer knows, or a server without sync-collection): whatever is not listed is gone.
    bool complete = false;
    QByteArray token;                // the new sync token (or ctag), to give next time
    std::vector<RemoteItem> changed; // href and ETag; data empty
    std::vector<QString> removed;    // hrefs gone since the token (complete == false only)
};

// A CalDAV calendar on a server, over HTTP(S) with QNetworkAccessManager. Every call waits for its
// answer in a local event loop, so the sync runs as a sequence; run it in a worker thread (or a
// command-line program), never on the window's thread.
//
// HTTPS checks certificates against the system's; plain http:// is refused unless the host is
// this computer (localhost, 127.0.0.1, ::1). Redirects are followed only to the same scheme, host
// and port. Answers over a size limit are refused. A request that gets no answer in 30 s fails
// with NoConnection.
class CalDavClient {
public:
    explicit CalDavClient(Account account);
    ~CalDavClient();
    CalDavClient(const CalDavClient&) = delete;
    CalDavClient& operator=(const CalDavClient&) = delete;

    // Finds the calendar: the account's address when it is a calendar collection, otherwise
    // through /.well-known/caldav, current-user-principal and calendar-home-set, the first
    // collection that holds events. Sets calendarUrl().
    SyncError discover();
    QUrl calendarUrl() const;

    // Every calendar of events in the account's calendar home, in the server's order, found as
    // discover() finds it; when the account's address is itself a calendar and no home is found,
    // that calendar alone. Sets calendarUrl() to the one discover() would choose.
    SyncError listCalendars(std::vector<CalendarInfo>* calendars);

    // Makes a calendar of events named name in the account's calendar home, at a fresh path;
    // *url is its address, and calendarUrl() is set to it.
    SyncError makeCalendar(const QString& name, QUrl* url);

    // Certificates the user accepted although they do not verify, each "host:port fingerprint"
    // (SHA-256, colon-separated hex): a server showing exactly that certificate is talked to; any
    // other certificate that does not verify is still refused.
    void trustCertificates(const QStringList& trusted);
    void setCalendarUrl(const QUrl& url); // a calendar found before: skips discovery

    // RFC 6578 sync-collection from token (empty: everything); where the server lacks it, the
    // ctag and a Depth 1 PROPFIND of ETags, reported complete.
    SyncError changesSince(const QByteArray& token, CollectionChanges* changes);

    // The resources' data and ETags (calendar-multiget, in batches). An href the server no
    // longer has is left out of the result.
    SyncError fetch(const std::vector<QString>& hrefs, std::vector<RemoteItem>* items);

    // Writes a resource: with etag, only over that version (If-Match); without, only where none
    // is (If-None-Match: *). A 412 gives Kind::Conflict. *newEtag: the server's ETag for what
    // was written, empty when the server did not say.
    SyncError put(const QString& href, const QByteArray& data, const QByteArray& etag,
                  QByteArray* newEtag);

    // Deletes a resource only over that version (If-Match). A resource already gone is success.
    SyncError remove(const QString& href, const QByteArray& etag);

    // The href for a new resource of this UID inside the calendar (the UID made safe for a path).
    QString hrefForUid(const QString& uid) const;

    // Breaks the sync off from any thread: the request under way ends with NoConnection, and
    // every later one fails at once without being sent.
    void cancel();

    // Requests sent so far, by method ("PUT", "DELETE", "REPORT", "PROPFIND", "GET"), for the
    // tests and the benchmarks.
    const std::map<QByteArray, int>& requestCounts() const;

    // The largest answer taken (64 MB unless set), and how long a request waits for its answer
    // (30 s unless set): for the tests, and for a caller with its own patience.
    void setAnswerLimit(qsizetype bytes);
    void setTimeout(int milliseconds);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kelvaro::sync
