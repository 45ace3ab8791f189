// Damaged and hostile answers of a calendar server: the reader either takes the whole answer or
// refuses it with a reason and leaves what the caller had; what it takes names resources by
// decoded paths on the server asked, and the same bytes read the same way again.
#include "sync/DavAnswers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kelvaro::sync;

namespace {

// Aborts on a broken promise so that libFuzzer keeps the input; the detail is cut to 2000
// characters.
void require(bool holds, const char* promise, const QString& detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n%s\n", promise, qPrintable(detail.left(2000)));
    std::abort();
}

// Compares propstats by number only, and what was found by etag, calendar data and principal.
bool sameAnswer(const DavMultistatus& a, const DavMultistatus& b)
{
    // Equal sizes are settled first, so the index of the loop below is valid in both lists.
    if (a.syncToken != b.syncToken || a.responses.size() != b.responses.size())
        return false;
    for (size_t i = 0; i < a.responses.size(); ++i) {
        const DavResponse& x = a.responses[i];
        const DavResponse& y = b.responses[i];
        if (x.href != y.href || x.status != y.status || x.propstats.size() != y.propstats.size() ||
            x.found.has_value() != y.found.has_value())
            return false;
        // The check above made sure that both have a value or neither has, so testing x is enough
        // before y is read.
        if (x.found &&
            (x.found->etag != y.found->etag || x.found->calendarData != y.found->calendarData ||
             x.found->principal != y.found->principal))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QUrl base(QStringLiteral("https://cal.example.org/u/work/"));
    // Wraps the fuzzer's bytes without copying them, so body must not be used after this call
    // returns.
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DavMultistatus answer;
    // A mark that a refusal must leave alone. The second reading starts with an empty token
    // instead, so an accepted answer that left the mark in place would fail the comparison below.
    answer.syncToken = "before";
    QString problem;
    if (!readMultistatus(body, base, &answer, &problem)) {
        require(!problem.isEmpty(), "a refused answer says why");
        require(answer.syncToken == "before" && answer.responses.empty(),
                "a refused answer leaves what the caller had");
        return 0;
    }
    require(problem.isEmpty(), "a read answer sets no problem", problem);
    for (const DavResponse& r : answer.responses) {
        require(r.href.startsWith(u'/'), "an href is a path", r.href);
        // A status of 0 is accepted only when at least one propstat comes with it.
        require(r.status != 0 || !r.propstats.empty(), "a response has a status or properties",
                r.href);
        bool anyFound = false;
        for (const DavPropstat& p : r.propstats) {
            require(p.status >= 100 && p.status <= 599, "a propstat's status is an HTTP status");
            // One 2xx is enough: statuses 404 and 200 require found to be set, 404 alone requires
            // it to be empty.
            anyFound = anyFound || (p.status >= 200 && p.status <= 299);
            require(p.properties.principal.isEmpty() || p.properties.principal.startsWith(u'/'),
                    "a principal is a path", p.properties.principal);
            require(p.properties.calendarHome.isEmpty() ||
                        p.properties.calendarHome.startsWith(u'/'),
                    "a calendar home is a path", p.properties.calendarHome);
        }
        require(anyFound == r.found.has_value(), "found means a 2xx propstat", r.href);
    }

    // Read into a new object, so nothing from the first reading can hide a difference.
    DavMultistatus again;
    QString problemAgain;
    require(readMultistatus(body, base, &again, &problemAgain), "an answer reads again",
            problemAgain);
    require(sameAnswer(answer, again), "an answer reads the same again");
    // The last argument is the size limit: a body of 10 bytes must be refused at 9. An empty body
    // is left out, as its limit would be -1.
    if (size > 0) {
        DavMultistatus cut;
        require(!readMultistatus(body, base, &cut, &problemAgain, body.size() - 1),
                "an answer over the limit is refused");
    }
    return 0;
}
