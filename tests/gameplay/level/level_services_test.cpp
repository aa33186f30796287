#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/config/UpgradeModel.h"
#include "core/currency/CurrencyManager.h"
#include "level_world.h"
#include "platform/ui/View.h"
#include "ui/hud/ViewId.h"

namespace level_test {
namespace {

class LevelServices : public LevelWorld {
protected:
    // Real seconds after now at which the investor turns on; none within `limit`.
    std::optional<double> InvestorShowsAfter(double limit) {
        const double from = engine->Time().unscaledTime;
        while (engine->Time().unscaledTime - from < limit) {
            Frames(1);
            if (level->investorButton->node().IsShown()) return engine->Time().unscaledTime - from;
        }
        return std::nullopt;
    }

    int Shown() const {
        int n = 0;
        for (const Ref<Trash>& t : level->janitor->trashList) n += t->IsActive();
        return n;
    }
};

TEST_F(LevelServices, EarningsPerSecondsCountLockedRoomsToo) {
    AddRoom(10.0, 5.0f, 1, true);
    AddRoom(20.0, 10.0f, 2, false);
    for (GeneratorModel* model : levelConfig.generators) model->CalculateStats();
    EXPECT_DOUBLE_EQ(level->EarningsPerSeconds(), 0.25 * (2.0 + 4.0));

    // Read afresh every time: a room's next level counts at once.
    levelConfig.generators[1]->currentProduction = 40.0;
    EXPECT_DOUBLE_EQ(level->EarningsPerSeconds(), 0.25 * (2.0 + 8.0));
}

// The investor comes back after a fresh 40 to 50 s of game time every time it is sent away,
// and a tap on it opens the investor view. At double speed that is 20 to 25 s of real time.
TEST_F(LevelServices, InvestorReturnsAfterARandomIntervalOfGameTime) {
    Node* viewObject = engine->CreateObject("Investor");
    auto* view = viewObject->Add<platform::View>();
    view->category = platform::ViewCategory::GamePlay;
    view->id = static_cast<int>(ViewId::GamePlay::Investor);
    view->Hide(false);
    engine->SetTimeScale(2.0f);
    Start();
    EXPECT_FALSE(level->investorButton->node().IsShown());

    for (int round = 0; round < 3; ++round) {
        const std::optional<double> after = InvestorShowsAfter(60.0);
        ASSERT_TRUE(after) << "round " << round;
        EXPECT_GE(*after, 20.0 - 0.03) << "round " << round;
        EXPECT_LE(*after, 25.0 + 0.03) << "round " << round;
        level->HideInvestor();
        EXPECT_FALSE(level->investorButton->node().IsShown());
    }

    Seconds(30.0);
    ASSERT_TRUE(level->investorButton->node().IsShown());
    level->investorButton->onClick.Invoke();
    EXPECT_TRUE(view->IsVisible());
}

// A location load's reset sends the investor away and ends the spawn loop for good.
TEST_F(LevelServices, GameResetStopsTheLoopAndRetimesTheInvestor) {
    AddRoom(10.0, 5.0f, 1, true);
    Start();
    Seconds(45.0);
    levelConfig.investorShowInterval = {100.0f, 100.0f};

    GameManager::GameReset.Invoke();
    EXPECT_FALSE(level->investorButton->node().IsShown());
    levelConfig.currentCustomersCount = 3;
    Seconds(99.0);
    EXPECT_FALSE(level->investorButton->node().IsShown()) << "an older investor timer survived";
    EXPECT_TRUE(level->customers.empty()) << "the loop still spawns";
    Seconds(1.1);
    EXPECT_TRUE(level->investorButton->node().IsShown());
}

struct TrashCase {
    std::string name;
    int levelIndex;
    float timeScale;
    bool popupFirst12s;  // a screen is open for the first 12 s
    int shownAt6, shownAt13, shownAt21;
};

void PrintTo(const TrashCase& c, std::ostream* os) { *os << c.name; }

class LevelTrash : public LevelServices, public ::testing::WithParamInterface<TrashCase> {};

// Litter every 5 s of real time at a spot not yet showing any; the timer re-arms whether it
// showed litter, found every spot taken, or skipped because a screen was open.
TEST_P(LevelTrash, TimerShowsOneSpotPerFiringAndAlwaysRearms) {
    const TrashCase& c = GetParam();
    levelConfig.levelIndex = c.levelIndex;
    if (c.popupFirst12s) {
        auto* view = engine->CreateObject("Popup")->Add<platform::View>();
        GameManager::ActiveViews.emplace_back(view);
    }
    engine->SetTimeScale(c.timeScale);
    Start();

    Seconds(6.0);
    EXPECT_EQ(Shown(), c.shownAt6);
    Seconds(6.0);
    GameManager::ActiveViews.clear();
    Seconds(1.0);
    EXPECT_EQ(Shown(), c.shownAt13);
    Seconds(8.0);
    EXPECT_EQ(Shown(), c.shownAt21);
}

const TrashCase kTrashCases[] = {
    {"OneSpotPerFiringUntilAllShow", 1, 1.0f, false, 1, 2, 3},
    {"IgnoresTheTimeScale", 1, 0.0f, false, 1, 2, 3},
    {"SkipsWhileAScreenIsOpen", 1, 1.0f, true, 0, 0, 2},
    {"NeverOnTheFirstLocation", 0, 1.0f, false, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Level, LevelTrash, ::testing::ValuesIn(kTrashCases),
                         [](const auto& p) { return p.param.name; });

TEST_F(LevelServices, JanitorOnlyWhenBoughtAndNotOnTheFirstLocation) {
    struct Case {
        bool bought;
        int levelIndex;
        bool active;
    };
    for (const Case c : {Case{false, 1, false}, Case{true, 0, false}, Case{true, 2, true}}) {
        GameConfig::SetJanitor(c.bought);
        levelConfig.levelIndex = c.levelIndex;
        level->SetJanitorState();
        EXPECT_EQ(level->janitor->node().IsShown(), c.active) << c.bought << " " << c.levelIndex;
    }
}

TEST_F(LevelServices, UpgradesAvailableWhenSomeUnboughtOneIsAffordable) {
    auto upgrade = [](const char* id, double price) {
        UpgradeModel u;
        u.key = id;
        u.unlockCost = {CurrencyType::Money, price};
        return u;
    };
    upgrades.upgrades = {upgrade("cheapBought", 10.0), upgrade("dear", 500.0), upgrade("cheap", 100.0)};
    upgrades.upgrades[0].SetIsUnlocked(true);
    CurrencyManager::AddToBalance(CurrencyType::Money, 50.0);
    EXPECT_FALSE(level->AreUpgradesAvailable()) << "only the bought one is affordable";
    CurrencyManager::AddToBalance(CurrencyType::Money, 50.0);
    EXPECT_TRUE(level->AreUpgradesAvailable());
    upgrades.upgrades[2].SetIsUnlocked(true);
    EXPECT_FALSE(level->AreUpgradesAvailable());
}

}  // namespace
}  // namespace level_test
