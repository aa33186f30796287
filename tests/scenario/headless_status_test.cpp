/*
 * Checks the status line of a headless run twice, right after boot and a minute later, by taking a
 * snapshot and formatting it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/HeadlessStatus.h"
#include "core/currency/CurrencyManager.h"
#include "scenario_world.h"

namespace {

using pellmora::test::ScenarioTest;

class HeadlessStatusScenario : public ScenarioTest {};

TEST_F(HeadlessStatusScenario, TheMinuteLineShowsClockLocationBalancesServedAndMultiplier) {
    Boot();
    HeadlessStatus::Snapshot before = HeadlessStatus::Capture(0.0, 0);
    EXPECT_THAT(HeadlessStatus::Format(before), ::testing::HasSubstr("minute 0 "));
    // No location is open this early, which the line shows as a dash.
    EXPECT_THAT(HeadlessStatus::Format(before), ::testing::HasSubstr("  location -  "));

    Seconds(60.0);
    // Adds only the difference, so the balance comes to 1500 whatever the minute earned; a balance
    // of 120 would get 1380.
    CurrencyManager::AddToBalance(CurrencyType::Money, 1500.0 - CurrencyManager::GetBalance(CurrencyType::Money));
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 12.0);
    const HeadlessStatus::Snapshot s = HeadlessStatus::Capture(engine->Time().realTimeSinceStart, 7);
    EXPECT_EQ(s.clock, TimeManager::CurrentTime());
    EXPECT_EQ(HeadlessStatus::Format(s), "minute 1  clock " + s.clock.ToIsoString() + "  location 0 " +
                                             CurrentLevel()->levelConfig->title +
                                             "  money 1.5K  diamonds 12  served 7  multiplier x1");
}

}  // namespace
