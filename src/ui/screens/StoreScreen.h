#pragma once
#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "services/iap/IAPManager.h"

namespace platform {
class Button;
class Label;
class ScrollView;
class View;
}  // namespace platform
class BoxOpenScreen;
class HeaderUI;

// The store (GamePlay/Store): boosts, the money gift and boxes for the game's currencies, and
// the diamond packs, the golden entrance and the janitor for real money. It is also where every
// processed purchase is granted.
class StoreScreen : public platform::Component {
public:
    // Preference key of the diamonds of packs paid for whose fly-in has not landed yet: they
    // are credited at the next start if the game ends in between.
    static constexpr const char* kDiamondsInFlightKey = "StoreDiamondsInFlight";
    // Preference key of each transaction granted, followed by its id: a transaction delivered
    // again is then finished without being paid twice.
    static constexpr const char* kGrantedKeyPrefix = "StoreGranted_";

    // Where the list's content stands with the janitor offer, the last one, in view: the
    // authored list's height (13 rows of 240) less its viewport's (1300).
    static constexpr float kJanitorScrollPosition = 1820.0f;

    platform::Ref<platform::View> view;
    // Lives in another screen; found through the view manager when not authored.
    platform::Ref<BoxOpenScreen> boxOpenScreen;
    platform::Ref<platform::Button> closeButton;
    platform::Ref<platform::ScrollView> scroll;
    platform::Ref<platform::Button> goldenEntranceButton;
    platform::Ref<platform::Label> goldenEntrancePriceText;
    // What the golden entrance and the two boosts give, written from the settings.
    platform::Ref<platform::Label> goldenEntranceNameText;
    platform::Ref<platform::Label> money2XBoostNameText;
    platform::Ref<platform::Label> money5XBoostNameText;
    platform::Ref<platform::Button> janitorButton;
    platform::Ref<platform::Label> janitorAmountText;
    platform::Ref<platform::Button> giftBonusButton;
    platform::Ref<platform::Label> giftBonusItemText;
    platform::Ref<platform::Label> giftBonusAmountText;
    platform::Ref<platform::Button> money2XBoostButton;
    platform::Ref<platform::Label> money2XBoostCostText;
    platform::Ref<platform::Button> money5XBoostButton;
    platform::Ref<platform::Label> money5XBoostCostText;
    platform::Ref<platform::Button> boxSmallButton;
    platform::Ref<platform::Label> boxSmallPriceText;
    platform::Ref<platform::Label> boxSmallCountText;
    platform::Ref<platform::View> boxNormalPopup;
    platform::Ref<platform::View> boxGoldButton;
    platform::Ref<platform::Button> boxLargeButton;
    platform::Ref<platform::Label> boxLargePriceText;
    platform::Ref<platform::Label> boxLargeCountText;
    platform::Ref<platform::Button> gemsOneButton;
    platform::Ref<platform::Label> gemsOnePriceText;
    platform::Ref<platform::Button> gemsTwoButton;
    platform::Ref<platform::Label> gemsTwoPriceText;
    platform::Ref<platform::Button> gemsThreeButton;
    platform::Ref<platform::Label> gemsThreePriceText;
    platform::Ref<platform::Button> gemsFourButton;
    platform::Ref<platform::Label> gemsFourPriceText;
    platform::Ref<platform::Button> gemsFiveButton;
    platform::Ref<platform::Label> gemsFivePriceText;
    platform::Ref<platform::Button> gemsSixButton;
    platform::Ref<platform::Label> gemsSixPriceText;

    void OnFirstFrame() override;

    void UpdateText();
    void OnShow();
    void OnHide();
    void Hide();
    void OnCloseClick();
    void ScrollToJanitor();
    void OpenGiftBox();
    void OpenNormalBox();
    void OpenGoldBox();
    static void DoubleBoost();
    static void FiveTimesBoost();
    void OnPurchased(const IAPManager::Product& product);
    void OnUpdateBalance(CurrencyType currencyId, double amount);

    // G = R(E × S ÷ N) × N, an exact half rounded to the even neighbour.
    static double GiftAmount(double earningsPerSecond, int secondsOfEarnings, int roundToNearest);

    static void Describe(platform::Fields<StoreScreen>& f);

private:
    void OpenBox(bool gold);
    double CurrentGiftAmount() const;
    void FlyDiamonds(HeaderUI& header, const platform::Ref<platform::Node>& from, int amount);
};
