#pragma once

#include "sync/CalendarService.h"

#include <memory>

namespace kelvaro {

// The calendars of the calendar module: CalDAV over Qt Network, iCalendar through libical, the
// network followed through QNetworkInformation. The program loads them through CalendarModule;
// the tests and benchmarks of the sync link them directly.
std::unique_ptr<CalendarService> makeCalDavCalendars();

} // namespace kelvaro
