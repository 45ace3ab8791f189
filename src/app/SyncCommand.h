#pragma once

#include <QString>

namespace kelvaro {

// `Kelvaro --sync [FILE] --server URL --user NAME`, as typed. The password comes from the
// environment (KELVARO_SYNC_PASSWORD), never from the command line, where every user of the
// computer could read it. Without --server the calendar account set up in the program is used,
// its password from the environment when set there, otherwise from the desktop's keyring.
struct SyncRequest {
    QString file;   // empty: the program's message file
    QString server; // a calendar's address, or the server's; empty: the program's account
    QString user;
};

// One sync of the message file with the calendar, without a display. Exit code 0 when both sides
// agree; 1 when the sync could not be made (the reason on standard error, the message file as it
// was); 2 when the command line is wrong.
int runSync(const SyncRequest& request);

} // namespace kelvaro
