#include "gameplay/input/AutomaticDoors.h"

#include <algorithm>

#include "platform/content/ContentRegistry.h"
#include "platform/tween/Tweens.h"

namespace {

const bool kRegistered = platform::ContentRegistry::RegisterComponent<AutomaticDoors>("AutomaticDoors");
const int kOpenId = platform::Animator::ParameterId("Open");

}  // namespace

// A close still pending is left alone: it looks at the list again when it fires.
void AutomaticDoors::OnEnterVolume(platform::Collider& other) {
    activeCharacters.emplace_back(&other.node());
    if (animator) animator->SetBool(kOpenId, true);
}

// Only exits shrink the list, so something removed while inside keeps the door open.
void AutomaticDoors::OnLeaveVolume(platform::Collider& other) {
    auto it = std::find(activeCharacters.begin(), activeCharacters.end(), &other.node());
    if (it != activeCharacters.end()) activeCharacters.erase(it);
    if (!activeCharacters.empty()) return;

    closeDelay.Stop();
    platform::Ref<AutomaticDoors> self(this);
    closeDelay = platform::Tweens::CallAfter(closeCoolDown, [self] {
        if (self) self->CloseIfEmpty();
    });
}

void AutomaticDoors::CloseIfEmpty() {
    if (activeCharacters.empty() && animator) animator->SetBool(kOpenId, false);
}

void AutomaticDoors::Describe(platform::Fields<AutomaticDoors>& f) {
    f.Field("animator", &AutomaticDoors::animator);
    f.Field("closeCoolDown", &AutomaticDoors::closeCoolDown);
}
