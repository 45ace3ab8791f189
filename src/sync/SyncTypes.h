#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the program and the calendar module say to each other about a sync: the account, why a
// request failed, the calendars a server holds and how a sync went. Plain values, no network.
namespace kelvaro::sync {

// The account a sync works with. The password lives only in memory: never in a URL, a file or a
// message.
struct Account {
    QUrl server; // a calendar's address, or the server's, to discover the first calendar from
    QString user;
    QString password;
};

// Why a request or a whole sync did not succeed, in words a person can act on.
struct SyncError {
    enum class Kind {
        None,
        NoConnection, // host unknown, refused, timed out, the connection dropped
        Password,     // 401/403: the server refused the user name or password
        NoCalendar,   // 404/410 on the calendar, or discovery found none
        Certificate,  // TLS certificate does not verify; text names its SHA-256 fingerprint
        Refused,      // plain http:// to another computer, a redirect to another host
        BadAnswer,    // an answer that cannot be read whole (malformed, truncated, too large)
        Conflict,     // 412: the resource changed since its ETag was seen (not an error to a sync)
        Server        // any other HTTP failure
    };
    SyncError() = default;
    SyncError(Kind k, QString sentence, int status = 0)
        : kind(k), text(std::move(sentence)), httpStatus(status)
    {
    }

    Kind kind = Kind::None;
    QString text;       // one sentence, for standard error or a message box
    int httpStatus = 0; // when the server answered
    // Kind::Certificate: the certificate's SHA-256 fingerprint as colon-separated hex, and the
    // server that showed it ("host:port"), so a caller can offer to trust it for that server.
    QString fingerprint;
    QString server;
    explicit operator bool() const { return kind != Kind::None; }
};

// A calendar the server holds, as a person knows it.
struct CalendarInfo {
    QUrl url;
    QString name; // its display name, or the last segment of its path when it has none
};

// The refusal every request to url meets before it is sent (plain http:// to another computer,
// a scheme other than https://); None when the client would send it.
SyncError addressRefusal(const QUrl& url);

// How a sync went, for the person who asked for it.
struct SyncOutcome {
    SyncError error;    // None: both sides agree
    int sent = 0;       // events the server got: new, changed or deleted
    int received = 0;   // changes the message file got
    QStringList notes;  // messages changed on both sides, changes made differently
    int unreadable = 0; // events that could not be read, left on the server
};

} // namespace kelvaro::sync
