/*
 * Checks how a GeneratorModel turns its stored level into production, price, time and beds, and
 * how level changes are stored and announced. The calculation tests fill in a room and call
 * CalculateStats, which must run again after a level or factor changes because its results are
 * plain fields. The curve is read at level over totalLevels, while milestones are passed by adding
 * up laps along the list. The later tests use the setters and run frames to see when listeners are
 * called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/GeneratorModel.h"
#include "platform/prefs/Preferences.h"

namespace {

// The laps are the levels of this stretch alone, not a running total. Unless told otherwise,
// passing the milestone doubles production and multiplies the price by 1.5.
CheckpointModel Milestone(float time, int laps, bool unlockArea, float productionMultiple = 2.0f,
                          float costMultiple = 1.5f) {
    CheckpointModel c;
    c.time = time;
    c.laps = laps;
    c.unlockArea = unlockArea;
    c.productionMultiple = productionMultiple;
    c.costMultiple = costMultiple;
    return c;
}

// Production and price both from 0 to 100 over 30 levels, three stretches of 10 levels
// (5, 4 and 3 s; the second and third milestones each add a bed).
void MakeThirtyLevelRoom(GeneratorModel& room) {
    room.id = "ward";
    room.baseProduction = 0;
    room.maxProduction = 100;
    room.baseUpgradeCost = 0;
    room.maxUpgradeCost = 100;
    room.totalLevels = 30;
    room.checkpointLevels = {Milestone(5, 10, false), Milestone(4, 10, true), Milestone(3, 10, true)};
}

// Goes around SetCurrentLevel, so nothing is clamped or announced and the test sees CalculateStats
// by itself.
void StoreLevel(const GeneratorModel& room, int level) {
    platform::Preferences::Store().SetInt(room.Key() + "CurrentLevel", level);
}

class GeneratorModelTest : public pellmora::test::EngineTest {
protected:
    GeneratorModel room;
};

TEST_F(GeneratorModelTest, WorkedExampleRows) {
    MakeThirtyLevelRoom(room);
    struct Row {
        int level;
        int checkpoint;
        float progress;
        double production;
        double price;
        float time;
        int beds;
    };
    // Level 15 of 30 is halfway along the curve, where the blend is 50. One milestone is passed,
    // giving 50 × 2 = 100 production and 50 × 1.5 = 75 price. At level 30 the blend is 100 and
    // three milestones give 100 × 8 = 800 and 100 × 3.375 = 337.5.
    for (const Row& row : {Row{15, 1, 0.5f, 100.0, 75.0, 5.0f, 1}, Row{30, 3, 1.0f, 800.0, 337.5, 3.0f, 3}}) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        StoreLevel(room, row.level);
        room.CalculateStats();
        EXPECT_EQ(room.currentCheckpoint, row.checkpoint);
        EXPECT_EQ(room.currentCheckpointProgress, row.progress);
        EXPECT_EQ(room.currentProduction, row.production);
        EXPECT_EQ(room.currentUpgradeCost, row.price);
        EXPECT_EQ(room.currentTime, row.time);
        EXPECT_EQ(room.currentBeds, row.beds);
    }

    StoreLevel(room, 25);
    room.CalculateStats();
    EXPECT_EQ(room.currentCheckpoint, 2);
    EXPECT_EQ(room.currentCheckpointProgress, 0.5f);
    EXPECT_EQ(room.currentTime, 4.0f);
    EXPECT_EQ(room.currentBeds, 2);
}

// Every level of the worked example against its closed form: milestones passed = level / 10,
// ease-in-out blend 3t² − 2t³, doubled production and 1.5× price per milestone.
TEST_F(GeneratorModelTest, WorkedExampleEveryLevel) {
    MakeThirtyLevelRoom(room);
    // Indexed by milestones passed. The first milestone's 5 seconds stand twice because they
    // already apply before that milestone is reached.
    const float times[] = {5, 5, 4, 3};
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        StoreLevel(room, level);
        room.CalculateStats();

        const int passed = level / 10;
        // Level 30 needs its own case: 30 % 10 would give 0, but with no milestone left to work
        // towards the progress stays at 1.
        const float progress = level == 30 ? 1.0f : static_cast<float>(level % 10) / 10.0f;
        const double t = static_cast<float>(level) / 30.0f;
        const double blend = 100.0 * (3 * t * t - 2 * t * t * t);
        EXPECT_EQ(room.currentCheckpoint, passed);
        EXPECT_FLOAT_EQ(room.currentCheckpointProgress, progress);
        EXPECT_EQ(room.currentBeds, 1 + (passed >= 2) + (passed >= 3));
        EXPECT_EQ(room.currentTime, times[passed]);
        EXPECT_NEAR(room.currentProduction, blend * std::pow(2.0, passed), 1e-3);
        EXPECT_NEAR(room.currentUpgradeCost, blend * std::pow(1.5, passed), 1e-3);
    }
}

TEST_F(GeneratorModelTest, FreshRoomIsLockedAtLevelOne) {
    room.id = "lab";
    room.baseProduction = 1;
    room.maxProduction = 3;
    room.baseUpgradeCost = 10;
    room.maxUpgradeCost = 30;
    room.totalLevels = 2;
    // Nothing is stored for this room, so it is at level 1 of 2 and the curve gives 0.5.
    // Production is 1 + 2 × 0.5 = 2 and the price 10 + 20 × 0.5 = 20. The milestone ahead already
    // lends its time, but not its bed or factors.
    room.checkpointLevels = {Milestone(6, 2, true)};

    EXPECT_FALSE(room.IsUnlocked());
    EXPECT_EQ(room.CurrentLevel(), 1);
    room.CalculateStats();
    EXPECT_EQ(room.currentCheckpoint, 0);
    EXPECT_FLOAT_EQ(room.currentCheckpointProgress, 0.5f);
    EXPECT_EQ(room.currentBeds, 1);
    EXPECT_EQ(room.currentTime, 6.0f);
    EXPECT_EQ(room.currentProduction, 2.0);
    EXPECT_EQ(room.currentUpgradeCost, 20.0);
}

// The products are taken milestone by milestone in list order, the last passed milestone's
// time wins, and the upgrade factors touch production and time but never the price.
TEST_F(GeneratorModelTest, MilestonesAndUpgradeFactorsApply) {
    room.id = "surgery";
    // Equal base and maximum values take the curve out of the result, leaving 10 for production
    // and 8 for the price before the milestone factors.
    room.baseProduction = 10;
    room.maxProduction = 10;
    room.baseUpgradeCost = 8;
    room.maxUpgradeCost = 8;
    room.totalLevels = 12;
    room.checkpointLevels = {Milestone(9, 3, true, 3.0f, 1.25f), Milestone(7.5f, 3, false, 0.5f, 2.0f),
                             Milestone(6, 3, true, 4.0f, 0.75f), Milestone(2, 3, true, 10.0f, 10.0f)};
    // Nine levels use up the first three stretches of 3, so the fourth milestone with its factors
    // of 10 must not count. Production becomes 60 and the price 15.
    StoreLevel(room, 9);
    room.CalculateStats();
    EXPECT_EQ(room.currentCheckpoint, 3);
    EXPECT_EQ(room.currentCheckpointProgress, 0.0f);
    EXPECT_EQ(room.currentBeds, 3);
    EXPECT_EQ(room.currentTime, 6.0f);
    EXPECT_DOUBLE_EQ(room.currentProduction, 10.0 * 3 * 0.5 * 4);
    EXPECT_DOUBLE_EQ(room.currentUpgradeCost, 8.0 * 1.25 * 2 * 0.75);

    room.currentProductionMultiple = 3;
    room.currentTimeMultiple = 0.5f;
    // Starts over from the base values, so the new factors give 60 × 3 = 180 and 6 × 0.5 = 3
    // seconds.
    room.CalculateStats();
    EXPECT_DOUBLE_EQ(room.currentProduction, 10.0 * 3 * 0.5 * 4 * 3);
    EXPECT_EQ(room.currentTime, 3.0f);
    EXPECT_DOUBLE_EQ(room.currentUpgradeCost, 8.0 * 1.25 * 2 * 0.75);
}

// Money grows far past what a float can hold exactly.
TEST_F(GeneratorModelTest, ProductionKeepsDoublePrecision) {
    room.id = "vault";
    room.baseProduction = 0.1;
    room.maxProduction = 123456789012.345;
    room.baseUpgradeCost = 7.7;
    room.maxUpgradeCost = 98765432109.876;
    room.totalLevels = 4;
    room.checkpointLevels = {Milestone(1, 2, false, 1.1f, 1.3f), Milestone(1, 2, false)};
    room.currentProductionMultiple = 7;
    StoreLevel(room, 3);
    room.CalculateStats();

    const double x = room.productionCurve.Evaluate(0.75f);
    // The milestone factors are floats, and 1.1f widened to double is not the double 1.1, so the
    // expected value has to widen it the same way.
    EXPECT_DOUBLE_EQ(room.currentProduction, ((123456789012.345 - 0.1) * x + 0.1) * double(1.1f) * 7);
    EXPECT_DOUBLE_EQ(room.currentUpgradeCost, ((98765432109.876 - 7.7) * x + 7.7) * double(1.3f));
}

TEST_F(GeneratorModelTest, MilestoneWithoutLapsIsAlwaysPassed) {
    room.id = "annex";
    room.totalLevels = 10;
    // With 0 laps this milestone is passed at level 1 already, so its bed counts and the progress
    // is 1 of 10 towards the second.
    room.checkpointLevels = {Milestone(7, 0, true), Milestone(5, 10, false)};
    room.CalculateStats();
    EXPECT_EQ(room.currentCheckpoint, 1);
    EXPECT_FLOAT_EQ(room.currentCheckpointProgress, 0.1f);
    EXPECT_EQ(room.currentBeds, 2);
    EXPECT_EQ(room.currentTime, 7.0f);
}

TEST_F(GeneratorModelTest, StoredValuesUseTheRoomKeys) {
    room.id = "xray";
    room.totalLevels = 10;
    auto& store = platform::Preferences::Store();

    room.SetIsUnlocked(true);
    EXPECT_EQ(store.GetInt("GeneratorModel_xrayIsUnlocked", -1), 1);
    EXPECT_TRUE(room.IsUnlocked());
    room.SetIsUnlocked(false);
    EXPECT_EQ(store.GetInt("GeneratorModel_xrayIsUnlocked", -1), 0);

    room.SetCurrentLevel(4);
    EXPECT_EQ(store.GetInt("GeneratorModel_xrayCurrentLevel", -1), 4);
    // Written without the room's setter, to show that CurrentLevel reads the store and not a copy
    // of its own.
    store.SetInt("GeneratorModel_xrayCurrentLevel", 7);
    EXPECT_EQ(room.CurrentLevel(), 7);
}

TEST_F(GeneratorModelTest, LevelSetterClamps) {
    room.id = "ct";
    room.totalLevels = 10;
    auto& store = platform::Preferences::Store();
    const std::string key = "GeneratorModel_ctCurrentLevel";

    room.SetCurrentLevel(0);  // clamps to 1, which the fresh room already has
    EXPECT_FALSE(store.HasKey(key));

    struct Case {
        int requested;
        int stored;
    };
    // The cases share one room, so each starts from the level the one before it stored: after 10,
    // a request for 0 is a real change and writes 1.
    for (const Case& c : {Case{15, 10}, Case{0, 1}, Case{-3, 1}, Case{6, 6}, Case{10, 10}}) {
        room.SetCurrentLevel(c.requested);
        EXPECT_EQ(store.GetInt(key, -1), c.stored) << "requested " << c.requested;
    }
}

TEST_F(GeneratorModelTest, LevelChangeIsAnnouncedOneFrameLater) {
    room.id = "mri";
    room.totalLevels = 10;
    int calls = 0;
    int levelSeen = 0;
    room.onLevelChanged.Add([&] {
        ++calls;
        levelSeen = room.CurrentLevel();
    });

    room.SetCurrentLevel(3);
    EXPECT_EQ(room.CurrentLevel(), 3);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(levelSeen, 3);
    Frames(5);
    EXPECT_EQ(calls, 1);

    // Nothing changes after clamping: nothing is announced.
    room.SetCurrentLevel(3);
    room.SetCurrentLevel(10);
    // Clamps to 10, the level just set, so it changes nothing. Of these three calls the one for 10
    // is announced, taking the count from 1 to 2.
    room.SetCurrentLevel(11);
    Frames(3);
    EXPECT_EQ(calls, 2);
}

// Whether anyone listens is asked when the announcement runs, not when the level is set.
TEST_F(GeneratorModelTest, AnnouncementReachesOnlyThoseListeningWhenItRuns) {
    room.id = "ent";
    room.totalLevels = 10;
    room.SetCurrentLevel(2);
    int late = 0;
    room.onLevelChanged.Add([&] { ++late; });
    Frames(1);
    EXPECT_EQ(late, 1);

    room.SetCurrentLevel(3);
    // The announcement for level 3 goes out in this frame, so the listener added afterwards has
    // nothing left to hear.
    Frames(1);
    int after = 0;
    room.onLevelChanged.Add([&] { ++after; });
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(late, 2);
}

TEST_F(GeneratorModelTest, NothingIsAnnouncedOutsideARunningGame) {
    room.id = "dental";
    room.totalLevels = 10;
    int calls = 0;
    room.onLevelChanged.Add([&] { ++calls; });
    engine.reset();
    ASSERT_EQ(platform::Engine::CurrentOrNull(), nullptr);

    room.SetCurrentLevel(5);
    EXPECT_EQ(room.CurrentLevel(), 5);
    // Running frames on a new engine shows that the announcement was dropped, not held back until
    // a game runs again.
    engine = std::make_unique<platform::Engine>();
    Frames(3);
    EXPECT_EQ(calls, 0);
}

}  // namespace
