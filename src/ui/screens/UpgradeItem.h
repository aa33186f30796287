#pragma once
#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Image;
class Label;
}  // namespace platform
struct UpgradeModel;

// One card of the upgrades screen: an upgrade of the current location and its buy button.
class UpgradeItem : public platform::Component {
public:
    platform::Ref<platform::Image> itemIcon;
    platform::Ref<platform::Label> titleText;
    platform::Ref<platform::Label> descriptionText;
    platform::Ref<platform::Button> purchaseButton;
    platform::Ref<platform::Label> itemCostText;

    // None hides the card.
    void SetData(UpgradeModel* upgrade);
    void OnBalanceChanged(CurrencyType currencyId, double balance);
    void OnClickToPurchase();
    UpgradeModel* Upgrade() const { return _upgradeData; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(platform::Fields<UpgradeItem>& f);

private:
    UpgradeModel* _upgradeData = nullptr;
    int _balanceListener = 0;
    int _clickListener = 0;
};
