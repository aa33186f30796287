#include <gtest/gtest.h>

#include "PlayDriver.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/ui/Button.h"
#include "scenario_world.h"
#include "ui/hud/GameHUD.h"
#include "ui/screens/DailyRewardManager.h"
#include "ui/screens/LocationChangeScreen.h"
#include "ui/screens/StoreScreen.h"
#include "ui/shop/ShopScreen.h"
#include "ui/tutorial/TutorialManager.h"

namespace {

using pellmora::test::PlayDriver;
using pellmora::test::ScenarioTest;

class TutorialPlaythrough : public ScenarioTest {
protected:
    platform::Node* Hint(int i) const {
        return engine->FindRoot("UI")->Find("Screen/Tutorial/Hints/Hint" + std::to_string(i));
    }
    template <class Screen>
    Screen* ScreenAt(ViewId::GamePlay id) const {
        platform::View* view = FirstView(id);
        return view ? engine->FindFirst<Screen>(true) : nullptr;
    }
    // Plays the driver's cheapest steps until `done` holds.
    bool PlayStepsUntil(PlayDriver& player, const std::function<bool()>& done, double limit) {
        return player.PlayUntil(done, limit);
    }
};

// A fresh install led through the whole tutorial by its hints, through the daily reward at its
// end.
TEST_F(TutorialPlaythrough, AFreshInstallFollowsEveryHintToTheDailyReward) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    PlayDriver player(*engine);
    ASSERT_TRUE(player.WaitUntilPlayable());
    LevelConfig* first = CurrentLevel()->levelConfig;
    GeneratorModel* room = first->generators.front();

    // Steps 0 and 1: the first room and bed, then the first upgrade.
    ASSERT_TRUE(PlayStepsUntil(
        player, [] { return TutorialManager::TutorialStep() >= 2; }, 30 * 60))
        << "stuck at step " << TutorialManager::TutorialStep();
    // Step 2: level 15, then the location button the hint points at.
    ASSERT_TRUE(PlayStepsUntil(
        player, [this] { return Hint(2)->IsShown(); }, 60 * 60));
    EXPECT_GT(room->CurrentLevel(), 14);
    ASSERT_TRUE(player.TapButton(GameHUD::Instance->locationButton.Get()));
    player.Wait(0.5);
    EXPECT_EQ(TutorialManager::TutorialStep(), 3);
    auto* locations = ScreenAt<LocationChangeScreen>(ViewId::GamePlay::LocationChange);
    ASSERT_NE(locations, nullptr);
    player.TapButton(locations->backButton.Get());
    player.Wait(0.5);

    // Step 3: every room at its top, the second location affordable, then bought from the hint.
    LevelConfig* second = GameManager::instance->levelConfigs[1];
    ASSERT_TRUE(PlayStepsUntil(
        player,
        [&] { return first->MaxUpgrades() && CurrencyManager::CanBuy(CurrencyType::Money, second->unlockCost.value); },
        180 * 60));
    player.Wait(1.5);
    EXPECT_TRUE(Hint(4)->IsShown());
    ASSERT_TRUE(player.BuyNextLocation());
    player.Wait(0.5);
    EXPECT_EQ(TutorialManager::TutorialStep(), 4);

    // Step 4: the store, the first box, the wardrobe it ends on, then the daily reward.
    player.Wait(1.5);
    EXPECT_TRUE(Hint(5)->IsShown());
    ASSERT_TRUE(player.TapButton(GameHUD::Instance->storeButton.Get()));
    player.Wait(0.5);
    auto* screen = ScreenAt<StoreScreen>(ViewId::GamePlay::Store);
    ASSERT_NE(screen, nullptr);
    platform::View* box = FirstView(ViewId::GamePlay::Box);
    // The box card lies further down the store's list than the driver scrolls: pressed
    // directly.
    screen->boxSmallButton->onClick.Invoke();
    player.Wait(1.0);
    ASSERT_TRUE(RunUntil([box] { return box->IsVisible() && !box->IsShowing(); }, 10.0))
        << "boxes owned: " << GameConfig::NormalBox();
    player.Tap({540.0f, 960.0f});  // the tap that opens the box
    ASSERT_TRUE(RunUntil([] { return TutorialManager::TutorialStep() == 5; }, 60.0));
    platform::View* wardrobe = FirstView(ViewId::GamePlay::Shop);
    if (wardrobe->IsVisible()) {
        auto* shop = ScreenAt<ShopScreen>(ViewId::GamePlay::Shop);
        ASSERT_NE(shop, nullptr);
        player.Wait(1.5);
        player.TapButton(shop->closeButton.Get());
    }
    platform::View* daily = FirstView(ViewId::GamePlay::DailyReward);
    ASSERT_TRUE(RunUntil([daily] { return daily->IsVisible() && !daily->IsShowing(); }, 10.0));
    EXPECT_TRUE(TutorialManager::isDone);
    auto* reward = engine->FindFirst<DailyRewardManager>(true);
    player.Wait(1.5);
    ASSERT_TRUE(reward->CanClaim());
    ASSERT_TRUE(player.TapButton(reward->claimButton.Get()));
    player.Wait(2.0);
    EXPECT_EQ(DailyRewardManager::RewardStreak(), 1);
}

}  // namespace
