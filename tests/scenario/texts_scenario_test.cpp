/*
 * Changes boost times and reward amounts in the running game, shows the views that advertise them,
 * and compares their labels with the new values. A label with a fixed text, or one filled before
 * the change, would fail.
 */
#include <gtest/gtest.h>

#include "core/config/GameConfig.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "scenario_world.h"
#include "ui/screens/DailyRewardManager.h"
#include "ui/screens/NotificationConsent.h"
#include "ui/screens/StoreScreen.h"

namespace {

class TextsScenario : public pellmora::test::ScenarioTest {};

// Offers that state a setting say what the setting is, whatever it is.
TEST_F(TextsScenario, OffersThatStateASettingSayItsValue) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    GameConfig* settings = GameConfig::Instance();
    // Settings are changed before the views are shown, so the texts have the new numbers to read
    // when they appear.
    settings->shopSmallMultipleTime = 45;
    settings->shopBigMultipleTime = 12;
    auto* daily = engine->FindFirst<DailyRewardManager>(true);
    // Each reward is rebuilt around its own clearedGo and amountText, so only the type and amount
    // change and the label checked later is still the one on screen.
    daily->rewards[2] = {daily->rewards[2].clearedGo, RewardType::DoubleBoost, 15, daily->rewards[2].amountText};
    daily->rewards[4] = {daily->rewards[4].clearedGo, RewardType::FiveTimesBoost, 60, daily->rewards[4].amountText};
    daily->rewards[5] = {daily->rewards[5].clearedGo, RewardType::Diamond, 40, daily->rewards[5].amountText};
    auto* consent = engine->FindFirst<NotificationConsent>(true);
    consent->rewardAmount = 35;

    FirstView(ViewId::GamePlay::Store)->Show(false);
    FirstView(ViewId::GamePlay::DailyReward)->Show(false);
    FirstView(ViewId::GamePlay::NotificationConsent)->Show(false);
    Seconds(1.5);
    const auto* screen = engine->FindFirst<StoreScreen>(true);
    EXPECT_EQ(screen->money2XBoostNameText->Text(), "2x profit for 45 minutes");
    EXPECT_EQ(screen->money5XBoostNameText->Text(), "5x profit for 12 minutes");
    // Neither this offer nor reward 0 below is altered by the test, so both must match the values
    // in the game's content.
    EXPECT_EQ(screen->goldenEntranceNameText->Text(), "Golden entrance: +2x profit forever");
    EXPECT_EQ(daily->rewards[2].amountText->Text(), "x2 15 min");
    EXPECT_EQ(daily->rewards[4].amountText->Text(), "x2 60 min") << "it lengthens the store's x2 boost";
    EXPECT_EQ(daily->rewards[5].amountText->Text(), "<sprite=1> 40");
    EXPECT_EQ(daily->rewards[0].amountText->Text(), "<sprite=0> 500");
    EXPECT_EQ(consent->pitchText->Text(), "Allow notifications and get 35 diamonds!");
}

}  // namespace
