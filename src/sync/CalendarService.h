#pragma once

#include "ical/CalendarExport.h"
#include "ical/CalendarImport.h"
#include "sync/SyncTypes.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace kelvaro {

class DateLocale;
struct StoreContext;

// One conversation with a calendar server, for one account. Every call waits for the server's
// answers, so a connection is used in a thread of its own (or a command-line program); only
// cancel() may come from another thread.
class CalendarConnection {
public:
    virtual ~CalendarConnection() = default;

    // Certificates the user accepted although they do not verify, each "host:port fingerprint".
    virtual void trustCertificates(const QStringList& trusted) = 0;
    // One two-way sync of the message file ctx holds, read whole.
    virtual sync::SyncOutcome syncMessages(StoreContext& ctx) = 0;
    // Every calendar of events the account holds; calendarUrl() is then the one a sync chooses.
    virtual sync::SyncError listCalendars(std::vector<sync::CalendarInfo>* calendars) = 0;
    // Makes a calendar of events named name; *url is its address.
    virtual sync::SyncError makeCalendar(const QString& name, QUrl* url) = 0;
    virtual QUrl calendarUrl() const = 0;
    // Breaks the conversation off, from any thread: the request under way and every later one
    // fail with NoConnection.
    virtual void cancel() = 0;
};

// What the program does with calendars: talk to calendar servers, write and read iCalendar
// files, and follow the network for the sync. The network and libical live in a module of their
// own (CalendarModule), so that a start-up that does none of this maps neither.
class CalendarService {
public:
    virtual ~CalendarService() = default;

    virtual std::unique_ptr<CalendarConnection> connect(const sync::Account& account) = 0;
    // Records 1 to MessageCount as an iCalendar file.
    virtual CalendarExport exportCalendar(const SharedState& state, const DateLocale& locale,
                                          const QDateTime& now) = 0;
    // An iCalendar file's events as message records.
    virtual CalendarReading readCalendar(const QByteArray& bytes,
                                         const ImportDefaults& defaults) = 0;
    // Calls online, in context's thread, each time the network comes back; false when the
    // system cannot tell.
    virtual bool followNetwork(QObject* context, std::function<void()> online) = 0;
};

} // namespace kelvaro
