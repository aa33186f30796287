#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "platform/content/ContentLibrary.h"

namespace {

// How long the authored economy takes to play, from the rooms' own formulas: a player who always
// buys the cheapest next step (the next room, or one level of an open room) and, while saving
// up, earns what the location's open rooms yield by the level's earnings estimate.
struct Playthrough {
    double seconds = 0;
    double finalEarnings = 0;  // per second, every room at its last level
};

double Earnings(const LevelConfig& config) {
    double sum = 0;
    for (const GeneratorModel* g : config.generators)
        if (g->IsUnlocked()) sum += g->currentProduction / g->currentTime * g->currentBeds;
    return 0.25 * sum;
}

Playthrough Play(LevelConfig& config) {
    config.CalculateLevelStates();  // nothing bought: every factor 1
    Playthrough p;
    double money = config.initialMoney;
    for (;;) {
        GeneratorModel* pick = nullptr;
        double price = std::numeric_limits<double>::infinity();
        bool previousOpen = true;
        for (GeneratorModel* g : config.generators) {
            g->CalculateStats();
            double step = std::numeric_limits<double>::infinity();
            if (!g->IsUnlocked()) {
                if (previousOpen) step = g->generatorUnlockCost.value;
            } else if (g->CurrentLevel() < g->totalLevels) {
                step = g->currentUpgradeCost;
            }
            if (step < price) price = step, pick = g;
            previousOpen = g->IsUnlocked();
        }
        if (!pick) break;

        if (money < price) {
            const double rate = Earnings(config);
            if (rate <= 0) return {std::numeric_limits<double>::infinity(), 0};
            p.seconds += (price - money) / rate;
            money = price;
        }
        money -= price;
        if (!pick->IsUnlocked()) {
            pick->SetIsUnlocked(true);
        } else {
            const int passed = pick->currentCheckpoint;
            pick->SetCurrentLevel(pick->CurrentLevel() + 1);
            pick->CalculateStats();
            for (int i = passed; i < pick->currentCheckpoint; ++i) {
                const Currency& reward = pick->checkpointLevels[static_cast<std::size_t>(i)].reward;
                if (reward.id == CurrencyType::Money) money += reward.value;
            }
        }
        for (GeneratorModel* g : config.generators) g->CalculateStats();
    }
    p.finalEarnings = Earnings(config);
    return p;
}

class EconomyTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int n = 1; n <= 3; ++n) locations.push_back(library.Asset<LevelConfig>("locations/location" + std::to_string(n)));
    }

    platform::ContentLibrary library{PELLMORA_SOURCE_CONTENT_DIR};
    std::vector<LevelConfig*> locations;
};

TEST_F(EconomyTest, EachLocationTakesAboutAnHourOfActivePlay) {
    for (LevelConfig* config : locations) {
        const Playthrough p = Play(*config);
        EXPECT_GT(p.seconds, 40 * 60.0) << config->title << " is over too soon";
        EXPECT_LT(p.seconds, 90 * 60.0) << config->title << " drags on";
        EXPECT_TRUE(config->MaxUpgrades()) << config->title << ": the playthrough reached every last level";
    }
}

TEST_F(EconomyTest, PlayStartsWithTheStartingMoneyAndPricesRise) {
    EXPECT_EQ(locations[0]->unlockCost.value, 0.0) << "the first location is open from the start";
    EXPECT_EQ(locations[0]->initialMoney, 120.0);
    for (const LevelConfig* config : locations) {
        ASSERT_FALSE(config->generators.empty());
        const GeneratorModel* first = config->generators.front();
        EXPECT_EQ(first->generatorUnlockCost.id, CurrencyType::Money);
        EXPECT_LE(first->generatorUnlockCost.value, config->initialMoney) << config->title << ": the first room must be affordable";
        for (std::size_t i = 1; i < config->generators.size(); ++i)
            EXPECT_GT(config->generators[i]->generatorUnlockCost.value, config->generators[i - 1]->generatorUnlockCost.value)
                << config->generators[i]->id;
    }
}

// The next location is bought with what the finished one earns: neither at once nor after an age.
TEST_F(EconomyTest, TheNextLocationCostsMinutesOfTheFinishedOnesEarnings) {
    for (std::size_t i = 1; i < locations.size(); ++i) {
        const Playthrough previous = Play(*locations[i - 1]);
        const double minutes = locations[i]->unlockCost.value / previous.finalEarnings / 60.0;
        EXPECT_EQ(locations[i]->unlockCost.id, CurrencyType::Money);
        EXPECT_GT(locations[i]->unlockCost.value, locations[i - 1]->unlockCost.value);
        EXPECT_GT(minutes, 2.0) << locations[i]->title;
        EXPECT_LT(minutes, 30.0) << locations[i]->title;
    }
}

TEST_F(EconomyTest, UpgradesCoverEveryEffectAndHaveTheirOwnKeys) {
    std::set<eUpgradeType> effects;
    std::set<std::string> keys;
    for (const LevelConfig* config : locations) {
        ASSERT_NE(config->upgrades, nullptr);
        for (const UpgradeModel& u : config->upgrades->upgrades) {
            effects.insert(u.rewardType);
            EXPECT_TRUE(keys.insert(u.key).second) << "two upgrades share the key " << u.key;
            EXPECT_GT(u.unlockCost.value, 0.0) << u.key;
            EXPECT_GT(u.rewardAmount, 0.0) << u.key;
        }
    }
    for (eUpgradeType t : {eUpgradeType::GeneratorProduction, eUpgradeType::GeneratorTime, eUpgradeType::AddCustomer,
                           eUpgradeType::AddAssistant, eUpgradeType::AssistantSpeed,
                           eUpgradeType::MasterProductionMultiplier})
        EXPECT_TRUE(effects.contains(t)) << "no upgrade of type " << static_cast<int>(t);
}

}  // namespace
