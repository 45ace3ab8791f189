#pragma once

namespace kelvaro {

// Has the C library read the system's time zone once for the whole run, rather than look at
// /etc/localtime again at every conversion to local time: with TZ unset it checks the file for a
// change each time, three times a second for the clock alone. TZ names the same file, so every
// local time stays what it was; a TZ the user set is left as it is. A time zone changed while the
// program runs is taken up at the next start.
void readTimeZoneOnce();

} // namespace kelvaro
