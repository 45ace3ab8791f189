/*
 * Turns plain calls from the store's routines into StoreEvents signals, sparing those routines a
 * null check on the context's events pointer.
 */
#include "store/StoreEvents.h"

#include "store/StoreContext.h"

namespace kelvaro {

void announceSettingsChanged(const StoreContext& ctx)
{
    if (ctx.events)
        emit ctx.events->settingsChanged();
}

void announceMessagesChanged(const StoreContext& ctx)
{
    if (ctx.events)
        emit ctx.events->messagesChanged();
}

void announceMessagesSaved(const StoreContext& ctx)
{
    if (ctx.events)
        emit ctx.events->messagesSaved();
}

} // namespace kelvaro
