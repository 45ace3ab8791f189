#pragma once

#include <QStringList>

namespace kelvaro {

// `Kelvaro --export-ics [FILE]`: prints the message file as iCalendar. Needs no display and
// writes no file. Returns the process's exit code.
int runExportIcs(const QStringList& arguments);

} // namespace kelvaro
