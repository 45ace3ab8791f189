#pragma once

#include "sync/CalendarService.h"

#include <QMutex>
#include <QStringList>
#include <memory>

namespace kelvaro {

// The file of the module that talks to calendar servers and reads and writes iCalendar files,
// and the name of the function it makes its CalendarService with.
inline constexpr char CalendarModuleFile[] = "kelvaro-calendar.so";
inline constexpr char CalendarModuleEntry[] = "kelvaroMakeCalendars1";

// The program's calendars, loaded from their module at the first call: only a program that syncs
// or reads or writes an iCalendar file maps Qt Network, its Kerberos and proxy libraries and
// libical. Any thread may make the first call (a sync's thread does). A module that cannot be
// found or loaded leaves a warning on standard error, and every call fails with a sentence that
// says so: a sync with that error, an export with it, an import that reads nothing.
class CalendarModule final : public CalendarService {
public:
    // folders: where the module may lie, in order.
    explicit CalendarModule(QStringList folders);
    ~CalendarModule() override;
    CalendarModule(const CalendarModule&) = delete;
    CalendarModule& operator=(const CalendarModule&) = delete;

    std::unique_ptr<CalendarConnection> connect(const sync::Account& account) override;
    CalendarExport exportCalendar(const SharedState& state, const DateLocale& locale,
                                  const QDateTime& now) override;
    CalendarReading readCalendar(const QByteArray& bytes, const ImportDefaults& defaults) override;
    bool followNetwork(QObject* context, std::function<void()> online) override;

    // Whether the module has been loaded.
    bool isLoaded();

    // What every call says when the module could not be loaded.
    static QString missingText();

private:
    // The module's calendars, loaded at the first call; null when they could not be loaded.
    CalendarService* calendars();

    QStringList m_folders;
    QMutex m_lock;
    bool m_tried = false;
    std::unique_ptr<CalendarService> m_calendars;
};

} // namespace kelvaro
