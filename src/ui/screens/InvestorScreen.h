#pragma once
#include <vector>

#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Label;
class View;
}  // namespace platform

// The investor popup (GamePlay/Investor): an offer of diamonds or of money worth seconds of the
// location's earnings, paid only after a rewarded advert. However it closes, the location's
// investor button goes away until its next interval.
class InvestorScreen : public platform::Component {
public:
    platform::Ref<platform::View> view;
    std::vector<platform::Ref<platform::Button>> closeButtons;
    platform::Ref<platform::Button> collectDoubleButton;
    platform::Ref<platform::Label> collectAmountText;

    void OnCreate() override;
    void OnFirstFrame() override;

    void OnScreenShow();
    void OnScreenHide();
    void CollectDouble();
    void Hide();

    // The offer now on the table.
    const Currency& RewardAmount() const { return _rewardAmount; }

    static void Describe(platform::Fields<InvestorScreen>& f);

private:
    void OnAdvertAnswered(bool watched);

    Currency _rewardAmount{CurrencyType::Money, 0.0};
};
