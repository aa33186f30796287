/*
 * Passes the component's life callbacks on to its events, each behind a flag of its own. The flag
 * is read when the callback runs, so a change at run time counts from the next callback on.
 * Describe binds the flags alone, not the events.
 */
#include "core/essentials/LifecycleEvents.h"

#include "platform/content/ContentRegistry.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<LifecycleEvents>("LifecycleEvents");

void LifecycleEvents::Describe(platform::Fields<LifecycleEvents>& f) {
    f.Field("whenCreated", &LifecycleEvents::whenCreated);
    f.Field("whenFirstFrame", &LifecycleEvents::whenFirstFrame);
    f.Field("whenEnabled", &LifecycleEvents::whenEnabled);
    f.Field("whenDisabled", &LifecycleEvents::whenDisabled);
    f.Field("whenDestroyed", &LifecycleEvents::whenDestroyed);
}

void LifecycleEvents::OnCreate() {
    if (whenCreated) onCreated.Invoke();
}

void LifecycleEvents::OnFirstFrame() {
    if (whenFirstFrame) onFirstFrame.Invoke();
}

void LifecycleEvents::OnEnable() {
    if (whenEnabled) onEnabled.Invoke();
}

void LifecycleEvents::OnDisable() {
    if (whenDisabled) onDisabled.Invoke();
}

void LifecycleEvents::OnDestroy() {
    if (whenDestroyed) onDestroyed.Invoke();
}
