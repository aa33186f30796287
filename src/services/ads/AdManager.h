#pragma once
#include <functional>

#include "platform/content/Fields.h"
#include "platform/core/Component.h"

// Where a rewarded advert was asked for.
enum class Placement { HomeDoubleReward = 0, OfflineReward = 1, InvestorReward = 2 };

// The one gateway to the rewarded-video service: shows an advert when a screen asks and hands
// that screen a single yes-or-no answer. It credits nothing itself.
class AdManager : public platform::Component {
public:
    static AdManager* instance;

    void OnCreate() override;
    void OnDestroy() override;

    // Returns at once; onAdClosed answers later, true once an advert has been watched.
    void ShowRewardedAd(Placement placement, std::function<void(bool)> onAdClosed);

    static void Describe(platform::Fields<AdManager>& f);
    static void ResetStatics();

private:
    static std::function<void(bool)> _rvResult;
};
