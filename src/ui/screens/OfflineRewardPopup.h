#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/time/DateTime.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Image;
class Label;
class View;
}  // namespace platform

// The offline earnings popup (GamePlay/OfflineReward): pays the location's earnings per second
// for the time away, capped, from a minimum on; doubled after a rewarded advert.
class OfflineRewardPopup : public platform::Component {
public:
    platform::Ref<platform::View> view;
    platform::Ref<platform::Image> progressImage;
    platform::Ref<platform::Label> rewardAmount;
    platform::Ref<platform::Button> doubleButton;
    std::vector<platform::Ref<platform::Label>> progressText;
    std::vector<platform::Ref<platform::Button>> closeButton;
    platform::Ref<platform::Transform> cashVfxPosition;

    void OnCreate() override;
    void OnFirstFrame() override;

    void GiveOfflineReward(platform::TimeSpan span);
    void OnShow();
    void OnHide();
    void Hide();
    void DoubleReward();
    void GiveReward();

    // The away text: "03h05m/6h" for 3 h 5 min 20 s under a 6 h cap.
    static std::string AwayText(int seconds, int capSeconds);

    double Reward() const { return _reward; }

    static void Describe(platform::Fields<OfflineRewardPopup>& f);

private:
    void StartClickLock();

    double _reward = 0.0;  // this showing's payout, until it is paid
    bool _doubleReward = false;
    // The capped seconds of each away event queued and not yet shown, oldest first: every
    // showing pays its own.
    std::deque<int> _offlineSeconds;
    platform::Tween _waitTween;
};
