#pragma once

#include "store/Clock.h"
#include "store/DateLocale.h"
#include "store/SharedState.h"
#include "store/UserInterface.h"

namespace kelvaro {

class StoreEvents;

// What the store's routines work on: the shared state and the services around it.
struct StoreContext {
    SharedState& state;
    const Clock& clock;
    const DateLocale& locale;
    UserInterface& ui;
    // Where the routines announce a change the windows follow; none in a program without windows.
    StoreEvents* events = nullptr;
};

} // namespace kelvaro
