#include <gtest/gtest.h>

#include "RecordingAnalytics.h"
#include "scenario_world.h"
#include "services/analytics/AnalyticsTimer.h"

namespace pellmora::test {
namespace {

class AnalyticsScenario : public ScenarioTest {};

// The authored scenes carry the analytics object: the launch event goes out once per run and
// the sessions it counts survive a restart.
TEST_F(AnalyticsScenario, EachRunSendsTheLaunchEventOnceAndTheTrackerKeepsCountingSessions) {
    auto count = [](const platform::RecordingAnalytics& r) {
        int launches = 0;
        for (const auto& event : r.Events()) launches += event == "second level_start";
        return launches;
    };
    {
        platform::RecordingAnalytics recording;
        Boot();
        ASSERT_TRUE(PlayUntilLocation());
        ASSERT_NE(AnalyticsTimer::Instance(), nullptr);
        EXPECT_EQ(AnalyticsTimer::Instance()->NoOfSessions(), 1);
        EXPECT_EQ(count(recording), 1);
    }
    // The player leaves the game in the background for six minutes and then restarts it.
    engine->SetPaused(true);
    clock->AdvanceSeconds(6 * 60);
    Restart();
    platform::RecordingAnalytics recording;
    ASSERT_TRUE(PlayUntilLocation());
    EXPECT_EQ(count(recording), 1);
    EXPECT_EQ(AnalyticsTimer::Instance()->NoOfSessions(), 2);
}

}  // namespace
}  // namespace pellmora::test
