#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

namespace kelvaro::sync {

// The properties one propstat of a server's answer holds; a property not in it stays empty.
struct DavProperties {
    QByteArray etag;         // with its quotes, as sent
    QByteArray calendarData; // iCalendar text
    bool collection = false; // resourcetype
    bool calendar = false;
    bool componentsGiven = false; // supported-calendar-component-set present
    bool holdsEvents = false;     // ... and it names VEVENT
    QString displayName;
    QString principal;    // current-user-principal, a decoded path
    QString calendarHome; // calendar-home-set, a decoded path (the first one)
    QByteArray ctag;
    QByteArray syncToken;
};

struct DavPropstat {
    int status = 0;
    DavProperties properties;
};

struct DavResponse {
    QString href;   // a decoded path on the server the answer came from
    int status = 0; // the response's own status, 0 when it gives its properties instead
    std::vector<DavPropstat> propstats;
    // The properties the server has: its 2xx propstats merged; none when it has no such propstat.
    std::optional<DavProperties> found;

    // Whether the server says the resource is gone (404 or 410 as the response's status).
    bool gone() const { return status == 404 || status == 410; }
};

// A whole multistatus answer: every response, and the collection's new sync token.
struct DavMultistatus {
    std::vector<DavResponse> responses;
    QByteArray syncToken;
};

// The largest answer the reader takes, and the deepest nesting of elements.
inline constexpr qsizetype davAnswerLimit = qsizetype(64) * 1024 * 1024;
inline constexpr int davNestingLimit = 64;

// Reads a 207 multistatus answer to a request at requestUrl. Either reads all of it into *answer
// and returns true, or leaves *answer as it was and returns false with *problem saying why, in a
// few words to end a sentence with (malformed, truncated, a document type or entity, over limit
// bytes, nested too deep, an href on another server, not a multistatus).
bool readMultistatus(const QByteArray& body, const QUrl& requestUrl, DavMultistatus* answer,
                     QString* problem, qsizetype limit = davAnswerLimit);

} // namespace kelvaro::sync
