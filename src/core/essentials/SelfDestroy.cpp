/*
 * Starts a countdown on enable and, when it runs out, has the engine destroy the whole node, not
 * just this component.
 */
#include "core/essentials/SelfDestroy.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<SelfDestroy>("SelfDestroy");

void SelfDestroy::Describe(platform::Fields<SelfDestroy>& f) { f.Field("lifeTime", &SelfDestroy::lifeTime); }

// A routine of the component, so that deactivation stops it.
void SelfDestroy::OnEnable() { StartRoutine(DestroyLater()); }

platform::Routine SelfDestroy::DestroyLater() {
    // lifeTime is read as the wait begins; later changes leave a running countdown alone.
    co_await platform::Wait::Seconds(lifeTime);
    engine().Destroy(&node());
}
