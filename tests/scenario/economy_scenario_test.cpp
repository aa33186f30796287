/*
 * Plays three locations in a row and holds the figures measured by the play driver against limits
 * on length, payouts and savings. The locations share one engine and one driver with no restart
 * between them, so each later one starts from the state the one before left behind, and a failed
 * assertion ends the whole run.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "PlayDriver.h"
#include "scenario_world.h"

namespace {

using pellmora::test::PlayDriver;
using pellmora::test::ScenarioTest;

class EconomyScenario : public ScenarioTest {};

// The economy as a player meets it: the real game, played cheapest step first with litter
// tapped and every affordable upgrade bought, from a fresh install through every location.
TEST_F(EconomyScenario, EveryLocationTakesAboutAnHourAndPayoutsStaySmall) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    PlayDriver player(*engine);
    for (int location = 0; location < 3; ++location) {
        // The limit of two hours lies well above the 75 minutes allowed below, so a location that
        // is only somewhat too slow still finishes and reports its real length.
        const PlayDriver::LocationRun run = player.PlayLocation(120 * 60);
        const double minutes = run.seconds / 60.0;
        std::printf("%s: %.1f min, first room %.0f s, next upgrade in hand %.0f s after it, %d upgrades, %d litter;"
                    " largest litter %.1f min of income (%.2f of the next room), investor offer %.1f min (%.2f);"
                    " 6 h away at the start %.2f of the next room\n",
                    run.title.c_str(), minutes, run.firstRoomAt, run.firstUpgradeAt - run.firstRoomAt,
                    run.upgradesBought, run.litterCollected, run.largestPayoutMinutes, run.largestPayoutShareOfNextRoom,
                    run.largestOfferMinutes, run.largestOfferShareOfNextRoom, run.offlineAtStartShareOfNextRoom);
        SCOPED_TRACE(run.title);
        ASSERT_TRUE(run.finished);
        EXPECT_GE(minutes, 45.0);
        EXPECT_LE(minutes, 75.0);
        // Times below zero must stop the test before they are subtracted: a room at 40 s and an
        // upgrade at -1 s would give -41 s and slip under the five-minute limit.
        ASSERT_GE(run.firstRoomAt, 0.0);
        ASSERT_GE(run.firstUpgradeAt, 0.0);
        EXPECT_LE(run.firstUpgradeAt - run.firstRoomAt, 5 * 60.0) << "an upgrade is in hand soon after the first room";
        EXPECT_LE(run.largestPayoutMinutes, 30.0);
        EXPECT_LE(run.largestPayoutShareOfNextRoom, 1.0);
        EXPECT_LE(run.largestOfferMinutes, 30.0);
        EXPECT_LE(run.largestOfferShareOfNextRoom, 1.0);
        EXPECT_GT(run.offlineAtStartShareOfNextRoom, 0.0);
        EXPECT_LE(run.offlineAtStartShareOfNextRoom, 10.0)
            << "six hours away at the start pay a few rooms, not the location";
        ASSERT_GE(run.roomsDoneAt, 0.0);
        if (location < 2) {
            // Time from the last room to the end of the location: 3600 s in all with the rooms
            // done at 3300 s gives 5 minutes.
            const double saving = (run.seconds - run.roomsDoneAt) / 60.0;
            std::printf("  saved %.1f min for the next location\n", saving);
            EXPECT_GE(saving, 0.5) << "the next location is not handed over with the last level";
            EXPECT_LE(saving, 20.0) << "the next location is out of reach once the rooms are done";
        }
        if (location > 0) {
            EXPECT_GT(run.litterCollected, 0) << "litter shows from the second location on";
        }
    }
}

}  // namespace
