// The module the program loads at its first sync or iCalendar file: the calendar server over Qt
// Network and iCalendar through libical.
#include "sync/CalDavCalendars.h"
#include "sync/CalendarModule.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT kelvaro::CalendarService* kelvaroMakeCalendars1()
{
    return kelvaro::makeCalDavCalendars().release();
}
