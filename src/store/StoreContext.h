#pragma once

#include "store/Clock.h"
#include "store/DateLocale.h"
#include "store/SharedState.h"
#include "store/UserInterface.h"

namespace kelvaro {

// What the store's routines work on: the shared state and the services around it.
struct StoreContext {
    SharedState& state;
    const Clock& clock;
    const DateLocale& locale;
    UserInterface& ui;
};

} // namespace kelvaro
