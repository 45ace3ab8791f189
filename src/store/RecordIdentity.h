#pragma once

#include "store/SharedState.h"

namespace kelvaro {

class DateLocale;

// Finds a record again after the table may have changed under a window that holds it: a board
// rebuild rolls repeating dates forward and re-sorts the table, so the record's place says
// little. `remembered` is the record's content when the window took it, `hint` its place then.
//
// In order of preference: the hinted record when its content is unchanged; the first record
// with that content; the first repeating record that differs only by a later date (its date was
// rolled forward); the first record that differs only by its alarm time, and for a repeating
// record perhaps a later date (its alarm was dismissed or snoozed). 0 when no record qualifies.
int findRecord(const SharedState& state, const DateLocale& locale,
               const MessageTable::Row& remembered, int hint);

} // namespace kelvaro
