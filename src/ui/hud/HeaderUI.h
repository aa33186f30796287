#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class Button;
class ElementGroup;
class Label;
class View;
}  // namespace platform

// The strip at the top of the game screen: both balances, the boost multiplier, the buttons
// that open the store, and the fly-in of reward icons into the balances.
class HeaderUI : public platform::Component {
public:
    platform::Ref<platform::Node> dummyGenIcon;   // diamond icon: template and goal of the copies
    platform::Ref<platform::Node> dummyCashIcon;  // money icon: template and goal of the copies
    platform::Ref<platform::ElementGroup> canvasGroup;
    platform::Ref<platform::View> storeUIView;
    platform::Ref<platform::Label> moneyText;
    platform::Ref<platform::Label> diamondAmountText;
    platform::Ref<platform::Button> addMoneyButton;
    platform::Ref<platform::Button> addDiamondButton;
    platform::Ref<platform::Label> multiplierText;

    void OnCreate() override;

    void OnUpdateBalance(CurrencyType currencyId, double amount);
    void SetMultiplier(float multiplier);
    void OpenStore();

    // The fly-ins start nothing themselves: the caller starts the routine on the routine
    // service and credits the reward in onComplete, which runs once the last icon has landed.
    platform::Routine AddCashFromPosition(glm::vec3 startPosition, int count, std::function<void()> onComplete);
    platform::Routine AddGemFromPosition(glm::vec3 startPosition, int count, std::function<void()> onComplete);

    static void Describe(platform::Fields<HeaderUI>& f);

private:
    static platform::Routine FlyIn(platform::Ref<platform::Node> icon, glm::vec3 startPosition, int count,
                                   std::function<void()> onComplete);
};
