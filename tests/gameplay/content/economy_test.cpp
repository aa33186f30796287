/*
 * Checks the prices and upgrades authored in the real content folder, without building a level or
 * running a frame. SetUp loads the three location configurations in order, and the tests walk that
 * list to compare rooms within a location and prices between neighbouring locations. Upgrade keys
 * and effects are gathered over the whole list before they are judged.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "platform/content/ContentLibrary.h"

namespace {

// What the authored economy must hold before anyone plays it; how long it takes to play is
// measured on the real game by the economy scenario.
class EconomyTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Index n - 1 holds location n, and the price comparisons between neighbours rely on that
        // order.
        for (int n = 1; n <= 3; ++n)
            locations.push_back(library.Asset<LevelConfig>("locations/location" + std::to_string(n)));
    }

    platform::ContentLibrary library{PELLMORA_SOURCE_CONTENT_DIR};
    std::vector<LevelConfig*> locations;
};

TEST_F(EconomyTest, PlayStartsWithTheStartingMoneyAndPricesRise) {
    EXPECT_EQ(locations[0]->unlockCost.value, 0.0) << "the first location is open from the start";
    EXPECT_EQ(locations[0]->initialMoney, 120.0);
    for (std::size_t i = 0; i < locations.size(); ++i) {
        const LevelConfig* config = locations[i];
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(config->generators.empty());
        const GeneratorModel* first = config->generators.front();
        EXPECT_EQ(first->generatorUnlockCost.id, CurrencyType::Money);
        EXPECT_LE(first->generatorUnlockCost.value, config->initialMoney)
            << config->title << ": the first room must be affordable";
        // Starts at 1 to compare each room with the one before it. The comparison is strict, so
        // two equal prices fail.
        for (std::size_t r = 1; r < config->generators.size(); ++r)
            EXPECT_GT(config->generators[r]->generatorUnlockCost.value,
                      config->generators[r - 1]->generatorUnlockCost.value)
                << config->generators[r]->id;
        if (i > 0) {
            EXPECT_EQ(config->unlockCost.id, CurrencyType::Money);
            EXPECT_GT(config->unlockCost.value, locations[i - 1]->unlockCost.value);
        }
    }
}

// With no room open nothing earns: an upgrade bought from the starting money must leave the
// first room affordable, or the player is stuck for good.
TEST_F(EconomyTest, NoUpgradeCanStrandTheStartingMoney) {
    for (const LevelConfig* config : locations) {
        const double start = config->initialMoney;
        const double room = config->generators.front()->generatorUnlockCost.value;
        for (const UpgradeModel& u : config->upgrades->upgrades) {
            if (u.unlockCost.id != CurrencyType::Money) continue;
            const bool affordableAtStart = u.unlockCost.value <= start;
            // With 120 to start and a room at 100, an upgrade at 20 leaves exactly 100 and passes,
            // one at 21 leaves 99 and fails, and one at 121 passes because it cannot be bought
            // yet.
            EXPECT_TRUE(!affordableAtStart || start - u.unlockCost.value >= room) << u.key;
        }
    }
}

TEST_F(EconomyTest, UpgradesOnSaleHaveAnEffectAndTheirOwnKeys) {
    std::set<eUpgradeType> effects;
    // Declared outside the location loop, so a key has to be unique across all three locations,
    // not just within its own.
    std::set<std::string> keys;
    for (const LevelConfig* config : locations) {
        ASSERT_NE(config->upgrades, nullptr);
        for (const UpgradeModel& u : config->upgrades->upgrades) {
            effects.insert(u.rewardType);
            EXPECT_TRUE(keys.insert(u.key).second) << "two upgrades share the key " << u.key;
            EXPECT_GT(u.unlockCost.value, 0.0) << u.key;
            EXPECT_GT(u.rewardAmount, 0.0) << u.key;
            const bool perRoom =
                u.rewardType == eUpgradeType::GeneratorProduction || u.rewardType == eUpgradeType::GeneratorTime;
            // Comparing the two booleans catches both mistakes: a room upgrade without a room, and
            // another kind that names one.
            EXPECT_EQ(u.generator != nullptr, perRoom) << u.key << ": a room upgrade names its room, no other does";
        }
    }
    // The effects come from all locations together, so it is enough that one of them sells a given
    // type.
    for (eUpgradeType t : {eUpgradeType::GeneratorProduction, eUpgradeType::GeneratorTime, eUpgradeType::AddCustomer,
                           eUpgradeType::AddAssistant, eUpgradeType::AssistantSpeed})
        EXPECT_TRUE(effects.contains(t)) << "no upgrade of type " << static_cast<int>(t);
    // Nothing reads the master production factor: selling it would take diamonds for nothing.
    EXPECT_FALSE(effects.contains(eUpgradeType::MasterProductionMultiplier));
}

}  // namespace
