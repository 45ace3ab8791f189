#pragma once

#include "sync/SyncTypes.h"

#include <QObject>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <vector>

namespace kelvaro {

class CalendarService;

// What the sync dialog asks of the calendar server.
struct CalendarRequest {
    enum class What { List, Make };
    What what = What::List;
    sync::Account account;
    QStringList trusted; // certificates accepted, "host:port fingerprint"
    QString name;        // of the calendar to make
};

struct CalendarAnswer {
    CalendarRequest request; // without the password
    sync::SyncError error;
    std::vector<sync::CalendarInfo> calendars; // List: every calendar of events
    QUrl chosen;                    // List: the one discovery chooses; Make: the calendar made
    bool addressIsCalendar = false; // List: the address typed is a calendar itself
};

// Asks the calendar server in a thread of its own, so that the dialog never waits for the
// network: start() returns at once and done() comes back on the dialog's thread. One request at
// a time; a request under way when the task is destroyed is broken off.
class CalendarTask final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarTask)
public:
    explicit CalendarTask(CalendarService& calendars, QObject* parent = nullptr);
    ~CalendarTask() override;

    void start(const CalendarRequest& request);
    bool busy() const { return m_busy; }

signals:
    void done(const kelvaro::CalendarAnswer& answer);

private:
    class Worker;
    void answered(const CalendarAnswer& answer);
    QThread m_thread;
    Worker* m_worker = nullptr;
    bool m_busy = false;
};

} // namespace kelvaro
