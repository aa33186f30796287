/*
 * Starts the whole game and follows it from the boot scene to a playable location: with a network,
 * without one at first, and again after a restart. Boot only gets the game going;
 * PlayUntilLocation and Seconds move time on, which leaves room in between to find views and hook
 * listeners.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/GameConfig.h"
#include "core/currency/CurrencyManager.h"
#include "scenario_world.h"

namespace {

using pellmora::test::ScenarioTest;

class BootScenario : public ScenarioTest {};

TEST_F(BootScenario, AFirstRunWithNetworkOpensTheFirstLocationAndLiftsTheSplash) {
    platform::LogCapture log;
    Boot();
    platform::View* splash = FirstView(ViewId::Common::Splash);
    platform::View* offline = FirstView(ViewId::Common::NoNetwork);
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(offline, nullptr);
    bool offlineShown = false;
    // Latches the flag, so even a brief showing during the load is caught, which a look at the end
    // would miss.
    offline->onShowStarted.Add([&offlineShown] { offlineShown = true; });
    // Stays below zero until the hide begins, so a listener that did not run would fail the
    // two-second check.
    double hideStarted = -1.0;
    splash->onHideStarted.Add([this, &hideStarted] { hideStarted = engine->Time().time; });

    ASSERT_TRUE(PlayUntilLocation());
    const double located = engine->Time().time;
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Main");
    EXPECT_TRUE(splash->IsVisible());
    EXPECT_EQ(CurrentLevel()->levelConfig->levelIndex, 0);
    EXPECT_TRUE(CurrentLevel()->levelConfig->IsUnlocked());
    EXPECT_THAT(GameConfig::UserName(), ::testing::MatchesRegex("Player_[0-9]{3,7}"));
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 120.0);

    ASSERT_TRUE(RunUntil([splash] { return !splash->IsVisible() && !splash->IsHiding(); }, 5.0));
    EXPECT_NEAR(hideStarted - located, 2.0, 0.1);
    EXPECT_FALSE(offlineShown);
    EXPECT_EQ(log.Count("Waiting for network"), 0);
    EXPECT_TRUE(GameManager::ActiveViews.empty()) << "the splash never enters the list of open views";
    platform::View* loadingView = FirstView(ViewId::GamePlay::Loading);
    ASSERT_NE(loadingView, nullptr);
    EXPECT_FALSE(loadingView->IsVisible());
}

TEST_F(BootScenario, WithoutNetworkTheGameWaitsThenLoadsOnceTheNetworkIsThere) {
    platform::LogCapture log;
    // Set before Boot so that the very first check already finds no network.
    platform::Network::SetOverride(platform::NetworkReachability::Unreachable);
    Boot();
    platform::View* offline = FirstView(ViewId::Common::NoNetwork);
    ASSERT_NE(offline, nullptr);
    Seconds(5.0);
    EXPECT_EQ(log.Count("Waiting for network"), 3);  // at 0.1 s, 2.1 s and 4.1 s
    EXPECT_TRUE(offline->IsVisible());
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "boot");

    platform::Network::SetOverride(platform::NetworkReachability::ViaMobileData);
    Seconds(1.0);
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "boot") << "the next check is at 6.1 s";
    // Time goes from 6.0 s to 6.2 s and so passes the check at 6.1 s, which finds the network and
    // logs no further waiting line.
    Seconds(0.2);
    EXPECT_EQ(log.Count("Waiting for network"), 3);
    EXPECT_FALSE(offline->IsVisible());
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "Main");
    EXPECT_TRUE(PlayUntilLocation());
}

TEST_F(BootScenario, ARestartOnTheSameStoreKeepsTheBalanceAndTheLocation) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    const std::string name = GameConfig::UserName();
    // What buying the next location leaves behind.
    GameManager::instance->levelConfigs[1]->SetIsUnlocked(true);
    // Without the reset, the starting money would be added to the amounts below and the exact
    // comparison after the restart would fail.
    CurrencyManager::ResetBalance();
    CurrencyManager::AddToBalance(CurrencyType::Money, 4321.0);
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 7.0);

    Restart();
    ASSERT_TRUE(PlayUntilLocation());
    // A first run opens index 0; the unlock of index 1 kept in the store moves the player on.
    EXPECT_EQ(CurrentLevel()->levelConfig->levelIndex, 1);
    EXPECT_EQ(GameConfig::UserName(), name);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 4321.0);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 7.0);
}

}  // namespace
