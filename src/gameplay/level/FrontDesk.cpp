/*
 * Registers the desk with the content registry and names its two slot lists as content fields.
 */
#include "gameplay/level/FrontDesk.h"

#include "platform/content/ContentRegistry.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<FrontDesk>("FrontDesk");

void FrontDesk::Describe(platform::Fields<FrontDesk>& f) {
    f.Field("customerSlots", &FrontDesk::customerSlots);
    f.Field("assistantSlots", &FrontDesk::assistantSlots);
}
