#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Label;
class View;
}  // namespace platform

// The notification reward popup (GamePlay/Notification): a game opened from the investor
// teaser (number 5) gets money, one opened from the boost teaser (number 4) 30 minutes of the
// store's x2 boost.
class NotificationPopUp : public platform::Component {
public:
    platform::Ref<platform::View> view;
    platform::Ref<platform::Label> rewardText;
    platform::Ref<platform::Node> fiveTimesReward;
    platform::Ref<platform::Node> cashReward;
    platform::Ref<platform::Button> collectReward;

    void OnCreate() override;
    void OnFirstFrame() override;

    void OnAppOpenFromNotification(int id);
    void OnShow();
    void OnHide();
    void CollectReward();

    int RewardType() const { return _rewardType; }
    double RewardAmount() const { return _rewardAmount; }

    static void Describe(platform::Fields<NotificationPopUp>& f);

private:
    int _rewardType = 0;
    double _rewardAmount = 0.0;
};
