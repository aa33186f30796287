#include "services/ads/AdManager.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"

AdManager* AdManager::instance = nullptr;
std::function<void(bool)> AdManager::_rvResult;

static const bool kStatics = platform::Statics::Register(&AdManager::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<AdManager>("AdManager");

void AdManager::Describe(platform::Fields<AdManager>& /*f*/) {}

void AdManager::ResetStatics() {
    instance = nullptr;
    _rvResult = nullptr;
}

// The first manager stays the gateway; a copy brought in by a later scene removes itself.
void AdManager::OnCreate() {
    if (instance) {
        engine().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void AdManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Only one request is answered: a newer one drops the callback still waiting.
void AdManager::ShowRewardedAd(Placement /*placement*/, std::function<void(bool)> onAdClosed) {
    _rvResult = std::move(onAdClosed);
}
