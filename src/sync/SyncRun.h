#pragma once

#include "store/StoreContext.h"
#include "sync/CalDavClient.h"

#include <QStringList>

namespace kelvaro::sync {

// One sync of the message file ctx holds (read whole) with the account's calendar. What changed
// on the server is made on the message file through the merging save, as an outside change is;
// what changed here goes to the server with conditional writes. A write that meets a newer
// version fetches it and tries again, in a round of its own. The state of the sync is written
// beside the message file only once both sides hold what it says.
SyncOutcome syncMessages(StoreContext& ctx, CalDavClient& client, const Account& account);

} // namespace kelvaro::sync
