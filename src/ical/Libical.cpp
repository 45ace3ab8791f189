#include "ical/Libical.h"

#include <libical/ical.h>

namespace kelvaro::ical {

void prepareLibical()
{
    // A damaged file must come back as a value to report, never end the program.
    static const bool prepared = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)prepared;
}

void ComponentDeleter::operator()(icalcomponent* component) const
{
    icalcomponent_free(component);
}

QByteArray componentText(icalcomponent* component)
{
    char* written = icalcomponent_as_ical_string_r(component);
    QByteArray bytes(written);
    icalmemory_free_buffer(written);
    return bytes;
}

} // namespace kelvaro::ical
