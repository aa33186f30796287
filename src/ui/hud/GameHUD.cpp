/*
 * Wires the HUD's buttons to the other screens and keeps the payment multiplier current. OnCreate
 * connects the buttons, OnEnable makes the overlay invisible, and StartUp, a second after the
 * first frame, publishes both balances and starts the one-second TimerThread and the janitor
 * offer's loop. TimerThread reads the boosts from GameConfig, hands their sum to GameManager and
 * the header, and refreshes the badges. A finished advert only moves an end time in GameConfig, so
 * its effect reaches the multiplier with the next tick.
 */
#include "ui/hud/GameHUD.h"

#include <cmath>
#include <fmt/format.h>

#include "core/clock/TimeManager.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/ViewManager.h"
#include "services/ads/AdManager.h"
#include "ui/hud/HeaderUI.h"
#include "ui/hud/ViewId.h"
#include "ui/hud/WorldToScreenUIPosition.h"
#include "ui/screens/SettingPopup.h"
#include "ui/screens/StoreScreen.h"
#include "ui/tutorial/TutorialManager.h"

GameHUD* GameHUD::Instance = nullptr;

static const bool kStatics = platform::Statics::Register(&GameHUD::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<GameHUD>("GameHUD");

void GameHUD::Describe(platform::Fields<GameHUD>& f) {
    f.Field("guideHand", &GameHUD::guideHand);
    f.Field("headerUI", &GameHUD::headerUI);
    f.Field("settingButton", &GameHUD::settingButton);
    f.Field("canvasGroup", &GameHUD::canvasGroup);
    f.Field("locationButton", &GameHUD::locationButton);
    f.Field("shopButton", &GameHUD::shopButton);
    f.Field("upgradeButton", &GameHUD::upgradeButton);
    f.Field("storeButton", &GameHUD::storeButton);
    f.Field("upgradeNotificationRoot", &GameHUD::upgradeNotificationRoot);
    f.Field("locationNotificationRoot", &GameHUD::locationNotificationRoot);
    f.Field("rvProfitButton", &GameHUD::rvProfitButton);
    f.Field("goldenEntranceRoot", &GameHUD::goldenEntranceRoot);
    f.Field("rvTimerText", &GameHUD::rvTimerText);
    f.Field("rvTimerRoot", &GameHUD::rvTimerRoot);
    f.Field("storePurchaseTimerText", &GameHUD::storePurchaseTimerText);
    f.Field("storePurchaseTimerRoot", &GameHUD::storePurchaseTimerRoot);
    f.Field("storePurchaseBigTimerText", &GameHUD::storePurchaseBigTimerText);
    f.Field("storePurchaseBigTimerRoot", &GameHUD::storePurchaseBigTimerRoot);
    f.Field("janitorOfferRoot", &GameHUD::janitorOfferRoot);
    f.Field("dailyRewardButton", &GameHUD::dailyRewardButton);
    f.Field("janitorOfferButton", &GameHUD::janitorOfferButton);
    f.Field("storeScreen", &GameHUD::storeScreen);
}

void GameHUD::ResetStatics() { Instance = nullptr; }

namespace {

// A button that the content leaves unset is skipped, so a partial layout still connects the rest.
void Connect(const platform::Ref<platform::Button>& button, GameHUD* hud, void (GameHUD::*handler)()) {
    if (button) button->onClick.Add([hud, handler] { (hud->*handler)(); }, hud);
}

void SetShown(const platform::Ref<platform::Node>& object, bool active) {
    if (object) object->SetShown(active);
}

void ShowView(ViewId::GamePlay id) { platform::ViewManager::Current().Show(ViewId::CategoryOf(id), id, true); }

}  // namespace

void GameHUD::OnCreate() {
    transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    Instance = this;
    Connect(upgradeButton, this, &GameHUD::OnUpgradeButtonClicked);
    Connect(shopButton, this, &GameHUD::OnShopButtonClicked);
    Connect(locationButton, this, &GameHUD::OnLocationButtonClicked);
    Connect(storeButton, this, &GameHUD::OnStoreButtonClicked);
    Connect(rvProfitButton, this, &GameHUD::OnRVProfitButtonClicked);
    Connect(settingButton, this, &GameHUD::OnSettingButtonClicked);
    Connect(dailyRewardButton, this, &GameHUD::OnDailyRewardButtonClick);
    Connect(janitorOfferButton, this, &GameHUD::OnJanitorOfferClicked);
    SetShown(upgradeNotificationRoot, false);
    SetShown(locationNotificationRoot, false);
    SetShown(janitorOfferRoot, false);
}

// Hidden until a location starts or a location load ends.
void GameHUD::OnEnable() { Hide(); }

void GameHUD::OnFirstFrame() { StartRoutine(StartUp()); }

void GameHUD::OnDestroy() {
    // A replaced HUD may be destroyed after its successor was created; the newer Instance must
    // then stay.
    if (Instance == this) Instance = nullptr;
}

platform::Routine GameHUD::StartUp() {
    // A listener that subscribes after this wait misses the two broadcasts below.
    co_await platform::Wait::Seconds(1.0);
    // Every balance display and affordability badge paints the stored balances.
    CurrencyManager::OnUpdateBalance.Invoke(CurrencyType::Money, CurrencyManager::GetBalance(CurrencyType::Money));
    CurrencyManager::OnUpdateBalance.Invoke(CurrencyType::Diamond, CurrencyManager::GetBalance(CurrencyType::Diamond));
    InvokeEvery([this] { TimerThread(); }, 1.0f, 1.0f);
    StartRoutine(JanitorOfferRoutine());
}

// Only the group's alpha and input flags change here and in Hide. The node stays active, so
// TimerThread goes on setting the multiplier while the HUD is invisible.
void GameHUD::Show() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 1.0f;
    canvasGroup->interactable = true;
    canvasGroup->blocksPointer = true;
}

void GameHUD::Hide() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 0.0f;
    canvasGroup->interactable = false;
    canvasGroup->blocksPointer = false;
}

bool GameHUD::IsMouseOverUI() { return platform::UiInput::IsPointerOverUI(); }

// Fractions are cut off: 247.9 s gives 4 minutes and 7 seconds, so "04m:07s", and 3700 s gives
// "61m:40s". The last second of a boost reads "00m:00s".
std::string GameHUD::CountdownText(platform::TimeSpan remaining) {
    const float s = static_cast<float>(remaining.TotalSeconds());
    const int minutes = static_cast<int>(std::floor(s / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(s, 60.0f)));
    return fmt::format("{:02}m:{:02}s", minutes, seconds);
}

// Every value is read afresh: the store, the daily reward and the notification reward extend
// the boosts at any time, and a change shows within a second.
void GameHUD::TimerThread() {
    // One reading of the clock serves all three boosts, so they are judged against the same
    // moment.
    const platform::DateTime now = TimeManager::CurrentTime();
    float sum = 0.0f;
    auto boost = [&](const platform::DateTime& end, const platform::Ref<platform::Node>& root,
                     const platform::Ref<platform::Label>& text, float adds) {
        // The end must lie strictly after now; at the very moment it is reached the countdown is
        // hidden and nothing is added.
        if (end > now) {
            SetShown(root, true);
            if (text) text->SetText(CountdownText(end - now));
            sum += adds;
        } else {
            SetShown(root, false);
        }
    };
    boost(GameConfig::RewardMultiplayerSeconds(), rvTimerRoot, rvTimerText, kRewardedBoost);
    boost(GameConfig::ShopSmallMultiplayerSeconds(), storePurchaseTimerRoot, storePurchaseTimerText, kStoreBoost);
    boost(GameConfig::ShopBigMultiplayerSeconds(), storePurchaseBigTimerRoot, storePurchaseBigTimerText,
          kStoreBigBoost);

    GameManager* manager = GameManager::instance;
    Level* level = manager ? manager->CurrentLevel() : nullptr;
    // The level is told the state on every tick rather than on a change, so a newly loaded one
    // picks it up with the next tick.
    if (GameConfig::GoldenEntrance()) {
        SetShown(goldenEntranceRoot, true);
        sum += kGoldenEntranceBoost;
        if (level) level->UpdateGoldenEntrance(true);
    } else {
        if (level) level->UpdateGoldenEntrance(false);
        SetShown(goldenEntranceRoot, false);
    }

    // Boosts are added together, not multiplied, and the result never falls below 1. The rewarded
    // and the big store boost give 2 + 5 = 7, the rewarded one alone gives 2, and with none the
    // sum of 0 becomes 1, which leaves payments unchanged.
    const float multiplier = sum > 1.0f ? sum : 1.0f;
    if (manager) manager->masterMultiplier = multiplier;
    if (headerUI) headerUI->SetMultiplier(multiplier);

    // A level is only found through a manager, so the manager needs no test of its own in here.
    if (level) {
        SetShown(upgradeNotificationRoot, level->AreUpgradesAvailable());
        SetShown(locationNotificationRoot, manager->IsNextLocationAvailable());
    }
}

// Shown 30 s in every 90 s once the tutorial is over, until the janitor is bought.
platform::Routine GameHUD::JanitorOfferRoutine() {
    while (true) {
        // Hiding opens each round, so an offer whose janitor was bought while it was showing still
        // disappears; the test after the next 60 s then ends the routine.
        SetShown(janitorOfferRoot, false);
        co_await platform::Wait::Seconds(60.0);
        if (GameConfig::Janitor()) co_return;
        // While the tutorial is running nothing is shown, but the 30 s still pass, so the next
        // chance comes 90 s later.
        if (TutorialManager::isDone) SetShown(janitorOfferRoot, true);
        co_await platform::Wait::Seconds(30.0);
    }
}

void GameHUD::OnLeaderBoardButtonClicked() { platform::Log::Info("Leaderboard closed"); }

// Unlike the shop, location and store handlers, this one leaves the HUD visible.
void GameHUD::OnUpgradeButtonClicked() { ShowView(ViewId::GamePlay::Upgrades); }

void GameHUD::OnShopButtonClicked() {
    ShowView(ViewId::GamePlay::Shop);
    Hide();
}

void GameHUD::OnLocationButtonClicked() {
    Hide();
    ShowView(ViewId::GamePlay::LocationChange);
}

void GameHUD::OnStoreButtonClicked() {
    ShowView(ViewId::GamePlay::Store);
    Hide();
}

void GameHUD::OnRVProfitButtonClicked() {
    if (!AdManager::instance) return;
    platform::Log::Info("Rewarded advert through " + AdManager::instance->node().Name());
    // The callback is a static function, so the reward does not depend on this HUD still existing
    // when the advert ends.
    AdManager::instance->ShowRewardedAd(Placement::HomeDoubleReward, &GameHUD::OnRVProfitRewarded);
}

// Every finished advert adds its minutes on top of a boost that still runs.
void GameHUD::OnRVProfitRewarded(bool success) {
    if (!success) return;
    const platform::DateTime now = TimeManager::CurrentTime();
    const platform::DateTime end = GameConfig::RewardMultiplayerSeconds();
    // With 3 minutes left and a reward of, say, 10, counting goes on from the old end and 13
    // minutes remain. A boost that ended an hour ago counts from now and gives 10.
    const platform::DateTime base = end > now ? end : now;
    const GameConfig* config = GameConfig::Instance();
    // Without a config zero minutes are added, which leaves the end of a running boost where it
    // was.
    const int minutes = config ? config->rewardVideoMultipleTime : 0;
    GameConfig::SetRewardMultiplayerSeconds(base.Add(platform::TimeSpan::FromMinutes(minutes)));
}

void GameHUD::OnSettingButtonClicked() {
    if (SettingPopup::Instance) SettingPopup::Instance->Show();
}

void GameHUD::OnDailyRewardButtonClick() { ShowView(ViewId::GamePlay::DailyReward); }

// As the store button, but at the janitor's offer.
void GameHUD::OnJanitorOfferClicked() {
    if (storeScreen) storeScreen->ScrollToJanitor();
    Hide();
}
