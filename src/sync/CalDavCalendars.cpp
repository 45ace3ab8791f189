/*
 * Joins the program's calendar interface to the code that does the work. CalDavCalendars makes the
 * connections and passes file export and reading on to free functions; each CalDavConnection keeps
 * one account together with the client that talks to its server. Accepted certificates must be
 * handed over before the first request, since the client looks them up while it connects.
 * followNetwork tells the program when the computer comes online.
 */
#include "sync/CalDavCalendars.h"

#include "sync/CalDavClient.h"
#include "sync/SyncRun.h"

#include <QNetworkInformation>

namespace kelvaro {

namespace {

class CalDavConnection final : public CalendarConnection {
public:
    explicit CalDavConnection(const sync::Account& account) : m_account(account), m_client(account)
    {
    }

    void trustCertificates(const QStringList& trusted) override
    {
        m_client.trustCertificates(trusted);
    }
    sync::SyncOutcome syncMessages(StoreContext& ctx) override
    {
        return sync::syncMessages(ctx, m_client, m_account);
    }
    sync::SyncError listCalendars(std::vector<sync::CalendarInfo>* calendars) override
    {
        return m_client.listCalendars(calendars);
    }
    sync::SyncError makeCalendar(const QString& name, QUrl* url) override
    {
        return m_client.makeCalendar(name, url);
    }
    QUrl calendarUrl() const override { return m_client.calendarUrl(); }
    // Called from another thread while a sync runs in the connection's own; the client's cancel is
    // built for that.
    void cancel() override { m_client.cancel(); }

private:
    sync::Account m_account;
    sync::CalDavClient m_client;
};

class CalDavCalendars final : public CalendarService {
public:
    std::unique_ptr<CalendarConnection> connect(const sync::Account& account) override
    {
        return std::make_unique<CalDavConnection>(account);
    }
    CalendarExport exportCalendar(const SharedState& state, const DateLocale& locale,
                                  const QDateTime& now) override
    {
        // Qualified, because the plain name would find this method and call itself.
        return kelvaro::exportCalendar(state, locale, now);
    }
    CalendarReading readCalendar(const QByteArray& bytes, const ImportDefaults& defaults) override
    {
        return kelvaro::readCalendar(bytes, defaults);
    }
    bool followNetwork(QObject* context, std::function<void()> online) override
    {
        // The backend talks to the system's network service: loaded at the first account only.
        if (!QNetworkInformation::instance() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            return false;
        // With context as the receiver, the connection ends when context is destroyed and online
        // runs in its thread. Only a change to Online calls it, so a computer already online gives
        // no call.
        QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged,
                         context,
                         [online = std::move(online)](QNetworkInformation::Reachability now) {
                             if (now == QNetworkInformation::Reachability::Online)
                                 online();
                         });
        return true;
    }
};

} // namespace

std::unique_ptr<CalendarService> makeCalDavCalendars()
{
    return std::make_unique<CalDavCalendars>();
}

} // namespace kelvaro
