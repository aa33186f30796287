#include "services/ads/AdManager.h"

#include <utility>

#include "core/config/GameConfig.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/services/analytics/AnalyticsServices.h"
#include "platform/ui/ViewManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/hud/ViewId.h"

AdManager* AdManager::instance = nullptr;
std::function<void(bool)> AdManager::_rvResult;
std::string AdManager::_interId;
std::string AdManager::_rewardId;
std::string AdManager::_bannerId;

namespace {

// Unit ids of the second network; nothing hands them to a service.
constexpr const char* kInterId = "pellmora-interstitial";
constexpr const char* kRewardId = "pellmora-rewarded";
constexpr const char* kBannerId = "pellmora-banner";
constexpr const char* kSampleInterId = "sample-interstitial";
constexpr const char* kSampleRewardId = "sample-rewarded";
constexpr const char* kSampleBannerId = "sample-banner";

}  // namespace

static const bool kStatics = platform::Statics::Register(&AdManager::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<AdManager>("AdManager");

void AdManager::Describe(platform::Fields<AdManager>& f) { f.Field("testAds", &AdManager::testAds); }

void AdManager::ResetStatics() {
    instance = nullptr;
    _rvResult = nullptr;
    _interId = kInterId;
    _rewardId = kRewardId;
    _bannerId = kBannerId;
}

// The first manager stays the gateway; a copy brought in by a later scene removes itself.
void AdManager::OnCreate() {
    if (instance) {
        engine().Destroy(&node());
        return;
    }
    instance = this;
}

void AdManager::OnFirstFrame() {
    if (instance != this) return;
    if (testAds) {
        _interId = kSampleInterId;
        _rewardId = kSampleRewardId;
        _bannerId = kSampleBannerId;
    }
    if (auto* service = Service()) service->Initialize(kGameId, testAds, this);
}

void AdManager::OnDestroy() {
    if (auto* service = Service()) {
        service->Forget(static_cast<platform::AdInitListener*>(this));
        service->Forget(static_cast<platform::AdLoadListener*>(this));
        service->Forget(static_cast<platform::AdShowListener*>(this));
    }
    if (instance == this) instance = nullptr;
}

platform::AdService* AdManager::Service() const { return platform::AdService::Of(engine()); }

// Only one request is answered: a newer one drops the callback still waiting.
void AdManager::ShowRewardedAd(Placement /*placement*/, std::function<void(bool)> onAdClosed) {
    _rvResult = std::move(onAdClosed);
    if (auto* service = Service()) {
        service->Show(_androidRewardAdId, this);
    } else {
        // With no advert service at all the answer is the one a failed show gives, and like
        // every answer it comes in a later frame.
        const platform::Ref<AdManager> self = this;
        platform::RoutineService::RunAfterFrames(1, [self] {
            if (self)
                self->OnAdShowFailed(self->_androidRewardAdId, platform::AdError::NotInitialized, "no advert service");
        });
    }
}

void AdManager::ShowBanner(bool /*loadNew*/) {}
void AdManager::HideBanner() {}

void AdManager::LoadAdvert() {
    auto* service = Service();
    if (!service) return;
    _loading = true;
    service->Load(_androidRewardAdId, this);
}

void AdManager::OnAdsInitialized() {
    _initialized = true;
    LoadAdvert();
}

void AdManager::OnAdsInitializationFailed(platform::AdError, const std::string&) {}

void AdManager::OnAdLoaded(const std::string&) { _loading = false; }

void AdManager::OnAdLoadFailed(const std::string&, platform::AdError, const std::string&) { LoadAdvert(); }

// The slot is emptied before the answer: the request has had its one answer, and an advert
// still on screen must not answer it a second time when it completes.
// A failed show may have used the advert up: one is loaded again, as after a failed load,
// unless a load is already on its way (or the service never started, when it would only fail).
void AdManager::OnAdShowFailed(const std::string&, platform::AdError, const std::string&) {
    if (auto callback = std::exchange(_rvResult, nullptr)) callback(false);
    if (_initialized && !_loading) LoadAdvert();
    auto* service = Service();
    if (service && service->IsShowing()) return;
    platform::ViewManager::Current().Show(platform::ViewCategory::Common, ViewId::Common::NoAds, true);
}

void AdManager::OnAdShowStarted(const std::string&) {}
void AdManager::OnAdClicked(const std::string&) {}

void AdManager::OnAdShowCompleted(const std::string&, platform::AdCompletion) {
    AnalyticsManager::OnRvWatched("Reward");
    if (auto callback = std::exchange(_rvResult, nullptr)) callback(true);
    LoadAdvert();
}

platform::Routine AdManager::TryLoadingRemoteValues() {
    const std::string saved = AdsData::SavedJson();
    if (!saved.empty()) GameConfig::Instance()->adsData.SetData(saved);
    co_await platform::Wait::Until([] {
        const platform::RemoteValues* remote = platform::AnalyticsServices::Remote();
        return remote && remote->IsRemoteConfigReady();
    });
    AdsData& data = GameConfig::Instance()->adsData;
    const std::string remote = platform::AnalyticsServices::Remote()->GetRemoteValue("ad_setting", data.CopyJson());
    AdsData::SetSavedJson(remote);
    data.SetData(remote);
}

bool AdManager::ShowRv(Placement) { return false; }
bool AdManager::ShowInterstitialAd(Placement) { return false; }
void AdManager::LoadRewardedAd() {}
void AdManager::LoadInterstitialAd() {}
