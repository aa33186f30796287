/*
 * Starts the game as if from notification number 5 and checks that the popup's gift is paid once.
 * The fixture installs the scripted service and sets its intent before booting, so the number is
 * already there when the game starts. The test then waits for the popup, compares its amount with
 * the level's earnings and collects it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/config/LevelConfig.h"
#include "core/currency/CurrencyManager.h"
#include "ScriptedNotificationService.h"
#include "platform/ui/Button.h"
#include "scenario_world.h"
#include "ui/screens/NotificationPopUp.h"

namespace {

// A game started from the investor teaser (number 5), on the real game scene.
class NotificationGiftScenario : public pellmora::test::ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        auto* service = static_cast<platform::ScriptedNotificationService*>(&platform::NotificationService::Install(
            *engine, std::make_unique<platform::ScriptedNotificationService>()));
        service->intent = 5;
        Boot();
    }
};

TEST_F(NotificationGiftScenario, TheInvestorTeaserPaysItsGiftOnce) {
    ASSERT_TRUE(PlayUntilLocation());
    platform::View* view = FirstView(ViewId::GamePlay::Notification);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunUntil([view] { return view->IsVisible() && !view->IsShowing(); }, 60.0));
    auto* gift = view->node().Parent()->Get<NotificationPopUp>();
    ASSERT_NE(gift, nullptr);
    Level* level = CurrentLevel();
    // Earnings per second times a number of seconds: 2 per second over 600 seconds would make
    // 1200.
    const double expected = level->EarningsPerSeconds() * level->levelConfig->investorOfferSecondsOfEarnings;
    ASSERT_GT(expected, 0.0);
    EXPECT_DOUBLE_EQ(gift->RewardAmount(), expected);

    const double before = CurrencyManager::GetBalance(CurrencyType::Money);
    gift->collectReward->onClick.Invoke();
    // Pressed again with no frame in between; a second payment would make the difference twice the
    // expected amount.
    gift->collectReward->onClick.Invoke();
    Seconds(4.0);
    EXPECT_FALSE(view->IsVisible());
    // A difference of two balances: equal up to the rounding of the larger one.
    EXPECT_NEAR(CurrencyManager::GetBalance(CurrencyType::Money) - before, expected, 1e-9 * (before + expected));
}

}  // namespace
