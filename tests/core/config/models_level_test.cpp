/*
 * Checks how a location gathers its bought upgrades into crew sizes and factors, and how its
 * unlock and completion are read. CalculateLevelStates starts from the location's initial values,
 * applies the bought upgrades and writes production and time factors into the rooms, whose own
 * CalculateStats must run afterwards to use them. Bought flags and room levels live in the
 * preference store, so they depend on keys and not on the objects. The last test repeats the
 * calculation on a location read from content files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/config/UpgradeModel.h"
#include "platform/content/ContentLibrary.h"
#include "platform/prefs/Preferences.h"

namespace {

std::filesystem::path LevelModelFixtures() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

UpgradeModel Upgrade(std::string key, eUpgradeType type, double amount, GeneratorModel* generator = nullptr) {
    UpgradeModel u;
    u.key = std::move(key);
    u.rewardType = type;
    u.rewardAmount = amount;
    u.generator = generator;
    return u;
}

// A location with two rooms and a fixed starting crew.
class LevelConfigTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (GeneratorModel* room : {&roomA, &roomB}) {
            room->totalLevels = 10;
            room->checkpointLevels = {CheckpointModel{}};
        }
        roomA.id = "a";
        roomB.id = "b";
        // The index also forms the location's unlock key, 3IsUnlocked.
        location.levelIndex = 3;
        location.initialCustomerCount = 4;
        location.initialAssistantsCount = 2;
        // The location refers to the fixture's rooms by address, so the factors it sets can be
        // read straight from roomA and roomB.
        location.generators = {&roomA, &roomB};
        location.upgrades = &upgrades;
    }

    void Buy(UpgradeModel upgrade) {
        // The flag goes into the preference store under the upgrade's key, so it still holds after
        // the object is moved into the list.
        upgrade.SetIsUnlocked(true);
        upgrades.upgrades.push_back(std::move(upgrade));
    }

    GeneratorModel roomA;
    GeneratorModel roomB;
    PrestigeUpgrades upgrades;
    LevelConfig location;
};

TEST_F(LevelConfigTest, NothingBoughtGivesTheStartingValues) {
    upgrades.upgrades.push_back(Upgrade("chairs", eUpgradeType::AddCustomer, 5));  // not bought
    // Stands for factors left by an earlier calculation: they must go back to 1 even though no
    // bought upgrade touches them.
    roomA.currentProductionMultiple = 9;
    roomB.currentTimeMultiple = 0.1f;
    location.CalculateLevelStates();
    EXPECT_EQ(location.currentCustomersCount, 4);
    EXPECT_EQ(location.currentAssistantCount, 2.0f);
    EXPECT_EQ(location.assistantSpeedMultiple, 1.0f);
    EXPECT_EQ(location.masterProductionMultiple, 1.0f);
    for (GeneratorModel* room : {&roomA, &roomB}) {
        EXPECT_EQ(room->currentProductionMultiple, 1) << room->id;
        EXPECT_EQ(room->currentTimeMultiple, 1.0f) << room->id;
    }
}

// One bought upgrade of each effect, on a location that starts with 4 customers and
// 2 assistants; amounts are cut toward zero where the effect counts whole things.
TEST_F(LevelConfigTest, EachEffectOfABoughtUpgrade) {
    struct Case {
        const char* name;
        eUpgradeType type;
        double amount;
        int customers;
        float assistants;
        float speed;
        float master;
        int productionA;
        float timeA;
    };
    // The counts start at 4 customers and 2 assistants: 2.99 adds 2 customers, -1.5 takes away 1,
    // and 2.7 adds 2 assistants. Production 1.9 is cut to 1 and added to 1, giving 2. Speed and
    // master keep the fraction, 1 + 0.35 and 1 + 1.5, while time is multiplied, 1 × 0.8. A type
    // outside the known ones changes nothing.
    const Case cases[] = {
        {"none", eUpgradeType::None, 3, 4, 2, 1, 1, 1, 1},
        {"production", eUpgradeType::GeneratorProduction, 1.9, 4, 2, 1, 1, 2, 1},
        {"time", eUpgradeType::GeneratorTime, 0.8, 4, 2, 1, 1, 1, 0.8f},
        {"customers", eUpgradeType::AddCustomer, 2.99, 6, 2, 1, 1, 1, 1},
        {"customers negative", eUpgradeType::AddCustomer, -1.5, 3, 2, 1, 1, 1, 1},
        {"assistants", eUpgradeType::AddAssistant, 2.7, 4, 4, 1, 1, 1, 1},
        {"speed", eUpgradeType::AssistantSpeed, 0.35, 4, 2, 1.35f, 1, 1, 1},
        {"master", eUpgradeType::MasterProductionMultiplier, 1.5, 4, 2, 1, 2.5f, 1, 1},
        {"unknown", static_cast<eUpgradeType>(7), 3, 4, 2, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the key u, so the flag of the previous case is removed before the next
        // purchase.
        platform::Preferences::Store().DeleteAll();
        upgrades.upgrades.clear();
        // Room A is passed for the crew effects too, which shows that they leave its factors at 1.
        Buy(Upgrade("u", c.type, c.amount, &roomA));
        location.CalculateLevelStates();
        EXPECT_EQ(location.currentCustomersCount, c.customers);
        EXPECT_EQ(location.currentAssistantCount, c.assistants);
        EXPECT_FLOAT_EQ(location.assistantSpeedMultiple, c.speed);
        EXPECT_FLOAT_EQ(location.masterProductionMultiple, c.master);
        EXPECT_EQ(roomA.currentProductionMultiple, c.productionA);
        EXPECT_FLOAT_EQ(roomA.currentTimeMultiple, c.timeA);
        EXPECT_EQ(roomB.currentProductionMultiple, 1);
        EXPECT_EQ(roomB.currentTimeMultiple, 1.0f);
    }
}

TEST_F(LevelConfigTest, EffectsAddUpOrMultiplyAndRecalculationIsStable) {
    Buy(Upgrade("t1", eUpgradeType::GeneratorTime, 0.5, &roomB));
    Buy(Upgrade("t2", eUpgradeType::GeneratorTime, 0.5, &roomB));
    // The amounts are cut one by one before adding, 1 + 1 + 1 = 3. Cutting their sum of 3.8
    // instead would give 4.
    Buy(Upgrade("p1", eUpgradeType::GeneratorProduction, 1.9, &roomB));
    Buy(Upgrade("p2", eUpgradeType::GeneratorProduction, 1.9, &roomB));
    Buy(Upgrade("s1", eUpgradeType::AssistantSpeed, 0.25, nullptr));
    Buy(Upgrade("s2", eUpgradeType::AssistantSpeed, 0.5, nullptr));
    Buy(Upgrade("c1", eUpgradeType::AddAssistant, 1, nullptr));
    Buy(Upgrade("c2", eUpgradeType::AddAssistant, 2.2, nullptr));
    // The second run must match the first. Carrying on from the old result would turn the time
    // factor 0.25 into 0.0625.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        location.CalculateLevelStates();
        EXPECT_EQ(roomB.currentTimeMultiple, 0.25f);
        EXPECT_EQ(roomB.currentProductionMultiple, 3);
        EXPECT_EQ(roomA.currentProductionMultiple, 1);
        EXPECT_EQ(location.assistantSpeedMultiple, 1.75f);
        EXPECT_EQ(location.currentAssistantCount, 5.0f);
    }
}

// The location only sets the factors; a room's numbers follow at its next calculation.
TEST_F(LevelConfigTest, RoomsTakeTheFactorsAtTheirNextCalculation) {
    roomA.baseProduction = roomA.maxProduction = 40;
    roomA.checkpointLevels.assign(1, CheckpointModel{});
    roomA.checkpointLevels[0].time = 6.0f;
    // More laps than the room has levels, so the milestone is not passed and its factors stay out
    // of the numbers. Its 6 seconds apply all the same.
    roomA.checkpointLevels[0].laps = 20;
    roomA.CalculateStats();
    Buy(Upgrade("prod", eUpgradeType::GeneratorProduction, 2, &roomA));
    Buy(Upgrade("time", eUpgradeType::GeneratorTime, 0.5, &roomA));
    location.CalculateLevelStates();
    EXPECT_EQ(roomA.currentProduction, 40.0);
    EXPECT_EQ(roomA.currentTime, 6.0f);
    // Now the factors count: 40 × (1 + 2) = 120 and 6 × 0.5 = 3.
    roomA.CalculateStats();
    EXPECT_EQ(roomA.currentProduction, 120.0);
    EXPECT_EQ(roomA.currentTime, 3.0f);
}

TEST_F(LevelConfigTest, UpgradeFlagIsStoredUnderItsKey) {
    UpgradeModel first = Upgrade("clinic_chairs", eUpgradeType::AddCustomer, 1);
    // Two separate upgrades with one key share one flag, so buying or clearing either does the
    // same to the other. Upgrades that are to be bought separately need different keys.
    UpgradeModel twin = Upgrade("clinic_chairs", eUpgradeType::AddAssistant, 1);
    EXPECT_FALSE(first.IsUnlocked());
    first.SetIsUnlocked(true);
    EXPECT_EQ(platform::Preferences::Store().GetInt("clinic_chairsIsUnlocked", -1), 1);
    EXPECT_TRUE(twin.IsUnlocked());
    twin.SetIsUnlocked(false);
    EXPECT_FALSE(first.IsUnlocked());
}

TEST_F(LevelConfigTest, LocationUnlockDefaultsToAFreePrice) {
    auto& store = platform::Preferences::Store();
    // While no flag is stored the price decides: 0 reads as unlocked and 2500 as locked.
    location.unlockCost.value = 0;
    EXPECT_TRUE(location.IsUnlocked());
    location.unlockCost.value = 2500;
    EXPECT_FALSE(location.IsUnlocked());

    location.SetIsUnlocked(true);
    EXPECT_EQ(store.GetInt("3IsUnlocked", -1), 1);
    EXPECT_TRUE(location.IsUnlocked());
    // A stored flag outranks the price: the location is free again, yet the stored 0 keeps it
    // locked.
    location.unlockCost.value = 0;
    location.SetIsUnlocked(false);
    EXPECT_EQ(store.GetInt("3IsUnlocked", -1), 0);
    EXPECT_FALSE(location.IsUnlocked());
}

TEST_F(LevelConfigTest, MaxUpgradesWhenEveryRoomIsAtItsLastLevel) {
    // With no rooms there is none below its last level, so the answer is true.
    LevelConfig empty;
    EXPECT_TRUE(empty.MaxUpgrades());

    EXPECT_FALSE(location.MaxUpgrades());
    roomA.SetCurrentLevel(10);
    EXPECT_FALSE(location.MaxUpgrades());
    roomB.SetCurrentLevel(99);  // clamps to the last level
    EXPECT_TRUE(location.MaxUpgrades());
}

TEST_F(LevelConfigTest, LocationLoadsFromContent) {
    platform::ContentLibrary library(LevelModelFixtures());
    auto* clinic = library.Asset<LevelConfig>("locations/clinic");
    ASSERT_NE(clinic, nullptr);
    EXPECT_EQ(clinic->levelIndex, 4);
    EXPECT_EQ(clinic->investorShowInterval, glm::vec2(20, 45));
    EXPECT_EQ(clinic->investorOfferRoundToNearest, 50.0);
    EXPECT_EQ(clinic->levelTemplate.Id(), "clinic");
    EXPECT_EQ(clinic->unlockCost.value, 5000.0);
    EXPECT_EQ(clinic->cameraPanRange, glm::vec2(-12, 30));
    EXPECT_EQ(clinic->initialMoney, 800.0);
    ASSERT_EQ(clinic->generators.size(), 2u);
    GeneratorModel* triage = clinic->generators[0];
    // Both routes must reach one shared object, or a factor set through the location would miss
    // the room that others hold.
    EXPECT_EQ(triage, library.Asset<GeneratorModel>("rooms/triage"));
    EXPECT_EQ(triage->generatorUnlockCost.value, 250.0);
    ASSERT_NE(triage->generatorIcon, nullptr);
    EXPECT_EQ(triage->generatorIcon->name, "triage");
    EXPECT_EQ(triage->upgradeCurrency, CurrencyType::Diamond);
    ASSERT_EQ(triage->checkpointLevels.size(), 2u);
    EXPECT_EQ(triage->checkpointLevels[0].reward.id, CurrencyType::Diamond);
    EXPECT_EQ(triage->checkpointLevels[0].productionMultiple, 2.0f);  // a new record's value
    EXPECT_TRUE(triage->checkpointLevels[1].unlockArea);
    ASSERT_EQ(triage->miscInConfig.size(), 1u);
    EXPECT_EQ(triage->miscInConfig[0].mesh->shape, "cylinder");
    // The authored straight line replaces the default ease-in-out.
    EXPECT_FLOAT_EQ(triage->productionCurve.Evaluate(0.25f), 0.25f);
    // The price curve still gives the default ease-in-out: 3 × 0.0625 − 2 × 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(triage->upgradeCostCurve.Evaluate(0.25f), 0.15625f);

    ASSERT_NE(clinic->upgrades, nullptr);
    ASSERT_EQ(clinic->upgrades->upgrades.size(), 2u);
    const UpgradeModel& time = clinic->upgrades->upgrades[0];
    EXPECT_EQ(time.rewardType, eUpgradeType::GeneratorTime);
    EXPECT_EQ(time.generator, triage);
    EXPECT_EQ(time.upgradeIcon, triage->generatorIcon);  // one shared picture
    EXPECT_EQ(clinic->upgrades->upgrades[1].rewardType, eUpgradeType::AddCustomer);
    EXPECT_EQ(clinic->upgrades->upgrades[1].unlockCost.id, CurrencyType::Diamond);

    for (UpgradeModel& u : clinic->upgrades->upgrades) u.SetIsUnlocked(true);
    clinic->CalculateLevelStates();
    EXPECT_EQ(clinic->currentCustomersCount, 5);
    EXPECT_EQ(clinic->currentAssistantCount, 2.0f);
    // The time upgrade points at triage, so that room alone gets the factor and the second one
    // stays at 1.
    EXPECT_EQ(triage->currentTimeMultiple, 0.5f);
    EXPECT_EQ(clinic->generators[1]->currentTimeMultiple, 1.0f);
}

}  // namespace
