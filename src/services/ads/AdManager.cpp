#include "services/ads/AdManager.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"

AdManager* AdManager::instance = nullptr;
std::function<void(bool)> AdManager::_rvResult;
std::string AdManager::_interId;
std::string AdManager::_rewardId;
std::string AdManager::_bannerId;

static const bool kStatics = platform::Statics::Register(&AdManager::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<AdManager>("AdManager");

void AdManager::Describe(platform::Fields<AdManager>& f) { f.Field("testAds", &AdManager::testAds); }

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

void AdManager::OnFirstFrame() {}

void AdManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

platform::AdService* AdManager::Service() const { return platform::AdService::Of(engine()); }

// Only one request is answered: a newer one drops the callback still waiting.
void AdManager::ShowRewardedAd(Placement /*placement*/, std::function<void(bool)> onAdClosed) {
    _rvResult = std::move(onAdClosed);
}

void AdManager::ShowBanner(bool /*loadNew*/) {}
void AdManager::HideBanner() {}

void AdManager::OnAdsInitialised() {}
void AdManager::OnAdsInitialisationFailed(platform::AdError, const std::string&) {}
void AdManager::OnAdLoaded(const std::string&) {}
void AdManager::OnAdLoadFailed(const std::string&, platform::AdError, const std::string&) {}
void AdManager::OnAdShowFailed(const std::string&, platform::AdError, const std::string&) {}
void AdManager::OnAdShowStarted(const std::string&) {}
void AdManager::OnAdClicked(const std::string&) {}
void AdManager::OnAdShowCompleted(const std::string&, platform::AdCompletion) {}

platform::Routine AdManager::TryLoadingRemoteValues() { co_return; }

bool AdManager::ShowRv(Placement) { return false; }
bool AdManager::ShowInterstitialAd(Placement) { return false; }
void AdManager::LoadRewardedAd() {}
void AdManager::LoadInterstitialAd() {}
