/*
 * Runs each calendar request on a worker thread and brings the answer back to the task's own
 * thread. start() queues run() on the worker; run() connects, lists or makes calendars, then
 * queues answered(), which clears the busy flag and emits done(). The destructor reaches across
 * through the client pointer to cancel a request.
 */
#include "gui/settings/CalendarTask.h"

#include "sync/CalendarService.h"

#include <QMutex>
#include <QMutexLocker>

namespace kelvaro {

namespace {

// A calendar's address without what two spellings of it may differ in.
QUrl plainAddress(const QUrl& url)
{
    // "/cal/?x=1" and "/cal" compare equal this way.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment |
                        QUrl::StripTrailingSlash);
}

} // namespace

// Lives in the task's thread; its client is reachable from the dialog's thread only to be
// broken off.
class CalendarTask::Worker final : public QObject {
public:
    explicit Worker(CalendarService& c) : service(c) {}

    CalendarService& service;
    QMutex lock;
    // Non-null only while run() has a connection in use; both threads touch it, so hold lock.
    CalendarConnection* client = nullptr;

    // The answer is posted to task, which waits for this thread before it goes.
    void run(const CalendarRequest& request, CalendarTask* task)
    {
        const std::unique_ptr<CalendarConnection> connection = service.connect(request.account);
        CalendarConnection& calendars = *connection;
        calendars.trustCertificates(request.trusted);
        {
            QMutexLocker locked(&lock);
            client = &calendars;
        }
        CalendarAnswer answer;
        answer.request = request;
        // The answer is copied on to every receiver of done(), so the password stops here.
        answer.request.account.password.clear();
        if (request.what == CalendarRequest::What::List) {
            answer.error = calendars.listCalendars(&answer.calendars);
            answer.chosen = calendars.calendarUrl();
            answer.addressIsCalendar = !answer.error && plainAddress(answer.chosen) ==
                                                            plainAddress(request.account.server);
        } else {
            answer.error = calendars.makeCalendar(request.name, &answer.chosen);
        }
        {
            // Cleared before connection is destroyed on return, so the destructor cannot cancel a
            // dead object.
            QMutexLocker locked(&lock);
            client = nullptr;
        }
        QMetaObject::invokeMethod(
            task, [task, answer] { task->answered(answer); }, Qt::QueuedConnection);
    }
};

CalendarTask::CalendarTask(CalendarService& calendars, QObject* parent)
    : QObject(parent), m_worker(new Worker(calendars))
{
    // The worker has no parent because Qt refuses to move a child object to another thread.
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("Kelvaro calendars"));
    m_thread.start();
}

CalendarTask::~CalendarTask()
{
    {
        // Held through cancel(), which keeps run() from ending the connection meanwhile.
        QMutexLocker locked(&m_worker->lock);
        if (m_worker->client)
            m_worker->client->cancel();
    }
    // Takes effect once run() returns to the event loop, hence the cancel first.
    m_thread.quit();
    m_thread.wait();
}

void CalendarTask::start(const CalendarRequest& request)
{
    m_busy = true;
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, request, this] { worker->run(request, this); }, Qt::QueuedConnection);
}

void CalendarTask::answered(const CalendarAnswer& answer)
{
    m_busy = false;
    emit done(answer);
}

} // namespace kelvaro
