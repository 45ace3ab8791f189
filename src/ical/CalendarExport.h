#pragma once

#include "store/SharedState.h"

#include <QByteArray>
#include <QDateTime>

namespace kelvaro {

class DateLocale;

struct CalendarExport {
    QByteArray text; // UTF-8 iCalendar
    int events = 0;  // messages written
    int undated = 0; // messages left out: their date cannot be read
    QString error;   // why nothing could be exported at all; empty when text holds the calendar
};

// Records 1 to MessageCount as an iCalendar file, one all-day event each. Repeating dates are
// exported as the board would show them now (rolled forward), without changing the table.
// now is the moment of the export, stamped on every event.
CalendarExport exportCalendar(const SharedState& state, const DateLocale& locale,
                              const QDateTime& now);

// One message as an iCalendar object holding its one event, dated date (the board's date of the
// message), with the UID given: a calendar resource of its own, as a CalDAV server keeps it.
QByteArray eventCalendar(const MessageTable::Row& record, QDate date, const QString& uid,
                         const QDateTime& now);

} // namespace kelvaro
