/*
 * Turns the body of a multistatus answer into a DavMultistatus in one forward pass over the XML.
 * readMultistatus opens the root, and the functions above it take one element each, from response
 * through propstat down to single properties, all moving the same Reader. Each must read its
 * element to the end tag, or its caller's nextChild() would go on inside it. Problems are not
 * returned but noted in the Reader; the loops then run out by themselves and readMultistatus drops
 * what was collected.
 */
#include "sync/DavAnswers.h"

#include "sync/DavHref.h"

#include <QXmlStreamReader>

namespace kelvaro::sync {

namespace {

// Elements are matched by namespace and local name, so the prefix a server picks makes no
// difference.
const QString davNs = QStringLiteral("DAV:");
const QString calDavNs = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString serverNs = QStringLiteral("http://calendarserver.org/ns/");

// QXmlStreamReader with the answer's limits: it refuses a document type (and with it any entity
// of the server's own), counts the nesting, and remembers the first problem, after which every
// read ends.
class Reader {
public:
    Reader(const QByteArray& body, const QUrl& base) : xml(body), base(base) {}

    // Moves to the next child of the element just started; false at the element's end or after a
    // problem.
    bool nextChild()
    {
        // The child found last must have been read to its end tag, by skip(), text() or a loop of
        // nextChild(); otherwise its own children are returned here as if they were its siblings.
        for (;;) {
            switch (step()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
    }

    // Passes over the rest of the element just started.
    void skip()
    {
        // Each level of nesting is one more recursive call, so the limit in step() also bounds the
        // stack used here.
        while (nextChild())
            skip();
    }

    // The text of the element just started; the text of any child element is not part of it.
    QString text()
    {
        QString collected;
        for (;;) {
            switch (step()) {
            case QXmlStreamReader::Characters:
                // Text can arrive in several pieces, for instance on both sides of a comment or a
                // skipped child, so it is gathered up to the end tag.
                collected += xml.text();
                break;
            case QXmlStreamReader::StartElement:
                skip();
                break;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                return collected;
            default:
                break;
            }
        }
    }

    bool is(const QString& ns, QStringView name) const
    {
        return xml.namespaceUri() == ns && xml.name() == name;
    }

    // The href element just started, as a decoded path.
    QString href()
    {
        QString path;
        QString why;
        const QString given = text();
        // After a failed read the text may be cut short, so it is not resolved and the path stays
        // empty.
        if (!failed() && !resolveHref(given, base, &path, &why))
            fail(why);
        return path;
    }

    void fail(const QString& why)
    {
        // The first problem is the cause and later ones mere consequences: an answer cut off
        // inside a propstat must not be reported as a propstat without status.
        if (problem.isEmpty())
            problem = why;
    }
    bool failed() const { return !problem.isEmpty(); }

    // Reads what follows the root element: nothing but white space, comments and the like.
    void finish()
    {
        // Reading on to the end of the document makes the parser check what follows the root as
        // well.
        while (!failed() && step() != QXmlStreamReader::EndDocument) {
            if (xml.tokenType() == QXmlStreamReader::StartElement)
                fail(QStringLiteral("a second root element"));
        }
    }

    QXmlStreamReader xml;
    QString problem;

private:
    QXmlStreamReader::TokenType step()
    {
        if (failed())
            return QXmlStreamReader::Invalid;
        const QXmlStreamReader::TokenType token = xml.readNext();
        switch (token) {
        case QXmlStreamReader::StartElement:
            // The root counts as 1, so with a limit of 64 the 64th open element passes and the
            // 65th fails.
            if (++depth > davNestingLimit)
                fail(QStringLiteral("elements nested more than %1 deep").arg(davNestingLimit));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            fail(QStringLiteral("a document type declaration"));
            break;
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("an entity reference"));
            break;
        case QXmlStreamReader::Invalid:
            // The parser was given the whole body at once, so running out of data means a
            // truncated answer, not one with more to come.
            fail(xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                     ? QStringLiteral("it ends early")
                     : QStringLiteral("malformed XML at line %1: %2")
                           .arg(xml.lineNumber())
                           .arg(xml.errorString()));
            break;
        default:
            break;
        }
        // A token the parser accepts, such as a document type, may just have been refused above;
        // handing out Invalid in its place is what ends the loops in nextChild() and text().
        return failed() ? QXmlStreamReader::Invalid : token;
    }

    QUrl base;
    int depth = 0;
};

// "HTTP/1.1 404 Not Found" -> 404; 0 when unreadable.
int statusCode(const QString& line)
{
    const QStringList parts = line.simplified().split(u' ');
    if (parts.size() < 2 || !parts[0].startsWith(u"HTTP/"))
        return 0;
    bool ok = false;
    const int code = parts[1].toInt(&ok);
    // Real codes lie from 100 to 599, which leaves 0 free to mean that there is none.
    return ok && code >= 100 && code <= 599 ? code : 0;
}

int readStatus(Reader& r)
{
    const QString line = r.text();
    const int code = statusCode(line);
    if (code == 0)
        r.fail(QStringLiteral("an unreadable status (%1)").arg(line.simplified().left(100)));
    return code;
}

void readResourceType(Reader& r, DavProperties* p)
{
    while (r.nextChild()) {
        if (r.is(davNs, u"collection"))
            p->collection = true;
        else if (r.is(calDavNs, u"calendar"))
            p->calendar = true;
        r.skip();
    }
}

void readComponents(Reader& r, DavProperties* p)
{
    // Set even when the list turns out empty, so that a calendar without VEVENT can be told from a
    // server that did not send the property.
    p->componentsGiven = true;
    while (r.nextChild()) {
        // The attributes belong to the current start tag, so they are read before skip() moves on.
        if (r.is(calDavNs, u"comp") && r.xml.attributes()
                                               .value(QLatin1StringView("name"))
                                               .compare(u"VEVENT", Qt::CaseInsensitive) == 0)
            p->holdsEvents = true;
        r.skip();
    }
}

// The first href inside the element just started.
QString readFirstHref(Reader& r)
{
    QString path;
    while (r.nextChild()) {
        // Later hrefs are skipped unresolved, so one on another server does not fail the answer. A
        // resolved path is never empty, so an empty one means none was read yet.
        if (r.is(davNs, u"href") && path.isEmpty())
            path = r.href();
        else
            r.skip();
    }
    return path;
}

void readProp(Reader& r, DavProperties* p)
{
    while (r.nextChild()) {
        if (r.is(davNs, u"getetag"))
            p->etag = r.text().trimmed().toUtf8();
        else if (r.is(calDavNs, u"calendar-data"))
            p->calendarData = r.text().toUtf8();
        else if (r.is(davNs, u"resourcetype"))
            readResourceType(r, p);
        else if (r.is(calDavNs, u"supported-calendar-component-set"))
            readComponents(r, p);
        else if (r.is(davNs, u"displayname"))
            p->displayName = r.text();
        else if (r.is(davNs, u"current-user-principal"))
            p->principal = readFirstHref(r);
        else if (r.is(calDavNs, u"calendar-home-set"))
            p->calendarHome = readFirstHref(r);
        else if (r.is(serverNs, u"getctag"))
            p->ctag = r.text().trimmed().toUtf8();
        else if (r.is(davNs, u"sync-token"))
            p->syncToken = r.text().trimmed().toUtf8();
        else
            r.skip();
    }
}

DavPropstat readPropstat(Reader& r)
{
    DavPropstat propstat;
    bool hasStatus = false;
    while (r.nextChild()) {
        if (r.is(davNs, u"prop")) {
            readProp(r, &propstat.properties);
        } else if (r.is(davNs, u"status")) {
            propstat.status = readStatus(r);
            hasStatus = true;
        } else {
            r.skip();
        }
    }
    // The status may stand before or after the prop, so its absence is known only once the loop
    // has ended.
    if (!hasStatus)
        r.fail(QStringLiteral("a propstat without status"));
    return propstat;
}

template <typename T> void takeIfEmpty(T& into, const T& from)
{
    if (into.isEmpty())
        into = from;
}

void merge(DavProperties& into, const DavProperties& from)
{
    // The first non-empty value wins and the flags add up, so a later propstat fills gaps but
    // overwrites nothing.
    takeIfEmpty(into.etag, from.etag);
    takeIfEmpty(into.calendarData, from.calendarData);
    into.collection = into.collection || from.collection;
    into.calendar = into.calendar || from.calendar;
    into.componentsGiven = into.componentsGiven || from.componentsGiven;
    into.holdsEvents = into.holdsEvents || from.holdsEvents;
    takeIfEmpty(into.displayName, from.displayName);
    takeIfEmpty(into.principal, from.principal);
    takeIfEmpty(into.calendarHome, from.calendarHome);
    takeIfEmpty(into.ctag, from.ctag);
    takeIfEmpty(into.syncToken, from.syncToken);
}

// One response element; it names one resource or, with a status and no properties, several.
void readResponse(Reader& r, std::vector<DavResponse>* into)
{
    QStringList hrefs;
    DavResponse response;
    while (r.nextChild()) {
        if (r.is(davNs, u"href"))
            hrefs << r.href();
        else if (r.is(davNs, u"status"))
            response.status = readStatus(r);
        else if (r.is(davNs, u"propstat"))
            response.propstats.push_back(readPropstat(r));
        else
            r.skip();
    }
    if (r.failed())
        return;
    if (hrefs.isEmpty()) {
        r.fail(QStringLiteral("a response without href"));
        return;
    }
    // readStatus() fails on an unreadable status, so 0 here means that no status element came.
    if (response.status == 0 && response.propstats.empty()) {
        r.fail(QStringLiteral("a response with neither status nor properties"));
        return;
    }
    // With getetag under 200 and displayname under 404, found holds just the etag. Without a 2xx
    // propstat it stays unset, which is not the same as set with empty properties.
    for (const DavPropstat& propstat : response.propstats) {
        if (propstat.status < 200 || propstat.status > 299)
            continue;
        if (!response.found)
            response.found = propstat.properties;
        else
            merge(*response.found, propstat.properties);
    }
    // Two hrefs sharing one 404 status become two entries, alike but for their href.
    for (const QString& href : std::as_const(hrefs)) {
        response.href = href;
        into->push_back(response);
    }
}

} // namespace

bool readMultistatus(const QByteArray& body, const QUrl& requestUrl, DavMultistatus* answer,
                     QString* problem, qsizetype limit)
{
    if (body.size() > limit) {
        *problem = QStringLiteral("it is larger than %1 bytes").arg(limit);
        return false;
    }
    Reader r(body, requestUrl);
    // Filled on the side and moved out only on success, so a failure at the last element still
    // leaves *answer untouched.
    DavMultistatus read;
    if (!r.nextChild()) {
        r.fail(QStringLiteral("no root element"));
    } else if (!r.is(davNs, u"multistatus")) {
        r.fail(QStringLiteral("the root element is %1, not multistatus")
                   .arg(r.xml.qualifiedName().left(100)));
    } else {
        while (r.nextChild()) {
            if (r.is(davNs, u"response"))
                readResponse(r, &read.responses);
            else if (r.is(davNs, u"sync-token"))
                read.syncToken = r.text().trimmed().toUtf8();
            else
                r.skip();
        }
        r.finish();
    }
    if (r.failed()) {
        *problem = r.problem;
        return false;
    }
    *answer = std::move(read);
    return true;
}

} // namespace kelvaro::sync
