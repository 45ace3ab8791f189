#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct icalcomponent_impl;
using icalcomponent = struct icalcomponent_impl;

namespace kelvaro::ical {

// Makes libical report errors as values instead of aborting the process, once, before first use.
void prepareLibical();

struct ComponentDeleter {
    void operator()(icalcomponent* component) const;
};
// A component that owns its children: freeing the calendar frees its events.
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The component as iCalendar text, lines folded and ended by CR LF as the standard asks.
QByteArray componentText(icalcomponent* component);

// Text libical hands out, or nothing for a null pointer.
inline QString text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

} // namespace kelvaro::ical
