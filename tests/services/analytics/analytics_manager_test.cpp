/*
 * Checks which calls AnalyticsManager makes to its three recording services, in what order and
 * with which parameters. The first frame starts the services, counts the session and adds the
 * listener for tutorial steps. After that an event passes through attribution, the first and the
 * second service in turn, picking up the session and timer values stored at that moment. Tests
 * usually run one frame and clear the recorded calls, so that start-up traffic does not mix with
 * the events under test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnalyticsFixture.h"
#include "core/prefs/PrefsUtility.h"
#include "ui/tutorial/TutorialManager.h"

namespace pellmora::test {
namespace {

using Call = platform::RecordingAnalytics::Call;
using platform::AnalyticsParameters;

class AnalyticsManagerTest : public AnalyticsTest {};

TEST_F(AnalyticsManagerTest, FirstFrameStartsTheServicesOnceAndSendsTheLaunchEventToTheSecondOnly) {
    CreateAnalyticsObject();
    EXPECT_TRUE(recording->calls.empty()) << "nothing starts before the first frame";
    Frames(1);

    // Flattening each call into one string lets a single comparison check the order across all
    // services. Calls without a name leave a trailing space, which the expected texts include.
    std::vector<std::string> operations;
    for (const Call& call : recording->calls)
        operations.push_back(call.service + ": " + call.operation + " " + call.name);
    EXPECT_EQ(operations,
              (std::vector<std::string>{"first: initialize ", "attribution: start ", "second: send buffered events ",
                                        "second: report event level_start", "second: send buffered events "}));
    EXPECT_FALSE(recording->calls[3].hasParameters) << "the launch event carries no map at all";
    // The tracker began between the attribution start and the launch event.
    EXPECT_EQ(AnalyticsTimer::Instance()->NoOfSessions(), 1);

    recording->calls.clear();
    Frames(10);
    EXPECT_TRUE(recording->calls.empty()) << "started once";
}

// Each event reaches attribution, then the first, then the second service (whose buffer is
// then sent), with its own parameters in order followed by "session" and "timer".
TEST_F(AnalyticsManagerTest, EveryEventCarriesItsParametersThenSessionAndTimerToAllThreeInOrder) {
    CreateAnalyticsObject();
    // The first frame has to come before the values are stored, because starting the tracker
    // counts a session of its own and would change the 2.
    Frames(1);
    // Two sessions and the tracker at minute 7, as stored by earlier runs.
    PrefsUtility::SetInt(AnalyticsTimer::NoOfSessionsKey, 2);
    PrefsUtility::SetInt(AnalyticsTimer::LastReportedMinutesKey, 7);

    struct Case {
        // The event is kept as a function, so the loop can clear the recording first and capture
        // the calls of this case alone.
        std::function<void()> send;
        std::string name;
        AnalyticsParameters own;
    };
    const std::vector<Case> cases = {
        {[] { AnalyticsManager::OnCheckpointReached("reception", 3); },
         "generator_checkpoint",
         {{"generator_id", "reception"}, {"checkpoint", "3"}}},
        {[] { AnalyticsManager::OnUpgrade(1, "extra_customer"); },
         "upgrade",
         {{"level", "1"}, {"upgrade_id", "extra_customer"}}},
        {[] { AnalyticsManager::OnRvWatched("Reward"); }, "rv_watched", {{"placement", "Reward"}}},
        {[] { AnalyticsManager::OnBoxOpen(BoxType::Gold); }, "box_open", {{"box_type", "Gold"}}},
        {[] { AnalyticsManager::OnBoxOpen(BoxType::Regular); }, "box_open", {{"box_type", "Regular"}}},
        {[] { AnalyticsManager::OnStoreMultiplierPurchased(5); }, "store_multiplier", {{"type", "5x"}}},
        {[] { AnalyticsManager::OnStoreMultiplierPurchased(2); }, "store_multiplier", {{"type", "2x"}}},
        {[] { AnalyticsManager::OnStoreJanitorPurchase(); }, "janitor", {}},
        {[] { AnalyticsManager::OnStoreGoldenEntrancePurchase(); }, "golden_entrance", {}},
        {[] { TutorialManager::OnStepChanged.Invoke(4); }, "Guide", {{"Step", "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording->calls.clear();
        c.send();
        AnalyticsParameters expected = c.own;
        expected.emplace_back("session", "2");
        expected.emplace_back("timer", "7");

        // Three services receive the event and the second also sends its buffer, which makes four
        // calls. The check is fatal because the indexes below rely on it.
        ASSERT_EQ(recording->calls.size(), 4u);
        const std::vector<std::pair<std::string, std::string>> route = {
            {"attribution", "send event"}, {"first", "design event"}, {"second", "report event"}};
        for (std::size_t i = 0; i < route.size(); ++i) {
            const Call& call = recording->calls[i];
            // The position in the recording is compared with the position in the route, so a
            // swapped order fails even if every service got the event.
            EXPECT_EQ(call.service, route[i].first);
            EXPECT_EQ(call.operation, route[i].second);
            EXPECT_EQ(call.name, c.name);
            EXPECT_EQ(call.parameters, expected);
        }
        EXPECT_FALSE(recording->calls[1].merge);
        EXPECT_EQ(recording->calls[3].operation, "send buffered events");
    }
}

TEST_F(AnalyticsManagerTest, SessionAndTimerAreReadAtTheMomentOfSending) {
    CreateAnalyticsObject();
    Frames(1);
    // 125 seconds hold two whole minutes, so the timer reads "2"; the session is the one counted
    // in the first frame.
    Seconds(125);
    recording->calls.clear();
    AnalyticsManager::OnStoreJanitorPurchase();
    ASSERT_FALSE(recording->calls.empty());
    EXPECT_EQ(recording->calls[0].parameters, (AnalyticsParameters{{"session", "1"}, {"timer", "2"}}));
}

TEST_F(AnalyticsManagerTest, GuideStepsAreHeardFromTheFirstFrameOnAndLevelUpsSendNothing) {
    CreateAnalyticsObject();
    TutorialManager::OnStepChanged.Invoke(0);
    EXPECT_TRUE(recording->calls.empty()) << "the listener is added on the first frame";
    Frames(1);
    // Drops the start-up calls, so that the empty check below speaks only for the level upgrade.
    recording->calls.clear();

    AnalyticsManager::OnGeneratorLevelUpgrade("reception", 12);
    EXPECT_TRUE(recording->calls.empty());
    // The same kind of step that went unheard before the first frame now reaches all three
    // services, with no direct call to the manager.
    TutorialManager::OnStepChanged.Invoke(1);
    EXPECT_EQ(recording->Events(), (std::vector<std::string>{"attribution Guide", "first Guide", "second Guide"}));
}

TEST_F(AnalyticsManagerTest, AnEventBeforeTheStartStillReachesTheServices) {
    // No analytics object exists in this test: the event functions are static and still reach the
    // services, with session and timer sent as "0" rather than left out.
    AnalyticsManager::OnRvWatched("Reward");
    EXPECT_EQ(recording->Events(),
              (std::vector<std::string>{"attribution rv_watched", "first rv_watched", "second rv_watched"}));
    EXPECT_EQ(recording->calls[0].parameters,
              (AnalyticsParameters{{"placement", "Reward"}, {"session", "0"}, {"timer", "0"}}));
}

}  // namespace
}  // namespace pellmora::test
