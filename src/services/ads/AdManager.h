#pragma once
#include <functional>
#include <string>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"
#include "platform/services/ads/AdService.h"

// Where a rewarded advert was asked for.
enum class Placement { HomeDoubleReward = 0, OfflineReward = 1, InvestorReward = 2 };

// The one gateway to the rewarded-video service: keeps one advert loaded, shows it when a screen
// asks and hands that screen a single yes-or-no answer. It credits nothing itself.
class AdManager : public platform::Component,
                  public platform::AdInitListener,
                  public platform::AdLoadListener,
                  public platform::AdShowListener {
public:
    static AdManager* instance;

    bool testAds = true;

    // The service account's game id.
    static constexpr const char* kGameId = "4817265";

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // Returns at once; onAdClosed answers later: true once an advert has finished however it
    // ended, false when it could not be shown. A newer request drops the callback still waiting.
    void ShowRewardedAd(Placement placement, std::function<void(bool)> onAdClosed);

    static void ShowBanner(bool loadNew);
    static void HideBanner();

    // The service's answers.
    void OnAdsInitialized() override;
    void OnAdsInitializationFailed(platform::AdError error, const std::string& message) override;
    void OnAdLoaded(const std::string& unitId) override;
    void OnAdLoadFailed(const std::string& unitId, platform::AdError error, const std::string& message) override;
    void OnAdShowFailed(const std::string& unitId, platform::AdError error, const std::string& message) override;
    void OnAdShowStarted(const std::string& unitId) override;
    void OnAdClicked(const std::string& unitId) override;
    void OnAdShowCompleted(const std::string& unitId, platform::AdCompletion completion) override;

    // Refreshes GameConfig's advert settings from the saved copy, then from the remote value
    // "ad_setting" once remote configuration has arrived. Nothing in the game starts it yet.
    static platform::Routine TryLoadingRemoteValues();

    static void Describe(platform::Fields<AdManager>& f);
    static void ResetStatics();

private:
    // The game does not call these four yet.
    static bool ShowRv(Placement placement);
    static bool ShowInterstitialAd(Placement placement);
    static void LoadRewardedAd();
    static void LoadInterstitialAd();

    platform::AdService* Service() const;
    void LoadAdvert();

    static std::function<void(bool)> _rvResult;
    static std::string _interId;
    static std::string _rewardId;
    static std::string _bannerId;
    const std::string _androidRewardAdId = "Interstitial_Android";
    bool _initialized = false;  // the service said it started
    bool _loading = false;      // a load is on its way
};
