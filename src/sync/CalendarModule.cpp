/*
 * Loads the calendar service from a separate module on first use and forwards calendar work to it.
 * The forwarding methods all get the service through calendars(), which returns null when loading
 * failed; each then gives a fallback result in its own form, so callers need no null check. The
 * mutex guards the single load attempt and the pointer it sets.
 */
#include "sync/CalendarModule.h"

#include "platform/ModuleLoader.h"

#include <QMutexLocker>

namespace kelvaro {

namespace {

// A connection of a program without its calendar module: every request fails, saying why.
class NoConnection final : public CalendarConnection {
public:
    void trustCertificates(const QStringList&) override {}
    sync::SyncOutcome syncMessages(StoreContext&) override { return {missing(), 0, 0, {}, 0}; }
    sync::SyncError listCalendars(std::vector<sync::CalendarInfo>*) override { return missing(); }
    sync::SyncError makeCalendar(const QString&, QUrl*) override { return missing(); }
    QUrl calendarUrl() const override { return {}; }
    void cancel() override {}

private:
    static sync::SyncError missing()
    {
        // The kind is Server, despite the class's name; the text carries the real cause.
        return {sync::SyncError::Kind::Server, CalendarModule::missingText(), 0};
    }
};

} // namespace

CalendarModule::CalendarModule(QStringList folders) : m_folders(std::move(folders)) {}

CalendarModule::~CalendarModule() = default;

QString CalendarModule::missingText()
{
    return QStringLiteral("Kelvaro's calendar module (%1) could not be loaded: install Kelvaro "
                          "again to sync and to read or write calendar files.")
        .arg(QLatin1String(CalendarModuleFile));
}

CalendarService* CalendarModule::calendars()
{
    QMutexLocker locked(&m_lock);
    if (m_tried)
        return m_calendars.get();
    // Set before the attempt, so a failure is remembered too: later calls return null at once, and
    // a module installed meanwhile is not picked up by this object.
    m_tried = true;
    using Make = CalendarService* (*)();
    // The cast is unchecked: the module's entry must take no arguments and return a
    // CalendarService that m_calendars can own.
    if (const auto make = reinterpret_cast<Make>(
            loadModuleEntry(m_folders, CalendarModuleFile, CalendarModuleEntry,
                            "the calendar module", "nothing syncs and no calendar file is read")))
        m_calendars.reset(make());
    return m_calendars.get();
}

// Does not start a load: false before the first calendars() call as well as after a failed one.
bool CalendarModule::isLoaded()
{
    QMutexLocker locked(&m_lock);
    return m_calendars != nullptr;
}

std::unique_ptr<CalendarConnection> CalendarModule::connect(const sync::Account& account)
{
    if (CalendarService* loaded = calendars())
        return loaded->connect(account);
    return std::make_unique<NoConnection>();
}

CalendarExport CalendarModule::exportCalendar(const SharedState& state, const DateLocale& locale,
                                              const QDateTime& now)
{
    if (CalendarService* loaded = calendars())
        return loaded->exportCalendar(state, locale, now);
    CalendarExport none;
    none.error = missingText();
    return none;
}

CalendarReading CalendarModule::readCalendar(const QByteArray& bytes,
                                             const ImportDefaults& defaults)
{
    if (CalendarService* loaded = calendars())
        return loaded->readCalendar(bytes, defaults);
    CalendarReading none;
    none.problem = CalendarReading::Problem::NoReader;
    return none;
}

bool CalendarModule::followNetwork(QObject* context, std::function<void()> online)
{
    if (CalendarService* loaded = calendars())
        return loaded->followNetwork(context, std::move(online));
    // Here online is dropped and will never be called.
    return false;
}

} // namespace kelvaro
