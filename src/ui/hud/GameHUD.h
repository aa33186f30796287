#pragma once
#include <string>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"

namespace platform {
class Button;
class ElementGroup;
class Label;
}  // namespace platform
class HeaderUI;
class StoreScreen;
class WorldToScreenUIPosition;

// The overlay of the running location: the buttons to the other screens, the boost countdowns
// and badges, and the once-a-second tick that turns the active boosts into the multiplier of
// every payment.
class GameHUD : public platform::Component {
public:
    // The live HUD; a later one replaces it.
    static GameHUD* Instance;

    platform::Ref<WorldToScreenUIPosition> guideHand;
    platform::Ref<HeaderUI> headerUI;
    platform::Ref<platform::Button> settingButton;
    platform::Ref<platform::ElementGroup> canvasGroup;
    platform::Ref<platform::Button> locationButton;
    platform::Ref<platform::Button> shopButton;
    platform::Ref<platform::Button> upgradeButton;
    platform::Ref<platform::Button> storeButton;
    platform::Ref<platform::Node> upgradeNotificationRoot;
    platform::Ref<platform::Node> locationNotificationRoot;
    platform::Ref<platform::Button> rvProfitButton;
    platform::Ref<platform::Node> goldenEntranceRoot;
    platform::Ref<platform::Label> rvTimerText;
    platform::Ref<platform::Node> rvTimerRoot;
    platform::Ref<platform::Label> storePurchaseTimerText;
    platform::Ref<platform::Node> storePurchaseTimerRoot;
    platform::Ref<platform::Label> storePurchaseBigTimerText;
    platform::Ref<platform::Node> storePurchaseBigTimerRoot;
    platform::Ref<platform::Node> janitorOfferRoot;
    platform::Ref<platform::Button> dailyRewardButton;
    // The offer's own button, which opens the store at the janitor.
    platform::Ref<platform::Button> janitorOfferButton;
    platform::Ref<StoreScreen> storeScreen;

    // What each boost adds to the multiplier; the store's offers say it too.
    static constexpr float kRewardedBoost = 2.0f;
    static constexpr float kStoreBoost = 2.0f;
    static constexpr float kStoreBigBoost = 5.0f;
    static constexpr float kGoldenEntranceBoost = 2.0f;

    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    // True while some screen element lies under the pointer.
    static bool IsMouseOverUI();
    void TimerThread();
    // No control is bound to it yet.
    void OnLeaderBoardButtonClicked();

    // What is left of a boost, as "04m:07s"; the minutes are not capped at 59.
    static std::string CountdownText(platform::TimeSpan remaining);

    static void Describe(platform::Fields<GameHUD>& f);
    static void ResetStatics();

private:
    void OnUpgradeButtonClicked();
    void OnShopButtonClicked();
    void OnLocationButtonClicked();
    void OnStoreButtonClicked();
    void OnRVProfitButtonClicked();
    void OnSettingButtonClicked();
    void OnDailyRewardButtonClick();
    void OnJanitorOfferClicked();
    // The answer of the advert behind the ×2 button.
    static void OnRVProfitRewarded(bool success);

    platform::Routine StartUp();
    platform::Routine JanitorOfferRoutine();
};
