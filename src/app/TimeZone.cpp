#include "app/TimeZone.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace kelvaro {

void readTimeZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The leading colon names a zone file; Qt reads this very value as "the system's zone" too.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace kelvaro
