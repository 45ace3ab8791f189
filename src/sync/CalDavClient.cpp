/*
 * Speaks CalDAV for one account: finds or makes the calendar, asks what changed in it, and reads,
 * writes and deletes its events. Requests go through Private::send, which follows redirects around
 * sendOnce, where the network is used; multistatus adds the reading of a 207 answer. Calls return
 * only when their answer is in, because sendOnce waits in an event loop of its own. changesSince,
 * fetch, put and remove need a calendar address, set by a discovery, makeCalendar or
 * setCalendarUrl. A cancel is final: the client sends nothing afterwards.
 */
#include "sync/CalDavClient.h"

#include "sync/DavAnswers.h"
#include "sync/DavHref.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QTimer>
#include <QUuid>
#include <QXmlStreamWriter>
#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>

namespace kelvaro::sync {

namespace {

using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

constexpr int redirectLimit = 5;
// fetch asks for this many events at a time: 250 hrefs make three requests, of 100, 100 and 50.
constexpr size_t multigetBatch = 100;

const QString davNs = QStringLiteral("DAV:");
const QString calDavNs = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString serverNs = QStringLiteral("http://calendarserver.org/ns/");

// For messages: a user name or password typed into the address must not show up in an error text.
QString shown(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

// The peer certificate's SHA-256 digest as colon-separated hex, the way a browser shows it.
QString fingerprint(const QSslCertificate& certificate)
{
    const QByteArray hex = certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper();
    return QString::fromLatin1(hex);
}

// "host:port" of the server an address names, the way a trusted certificate is kept.
QString serverOf(const QUrl& url)
{
    const QString host = url.host().toLower();
    // QUrl::host() gives an IPv6 address bare; the brackets keep its colons apart from the one
    // before the port.
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    // An address without a port gets the default of its scheme, so it names the same server as one
    // that spells out :443.
    return shownHost + u':' + QString::number(url.port(url.scheme() == u"http" ? 80 : 443));
}

// A calendar's address as the client keeps it: no user, query or fragment, a closing slash.
QUrl collectionAddress(const QUrl& url)
{
    QUrl clean = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // The closing slash makes the path usable as a prefix: without it "/work" would also match the
    // events of "/work2/". The path is taken encoded and set in TolerantMode, so that an existing
    // %20 is not encoded a second time.
    if (!clean.path().endsWith(u'/'))
        clean.setPath(clean.path(QUrl::FullyEncoded) + u'/', QUrl::TolerantMode);
    return clean;
}

// A request body: one XML element in DAV: with the namespaces the client uses.
class Body {
public:
    Body() : xml(&bytes)
    {
        xml.writeStartDocument();
        // Declared while no element is open, the namespaces land on the root element, and the
        // elements below it use the short prefixes.
        xml.writeNamespace(davNs, QStringLiteral("d"));
        xml.writeNamespace(calDavNs, QStringLiteral("c"));
        xml.writeNamespace(serverNs, QStringLiteral("cs"));
    }
    QXmlStreamWriter xml;
    QByteArray done()
    {
        xml.writeEndDocument();
        return bytes;
    }

    // <d:prop> with the properties named as {namespace, name}.
    void prop(std::initializer_list<std::pair<const QString*, const char*>> names)
    {
        xml.writeStartElement(davNs, QStringLiteral("prop"));
        for (const auto& [ns, name] : names)
            xml.writeEmptyElement(*ns, QString::fromLatin1(name));
        xml.writeEndElement();
    }

private:
    QByteArray bytes;
};

QByteArray propfindBody(std::initializer_list<std::pair<const QString*, const char*>> names)
{
    Body body;
    body.xml.writeStartElement(davNs, QStringLiteral("propfind"));
    body.prop(names);
    body.xml.writeEndElement();
    return body.done();
}

} // namespace

namespace {

// The kind matters: changesSince gives up on NoConnection, so a cancelled sync does not go on to
// its other ways of asking.
SyncError brokenOff()
{
    return {SyncError::Kind::NoConnection,
            QStringLiteral("The sync was broken off; what was not sent goes with the next one."),
            0};
}

} // namespace

// What the client keeps between calls. Only cancelled is meant to be touched from another thread;
// network and context belong to the thread that made the client, so the client must be made in the
// thread that uses it.
struct CalDavClient::Private {
    Account account;
    // Empty until a calendar is found or set, then in the form collectionAddress gives.
    QUrl calendar;
    QStringList trusted; // "host:port fingerprint"
    QNetworkAccessManager network;
    // Requests sent, by method; a followed redirect counts again, a refused or cancelled request
    // not at all.
    std::map<QByteArray, int> counts;
    qsizetype answerLimit = davAnswerLimit;
    int timeoutMs = 30'000;
    // Set from another thread to break the sync off: the request under way is ended through
    // the event loop it waits in, and no later one is sent.
    std::atomic<bool> cancelled{false};
    QObject context;                  // the client's thread, for the cancel posted to it
    std::function<void()> stopAnswer; // ends the request under way

    // An answer, or why there is none.
    struct Answer {
        SyncError error; // no connection, a certificate, a refused redirect, too large
        // Stays 0 when no HTTP answer came or the client ended the request itself.
        int status = 0;
        QByteArray body;
        QByteArray etag;
        QUrl url;            // where the answer came from, after redirects
        QByteArray location; // where a redirect sends the request
    };

    // Sends the request, following redirects on the same server; checks the address first.
    Answer send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                const Headers& headers);
    Answer sendOnce(const QByteArray& method, const QUrl& url, const QByteArray& body,
                    const Headers& headers);

    // A PROPFIND or REPORT whose answer must be a multistatus: *error set when it is not.
    bool multistatus(const QByteArray& method, const QUrl& url, int depth, const QByteArray& body,
                     DavMultistatus* answer, Answer* raw, SyncError* error);

    SyncError httpError(const QByteArray& method, const QUrl& url, int status) const;
    SyncError changesByEtags(CollectionChanges* changes);
    SyncError syncCollection(const QByteArray& token, CollectionChanges* changes, Answer* raw);
    // A calendar collection that holds events (or does not say what it holds).
    static bool acceptCalendar(const DavProperties& p);

    // How far a discovery goes: to the first calendar (the address itself when it is one), to
    // the calendar home, or to every calendar in the home.
    enum class Reach { FirstCalendar, Home, EveryCalendar };
    struct Discovery {
        std::optional<CalendarInfo> own; // the account's address, when it is a calendar
        QUrl home;
        std::vector<CalendarInfo> calendars; // of events, in the home
    };
    SyncError findCalendars(Reach reach, Discovery* found);

    // Whether the user accepted this certificate for the server at url.
    bool trustedFor(const QUrl& url, const QSslCertificate& certificate) const
    {
        // Host, port and fingerprint are compared as one text, so a certificate accepted for one
        // server or port does not count for another. Extra blanks and lower-case hex digits in the
        // kept entry do no harm.
        const QString entry = serverOf(url) + u' ' + fingerprint(certificate);
        return std::any_of(trusted.cbegin(), trusted.cend(), [&entry](const QString& t) {
            return t.simplified().compare(entry, Qt::CaseInsensitive) == 0;
        });
    }
    // Decoded, since the hrefs of answers are compared with it; it ends in a slash, which the
    // startsWith tests rely on.
    QString calendarPath() const { return calendar.path(QUrl::FullyDecoded); }
    // Every call but discovery works on the calendar found or set before.
    SyncError noCalendarYet() const
    {
        if (!calendar.isEmpty())
            return {};
        return {SyncError::Kind::NoCalendar,
                QStringLiteral("Kelvaro has not found the calendar on the server yet."), 0};
    }
};

// Gives back the first answer that is not a redirect to follow. Its url is the address that
// answered in the end, against which callers resolve the hrefs in the body.
CalDavClient::Private::Answer CalDavClient::Private::send(const QByteArray& method, const QUrl& url,
                                                          const QByteArray& body,
                                                          const Headers& headers)
{
    // Qt would follow a redirect of a PROPFIND as a GET without its body; the client follows
    // them itself, sending the same request again, only on the same server.
    QUrl target = url;
    for (int redirects = 0;; ++redirects) {
        Answer answer = sendOnce(method, target, body, headers);
        const bool redirect = answer.status == 301 || answer.status == 302 ||
                              answer.status == 303 || answer.status == 307 || answer.status == 308;
        // A redirect without a Location goes back with its 3xx status, which the callers report
        // like any other unexpected status.
        if (answer.error || !redirect || answer.location.isEmpty())
            return answer;
        // Location may be relative, so it is resolved against the address just asked, not the
        // first one.
        const QUrl next = target.resolved(QUrl::fromEncoded(answer.location));
        // Every request carries the password. Each step must stay on the server of the step
        // before, so the whole chain stays on the first one.
        if (!sameServer(next, target)) {
            answer.error = {SyncError::Kind::Refused,
                            QStringLiteral("The server sent Kelvaro on to another address (%1), "
                                           "which it does not follow.")
                                .arg(shown(next)),
                            answer.status};
            return answer;
        }
        // Tested after five redirects have been followed: at most six requests go out, and a sixth
        // redirect is the error.
        if (redirects == redirectLimit) {
            answer.error = {SyncError::Kind::Server,
                            QStringLiteral("The server sent Kelvaro on more than %1 times (%2).")
                                .arg(redirectLimit)
                                .arg(shown(url)),
                            answer.status};
            return answer;
        }
        target = next;
    }
}

// One request and its answer, without redirects. The lambdas below refer to variables of this
// call; that holds because the call does not return before the reply has finished, and it deletes
// the reply and clears stopAnswer on the way out.
CalDavClient::Private::Answer CalDavClient::Private::sendOnce(const QByteArray& method,
                                                              const QUrl& url,
                                                              const QByteArray& body,
                                                              const Headers& headers)
{
    Answer answer;
    answer.url = url;
    const QString host = url.host();
    // Tested before anything is built, so that after a cancel the remaining calls of a sync fail
    // at once without using the network.
    if (cancelled) {
        answer.error = brokenOff();
        return answer;
    }
    // Redirected requests pass here too, so the password is not put into a request to an address
    // that addressRefusal turns down.
    if (SyncError refused = addressRefusal(url)) {
        answer.error = refused;
        return answer;
    }

    QNetworkRequest request(url.adjusted(QUrl::RemoveUserInfo));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // The password goes with every request and Qt keeps no copy of it.
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Turns off Qt's own timeout, which would only watch for a stalled transfer; the timer below
    // limits the whole exchange.
    request.setTransferTimeout(0);
    // Named, so that a server's log tells Kelvaro's requests from a browser's.
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Kelvaro"));
    // Sent with the first request instead of after a 401, so a 401 that comes back means that
    // these credentials were refused.
    const QByteArray credentials = (account.user + u':' + account.password).toUtf8().toBase64();
    request.setRawHeader("Authorization", "Basic " + credentials);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    ++counts[method];
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);

    // Takes precedence over Qt's error at the end, since after an abort Qt can only say that the
    // operation was cancelled. The handlers test it so that they do not abort a second time.
    SyncError stopped; // set when the client itself ends the request
    // Counts in units of 1024 * 1024 bytes with three significant digits: a limit of 1572864 bytes
    // shows as 1.5 MB.
    const auto tooLarge = [&] {
        return SyncError{SyncError::Kind::BadAnswer,
                         QStringLiteral("The answer of %1 is larger than %2 MB, more than Kelvaro "
                                        "reads.")
                             .arg(host)
                             .arg(answerLimit / (1024.0 * 1024.0), 0, 'g', 3),
                         0};
    };
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&](const QList<QSslError>& errors) {
        // Ignored only for a certificate the user accepted for this very server; otherwise the
        // request fails, saying which certificate and why.
        QSslCertificate certificate = reply->sslConfiguration().peerCertificate();
        // When the connection does not give the server's certificate, the one named by the first
        // error stands in for it.
        if (certificate.isNull() && !errors.isEmpty())
            certificate = errors.first().certificate();
        if (!certificate.isNull() && trustedFor(url, certificate)) {
            reply->ignoreSslErrors(errors);
            return;
        }
        QStringList reasons;
        for (const QSslError& e : errors)
            reasons << e.errorString();
        // Several certificates of a chain can fail for the same reason; each text is shown once.
        reasons.removeDuplicates();
        stopped = {SyncError::Kind::Certificate,
                   QStringLiteral("The certificate of %1 cannot be trusted (SHA-256 fingerprint "
                                  "%2): %3.")
                       .arg(host, fingerprint(certificate), reasons.join(QStringLiteral("; "))),
                   0};
        // Joined with a blank, server and fingerprint form the entry trustedFor looks for, so a
        // caller can build from them what trustCertificates needs to accept this certificate.
        stopped.fingerprint = fingerprint(certificate);
        stopped.server = serverOf(url);
    });
    // Collects the body as it arrives and ends the request once it passes the limit, so an endless
    // answer cannot fill the memory. stopped is set before abort(), because abort() finishes the
    // reply at once.
    const auto takeData = [&] {
        answer.body += reply->readAll();
        if (answer.body.size() > answerLimit && !stopped) {
            stopped = tooLarge();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, takeData);
    // When the server announces the length, an answer that is too large is refused before its body
    // is read. An unknown length comes as -1 and passes; takeData then does the counting.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64, qint64 total) {
        if (total > answerLimit && !stopped) {
            stopped = tooLarge();
            reply->abort();
        }
    });
    // The time runs from the sending of the request to the end of the answer, so a slow but steady
    // transfer is ended as well.
    QObject::connect(&timeout, &QTimer::timeout, reply, [&] {
        stopped = {SyncError::Kind::NoConnection,
                   QStringLiteral("No answer from %1 within %2 seconds.")
                       .arg(host)
                       .arg(timeoutMs / 1000.0, 0, 'g', 3),
                   0};
        reply->abort();
    });
    // abort() also emits finished, so each way of ending the request leaves the loop.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Called through the event that cancel() posts, so it runs in this thread, inside the loop
    // below.
    stopAnswer = [&] {
        if (!stopped) {
            stopped = brokenOff();
            reply->abort();
        }
    };
    timeout.start(timeoutMs);
    // A cancel that came after the test at the top ends the request here, without waiting for its
    // event to be taken.
    if (cancelled && !stopped) {
        stopped = brokenOff();
        reply->abort();
    }
    // If the reply has already finished, its quit came before the loop ran and had no effect;
    // entering the loop now would miss the end of the request.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timeout.stop();
    // The function refers to variables of this call. Cleared, it leaves a cancel event that is
    // taken later with nothing to call.
    stopAnswer = nullptr;
    // Picks up what arrived after the last readyRead. This can still pass the limit and set
    // stopped, so it has to come before stopped is evaluated below.
    if (!stopped)
        takeData();

    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.etag = reply->rawHeader("ETag");
    answer.location = reply->rawHeader("Location");
    answer.url = reply->url();
    const QNetworkReply::NetworkError networkError = reply->error();
    const QString reason = reply->errorString();
    delete reply; // finished: nothing of Qt's holds it any more
    // Qt also reports an HTTP status such as 404 as a network error. Only an error without a
    // status means no connection; otherwise the status goes to the caller, who decides what it
    // means for the request.
    if (stopped) {
        answer.error = stopped;
        answer.status = 0;
    } else if (answer.status == 0 && networkError != QNetworkReply::NoError) {
        answer.error = {SyncError::Kind::NoConnection,
                        QStringLiteral("No connection to %1: %2.").arg(host, reason), 0};
    }
    return answer;
}

// Turns a status the caller did not expect into an error. The kind steers what happens next:
// NoCalendar and Server let a discovery try another address, while Conflict marks an event whose
// If-Match or If-None-Match condition failed.
SyncError CalDavClient::Private::httpError(const QByteArray& method, const QUrl& url,
                                           int status) const
{
    switch (status) {
    case 401:
    case 403:
        return {SyncError::Kind::Password,
                QStringLiteral("The server refused the user name or password."), status};
    case 404:
    case 410:
        return {SyncError::Kind::NoCalendar,
                QStringLiteral("The calendar no longer exists (%1).")
                    .arg(shown(calendar.isEmpty() ? url : calendar)),
                status};
    case 412:
        return {SyncError::Kind::Conflict,
                QStringLiteral("%1 changed on the server since Kelvaro last read it.")
                    .arg(url.path(QUrl::FullyDecoded)),
                status};
    default:
        return {SyncError::Kind::Server,
                QStringLiteral("The server answered %1 to %2 %3.")
                    .arg(status)
                    .arg(QString::fromLatin1(method), shown(url)),
                status};
    }
}

// Returns true only for a 207 whose body could be read. *raw is filled in either case, and
// findCalendars uses its url even after a failure.
bool CalDavClient::Private::multistatus(const QByteArray& method, const QUrl& url, int depth,
                                        const QByteArray& body, DavMultistatus* answer, Answer* raw,
                                        SyncError* error)
{
    Headers headers{{"Content-Type", "application/xml; charset=utf-8"}};
    // A negative depth leaves the header out, as syncCollection does for its REPORT.
    if (depth >= 0)
        headers.emplace_back("Depth", QByteArray::number(depth));
    *raw = send(method, url, body, headers);
    if (raw->error) {
        *error = raw->error;
        return false;
    }
    if (raw->status != 207) {
        *error = httpError(method, url, raw->status);
        return false;
    }
    QString problem;
    // Passes on the address that answered after redirects, which is the base for relative hrefs in
    // the body.
    if (!readMultistatus(raw->body, raw->url, answer, &problem, answerLimit)) {
        *error = {SyncError::Kind::BadAnswer,
                  QStringLiteral("The answer of %1 to %2 cannot be read: %3.")
                      .arg(url.host(), QString::fromLatin1(method), problem),
                  raw->status};
        return false;
    }
    return true;
}

bool CalDavClient::Private::acceptCalendar(const DavProperties& p)
{
    return p.calendar && (!p.componentsGiven || p.holdsEvents);
}

CalDavClient::CalDavClient(Account account) : d(std::make_unique<Private>())
{
    d->account = std::move(account);
}

CalDavClient::~CalDavClient() = default;

QUrl CalDavClient::calendarUrl() const
{
    return d->calendar;
}

void CalDavClient::setCalendarUrl(const QUrl& url)
{
    d->calendar = collectionAddress(url);
}

namespace {

// A calendar found in an answer, named as a person knows it.
CalendarInfo calendarInfo(const QUrl& url, const DavProperties& p)
{
    const QUrl address = collectionAddress(url);
    QString name = p.displayName.trimmed();
    // A calendar without a display name is called after the last part of its path: "/home/work/"
    // loses its closing slash and gives "work".
    if (name.isEmpty())
        name = address.path(QUrl::FullyDecoded).chopped(1).section(u'/', -1);
    return {address, name};
}

} // namespace

// Goes from the address to the user's principal, from there to the calendar home and then to the
// calendars in it, one PROPFIND a step, and stops as soon as reach is met. Success with
// FirstCalendar or EveryCalendar means that own is set or calendars is not empty; discover and
// listCalendars rely on this when they call front().
SyncError CalDavClient::Private::findCalendars(Reach reach, Discovery* found)
{
    const QUrl start = account.server.adjusted(QUrl::RemoveUserInfo);
    // Asks for everything the first step can use at once, so an address that is itself a calendar
    // takes discover() a single request.
    const QByteArray first = propfindBody({{&davNs, "resourcetype"},
                                           {&calDavNs, "supported-calendar-component-set"},
                                           {&davNs, "current-user-principal"},
                                           {&davNs, "displayname"}});
    DavMultistatus answer;
    Answer raw;
    SyncError error;
    QString principal;
    const auto principalOf = [&](const DavMultistatus& a) {
        for (const DavResponse& r : a.responses) {
            if (r.found && !r.found->principal.isEmpty())
                return r.found->principal;
        }
        return QString();
    };
    if (multistatus("PROPFIND", start, 0, first, &answer, &raw, &error)) {
        for (const DavResponse& r : answer.responses) {
            // Any calendar at the address itself is taken, even one that does not say it holds
            // events: acceptCalendar applies only to calendars found in the home.
            if (r.found && r.found->calendar) {
                found->own = calendarInfo(addressOf(raw.url, r.href), *r.found);
                break;
            }
        }
        if (found->own && reach == Reach::FirstCalendar)
            return {};
        principal = principalOf(answer);
    } else if (error.kind != SyncError::Kind::NoCalendar && error.kind != SyncError::Kind::Server &&
               error.kind != SyncError::Kind::BadAnswer) {
        // A refused password or a missing connection would fail again at the next address. A 404,
        // another server error or an unreadable page would not: the well-known address may still
        // lead on.
        return error;
    }

    // Past the address itself: a calendar there is enough for a list when no home is found.
    const auto none = [&start, found, reach] {
        if (found->own && reach == Reach::EveryCalendar) {
            found->calendars = {*found->own};
            return SyncError{};
        }
        return SyncError{
            SyncError::Kind::NoCalendar,
            reach == Reach::Home
                ? QStringLiteral("Kelvaro found no place for a new calendar at %1.")
                      .arg(shown(start))
                : QStringLiteral("Kelvaro found no calendar of events at %1.").arg(shown(start)),
            0};
    };
    // When the typed address is a calendar and a list was asked for, a failure further on does not
    // spoil it: the list then holds that one calendar.
    const auto failed = [&none, found, reach](const SyncError& e) {
        return found->own && reach == Reach::EveryCalendar ? none() : e;
    };
    // A relative principal href belongs to the address that answered, which after a redirect is
    // not the one typed.
    QUrl base = raw.url.isEmpty() ? start : raw.url;
    if (principal.isEmpty()) {
        // The standard starting place on a host. Servers commonly answer it with a redirect to
        // their real CalDAV address, which send follows on the same server.
        const QUrl wellKnown = addressOf(start, QStringLiteral("/.well-known/caldav"));
        const QByteArray ask = propfindBody({{&davNs, "current-user-principal"}});
        if (!multistatus("PROPFIND", wellKnown, 0, ask, &answer, &raw, &error)) {
            // A server without the well-known address leaves principal empty, and the search ends
            // in none() below.
            if (error.kind != SyncError::Kind::NoCalendar && error.kind != SyncError::Kind::Server)
                return failed(error);
        } else {
            principal = principalOf(answer);
            base = raw.url;
        }
    }
    if (principal.isEmpty())
        return none();

    const QByteArray askHome = propfindBody({{&calDavNs, "calendar-home-set"}});
    if (!multistatus("PROPFIND", addressOf(base, principal), 0, askHome, &answer, &raw, &error))
        return error.kind == SyncError::Kind::NoCalendar ? none() : failed(error);
    QString home;
    for (const DavResponse& r : answer.responses) {
        if (r.found && !r.found->calendarHome.isEmpty()) {
            home = r.found->calendarHome;
            break;
        }
    }
    if (home.isEmpty())
        return none();
    // Gets its closing slash here, so that makeCalendar can append a name to the path.
    found->home = collectionAddress(addressOf(raw.url, home));
    if (reach == Reach::Home)
        return {};

    const QByteArray askCalendars = propfindBody({{&davNs, "resourcetype"},
                                                  {&calDavNs, "supported-calendar-component-set"},
                                                  {&davNs, "displayname"}});
    // Depth 1 returns the home and what lies directly in it; the home itself drops out below
    // unless it is a calendar too.
    if (!multistatus("PROPFIND", found->home, 1, askCalendars, &answer, &raw, &error))
        return error.kind == SyncError::Kind::NoCalendar ? none() : failed(error);
    for (const DavResponse& r : answer.responses) {
        if (r.found && acceptCalendar(*r.found)) {
            found->calendars.push_back(calendarInfo(addressOf(raw.url, r.href), *r.found));
            if (reach == Reach::FirstCalendar)
                return {};
        }
    }
    if (found->own) {
        // The address typed is a calendar the home does not list as one of events: it stays
        // the user's choice, shown first.
        const QUrl own = found->own->url;
        if (std::none_of(found->calendars.cbegin(), found->calendars.cend(),
                         [&own](const CalendarInfo& c) { return c.url == own; }))
            found->calendars.insert(found->calendars.begin(), *found->own);
    }
    return found->calendars.empty() ? none() : SyncError{};
}

SyncError CalDavClient::discover()
{
    Private::Discovery found;
    if (SyncError error = d->findCalendars(Private::Reach::FirstCalendar, &found))
        return error;
    // A calendar at the account's own address goes before any found in the home. Without one,
    // calendars has an entry, or findCalendars would have failed.
    setCalendarUrl(found.own ? found.own->url : found.calendars.front().url);
    return {};
}

// Also makes one of the calendars the current one, so later calls have an address to work on. On
// failure *calendars is left as it was.
SyncError CalDavClient::listCalendars(std::vector<CalendarInfo>* calendars)
{
    Private::Discovery found;
    if (SyncError error = d->findCalendars(Private::Reach::EveryCalendar, &found))
        return error;
    // The one discover() would choose.
    setCalendarUrl(found.own ? found.own->url : found.calendars.front().url);
    *calendars = std::move(found.calendars);
    return {};
}

SyncError CalDavClient::makeCalendar(const QString& name, QUrl* url)
{
    Private::Discovery found;
    if (SyncError error = d->findCalendars(Private::Reach::Home, &found))
        return error;
    // A fresh UUID as the last part of the path avoids a clash with existing calendars and needs
    // no encoding; the name the user gave travels as displayname.
    const QUrl made =
        addressOf(found.home, found.home.path(QUrl::FullyDecoded) +
                                  QUuid::createUuid().toString(QUuid::WithoutBraces) + u'/');
    Body body;
    body.xml.writeStartElement(calDavNs, QStringLiteral("mkcalendar"));
    body.xml.writeStartElement(davNs, QStringLiteral("set"));
    body.xml.writeStartElement(davNs, QStringLiteral("prop"));
    body.xml.writeTextElement(davNs, QStringLiteral("displayname"), name);
    // Asks for a calendar of events, the sort acceptCalendar looks for when a later discovery
    // lists the home.
    body.xml.writeStartElement(calDavNs, QStringLiteral("supported-calendar-component-set"));
    body.xml.writeEmptyElement(calDavNs, QStringLiteral("comp"));
    body.xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
    body.xml.writeEndElement();
    body.xml.writeEndElement();
    body.xml.writeEndElement();
    body.xml.writeEndElement();
    const Private::Answer answer = d->send("MKCALENDAR", made, body.done(),
                                           {{"Content-Type", "application/xml; charset=utf-8"}});
    if (answer.error)
        return answer.error;
    // Only 401 is put down to the password. A 403 can also mean that this user may not make
    // calendars, so it gets the message below with its status.
    if (answer.status == 401)
        return d->httpError("MKCALENDAR", made, answer.status);
    if (answer.status != 201) {
        return {SyncError::Kind::Server,
                QStringLiteral("The server did not make the calendar \"%1\" (it answered %2).")
                    .arg(name)
                    .arg(answer.status),
                answer.status};
    }
    // From here on the client works on the new calendar. *url receives the address as cleaned by
    // collectionAddress, not the one sent.
    setCalendarUrl(made);
    *url = d->calendar;
    return {};
}

void CalDavClient::trustCertificates(const QStringList& trusted)
{
    d->trusted = trusted;
}

// Asks for the changes since token; an empty token asks for everything. Only hrefs and ETags come
// back, and the contents are read later with fetch. *changes is written only on success.
SyncError CalDavClient::Private::syncCollection(const QByteArray& token, CollectionChanges* changes,
                                                Answer* raw)
{
    Body body;
    body.xml.writeStartElement(davNs, QStringLiteral("sync-collection"));
    body.xml.writeTextElement(davNs, QStringLiteral("sync-token"), QString::fromUtf8(token));
    body.xml.writeTextElement(davNs, QStringLiteral("sync-level"), QStringLiteral("1"));
    body.prop({{&davNs, "getetag"}});
    body.xml.writeEndElement();
    DavMultistatus answer;
    SyncError error;
    if (!multistatus("REPORT", calendar, -1, body.done(), &answer, raw, &error))
        return error;

    CollectionChanges read;
    // Tells the caller how to read the result: in a complete list an event that is absent is gone,
    // while in a partial one it is merely unchanged.
    read.complete = token.isEmpty();
    read.token = answer.syncToken;
    const QString own = calendarPath();
    for (const DavResponse& r : answer.responses) {
        // Skips the calendar itself, which servers may list among its events, and anything outside
        // it.
        if (r.href == own || !r.href.startsWith(own))
            continue;
        if (r.gone()) {
            read.removed.push_back(r.href);
        } else if (r.found && !r.found->collection && !r.href.endsWith(u'/')) {
            read.changed.push_back({r.href, r.found->etag, {}});
        }
    }
    // A complete list shows removals by absence, so entries reported as gone add nothing.
    if (read.complete)
        read.removed.clear();
    *changes = std::move(read);
    return {};
}

// The way without sync-collection: lists each event with its ETag. The result is therefore always
// complete, and the caller has to find the changes by comparing ETags.
SyncError CalDavClient::Private::changesByEtags(CollectionChanges* changes)
{
    const QByteArray body =
        propfindBody({{&davNs, "resourcetype"}, {&davNs, "getetag"}, {&serverNs, "getctag"}});
    DavMultistatus answer;
    Answer raw;
    SyncError error;
    if (!multistatus("PROPFIND", calendar, 1, body, &answer, &raw, &error))
        return error;
    CollectionChanges read;
    read.complete = true;
    const QString own = calendarPath();
    for (const DavResponse& r : answer.responses) {
        if (!r.found)
            continue;
        // The calendar's own entry supplies the ctag, kept in place of a sync token; it stays
        // empty when the server gives none.
        if (r.href == own)
            read.token = r.found->ctag;
        else if (r.href.startsWith(own) && !r.found->collection && !r.href.endsWith(u'/'))
            read.changed.push_back({r.href, r.found->etag, {}});
    }
    *changes = std::move(read);
    return {};
}

// Tries up to three ways, the cheapest first: the changes since token, then a full
// sync-collection, then a plain listing of ETags. A caller must look at complete, since even a
// call with a token can end in a full list.
SyncError CalDavClient::changesSince(const QByteArray& token, CollectionChanges* changes)
{
    if (SyncError error = d->noCalendarYet())
        return error;
    Private::Answer raw;
    SyncError error = d->syncCollection(token, changes, &raw);
    // Tests for status 401 and not for the Password kind, because httpError gives that kind to 403
    // as well, and 403 is also how servers turn down an outdated sync token. That case must go on
    // to the next way.
    const auto unusable = [](const SyncError& e) {
        // Failures that another way of asking cannot mend.
        return e.kind == SyncError::Kind::NoConnection || e.kind == SyncError::Kind::Certificate ||
               e.kind == SyncError::Kind::Refused || e.kind == SyncError::Kind::NoCalendar ||
               e.httpStatus == 401;
    };
    if (!error || unusable(error))
        return error;
    if (!token.isEmpty()) {
        // A token the server no longer knows (it says valid-sync-token, or just fails on it):
        // start over from nothing.
        error = d->syncCollection({}, changes, &raw);
        if (!error || unusable(error))
            return error;
    }
    // The server answered the report but the answer could not be read or was too large. That is no
    // sign of a missing report, so the ETag listing is not tried.
    if (error.kind == SyncError::Kind::BadAnswer)
        return error;
    // No sync-collection on this server: list every ETag.
    return d->changesByEtags(changes);
}

// Reads the events in batches; *items is replaced only after the last one succeeded, so a failure
// midway leaves it untouched. An empty hrefs sends nothing and empties *items.
SyncError CalDavClient::fetch(const std::vector<QString>& hrefs, std::vector<RemoteItem>* items)
{
    if (SyncError error = d->noCalendarYet())
        return error;
    std::vector<RemoteItem> read;
    const QString own = d->calendarPath();
    for (size_t start = 0; start < hrefs.size(); start += multigetBatch) {
        const size_t end = std::min(hrefs.size(), start + multigetBatch);
        Body body;
        body.xml.writeStartElement(calDavNs, QStringLiteral("calendar-multiget"));
        body.prop({{&davNs, "getetag"}, {&calDavNs, "calendar-data"}});
        for (size_t i = start; i < end; ++i) {
            // Hrefs are kept decoded, so they are encoded again for the request: a blank goes out
            // as %20.
            body.xml.writeTextElement(davNs, QStringLiteral("href"),
                                      addressOf(d->calendar, hrefs[i]).path(QUrl::FullyEncoded));
        }
        body.xml.writeEndElement();
        DavMultistatus answer;
        Private::Answer raw;
        SyncError error;
        if (!d->multistatus("REPORT", d->calendar, 1, body.done(), &answer, &raw, &error))
            return error;
        for (const DavResponse& r : answer.responses) {
            // An event deleted in the meantime is left out without an error, so *items can be
            // shorter than hrefs and has to be matched by href, not by position.
            if (r.found && !r.gone() && r.href.startsWith(own) && r.href != own)
                read.push_back({r.href, r.found->etag, r.found->calendarData});
        }
    }
    *items = std::move(read);
    return {};
}

SyncError CalDavClient::put(const QString& href, const QByteArray& data, const QByteArray& etag,
                            QByteArray* newEtag)
{
    if (SyncError error = d->noCalendarYet())
        return error;
    const QUrl url = addressOf(d->calendar, href);
    Headers headers{{"Content-Type", "text/calendar; charset=utf-8"}};
    // An empty etag means a new event: the server must refuse it if something already has that
    // address. Otherwise it must refuse when the event is no longer the one last read. Both
    // refusals come as 412, which httpError turns into Conflict, so no change made elsewhere is
    // overwritten.
    if (etag.isEmpty())
        headers.emplace_back("If-None-Match", "*");
    else
        headers.emplace_back("If-Match", etag);
    const Private::Answer answer = d->send("PUT", url, data, headers);
    if (answer.error)
        return answer.error;
    if (answer.status < 200 || answer.status > 299)
        return d->httpError("PUT", url, answer.status);
    // The caller may pass null. The value is empty when the server sends no ETag with its answer,
    // so the new state is then unknown until the next listing.
    if (newEtag)
        *newEtag = answer.etag;
    return {};
}

// With an etag the event is deleted only if it is unchanged since it was read; without one it is
// deleted whatever its state.
SyncError CalDavClient::remove(const QString& href, const QByteArray& etag)
{
    if (SyncError error = d->noCalendarYet())
        return error;
    const QUrl url = addressOf(d->calendar, href);
    Headers headers;
    if (!etag.isEmpty())
        headers.emplace_back("If-Match", etag);
    const Private::Answer answer = d->send("DELETE", url, {}, headers);
    if (answer.error)
        return answer.error;
    // An event that is already gone counts as deleted, so repeating a removal whose answer was
    // lost succeeds.
    if ((answer.status >= 200 && answer.status <= 299) || answer.status == 404 ||
        answer.status == 410)
        return {};
    return d->httpError("DELETE", url, answer.status);
}

QString CalDavClient::hrefForUid(const QString& uid) const
{
    QString name;
    name.reserve(uid.size());
    // Works on UTF-16 units: "ab/c d" becomes "ab_c_d", and a character outside the basic plane
    // becomes two underscores. Replacing the slash keeps the event directly inside the calendar.
    for (const QChar c : uid) {
        const bool safe = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                          (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-' ||
                          c == u'@';
        name += safe ? c : u'_';
    }
    // An empty uid gives "_.ics" and ".." gives ".._.ics".
    if (name.isEmpty() || name == u"." || name == u"..")
        name += u'_';
    return d->calendarPath() + name + QStringLiteral(".ics");
}

const std::map<QByteArray, int>& CalDavClient::requestCounts() const
{
    return d->counts;
}

void CalDavClient::setAnswerLimit(qsizetype bytes)
{
    d->answerLimit = bytes;
}

void CalDavClient::setTimeout(int milliseconds)
{
    // Counts for each request on its own: a call that follows redirects or reads several batches
    // can take several times as long.
    d->timeoutMs = milliseconds;
}

void CalDavClient::cancel()
{
    // The flag is set before the event is posted: the event ends the request under way, and the
    // flag keeps the next one from starting. The flag is not cleared again. The caller must keep
    // the client alive during this call; an event still waiting when the client is destroyed is
    // dropped along with context.
    d->cancelled = true;
    // The client's thread waits for an answer in an event loop of its own, which takes this.
    QMetaObject::invokeMethod(
        &d->context,
        [this] {
            if (d->stopAnswer)
                d->stopAnswer();
        },
        Qt::QueuedConnection);
}

} // namespace kelvaro::sync
