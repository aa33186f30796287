/*
 * Drives AdManager one frame at a time against a scripted advert service and checks what a caller
 * of a rewarded show hears, and when. The normal path is initialize, load the single unit, show
 * it, answer the caller, then load again, with service answers arriving in later frames. Tests
 * steer that path through the service's auto settings, or clear one and give the answer by hand.
 * Settings must be in place before the frames that use them, and a show is only possible once
 * enough frames have passed for the load to finish.
 */
#include <gtest/gtest.h>

#include "AdsTest.h"

namespace {

using Outcome = platform::ScriptedAdService::ShowOutcome;

class AdManagerTest : public pellmora::test::AdsTest {};

TEST_F(AdManagerTest, FirstFrameInitializesThenLoadsTheOneUnit) {
    EXPECT_EQ(service->initializeRequests, 0) << "nothing before the first frame";
    Frames(1);
    EXPECT_EQ(service->initializeRequests, 1);
    EXPECT_EQ(service->lastGameId, AdManager::kGameId);
    EXPECT_TRUE(service->lastTestMode) << "a new component has testAds on";
    EXPECT_EQ(service->loadRequests, 0) << "the load waits for initialization to answer";
    Frames(1);
    EXPECT_EQ(service->loadRequests, 1);
    EXPECT_EQ(service->lastUnitId, "Interstitial_Android");
    Frames(10);
    EXPECT_EQ(service->initializeRequests, 1);
    EXPECT_EQ(service->loadRequests, 1) << "a loaded advert is not loaded again";
}

TEST_F(AdManagerTest, FailedInitializationIsNotRetriedAndEveryShowAnswersFalse) {
    service->autoInitialize = false;
    // A successful start reaches its load request by the second frame, so five frames without one
    // show that no load follows a failed start.
    Frames(5);
    EXPECT_EQ(service->initializeRequests, 1);
    EXPECT_EQ(service->loadRequests, 0);
    std::vector<bool> answers;
    Ask(answers);
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(noAds->IsVisible());
}

TEST_F(AdManagerTest, AFailedLoadLoadsAgainEveryTimeWithoutLimit) {
    // With no automatic answer the load stays open, so the test decides by hand when it fails or
    // succeeds.
    service->autoLoad.reset();
    Frames(2);
    ASSERT_EQ(service->loadRequests, 1);
    for (int failure = 1; failure <= 25; ++failure) {
        ASSERT_TRUE(service->AnswerLoad(false));
        Frames(1);
        // The first load came before any failure, hence the extra one: failure 1 gives 2 requests
        // and failure 25 gives 26, the total that must still stand after the success below.
        EXPECT_EQ(service->loadRequests, failure + 1) << "after failure " << failure;
    }
    ASSERT_TRUE(service->AnswerLoad(true));
    Frames(5);
    EXPECT_EQ(service->loadRequests, 26) << "the reloads stop once one succeeds";
}

struct ShowCase {
    const char* name;
    Outcome outcome;
    bool answer;
    bool reloads;
    bool noAdsView;
};

// The parameter interface is added beside the fixture because AdManagerTest already derives from
// the googletest base class; TestWithParam would bring in a second copy of it.
class AdManagerShowTest : public AdManagerTest, public ::testing::WithParamInterface<ShowCase> {};

// Every finished advert answers yes however it ended; a failed one answers no and opens the
// no-adverts view. Either way the used advert is replaced by a new load.
TEST_P(AdManagerShowTest, TheCallerGetsOneAnswer) {
    const ShowCase& c = GetParam();
    service->autoShow = c.outcome;
    // Initialization is requested in the first frame and the load in the second; by the third the
    // unit is loaded.
    Frames(3);
    ASSERT_TRUE(service->IsLoaded("Interstitial_Android"));
    std::vector<bool> answers;
    std::size_t eventsAtAnswer = 0;
    AdManager::instance->ShowRewardedAd(Placement::HomeDoubleReward, [&](bool ok) {
        answers.push_back(ok);
        // Counting the events inside the callback is what proves the order; the final count alone
        // would be the same if the report came after the answer.
        eventsAtAnswer = analytics.events.size();
    });
    EXPECT_TRUE(answers.empty()) << "the answer never comes within the call";
    Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{c.answer});
    // A finished advert is reported, with "Reward" whatever the placement, before the caller hears.
    const std::size_t reported = c.answer ? 1 : 0;
    // This must be fatal, since the checks below index the first event.
    ASSERT_EQ(analytics.events.size(), reported);
    EXPECT_EQ(eventsAtAnswer, reported);
    if (reported) {
        EXPECT_EQ(analytics.events[0].name, "rv_watched");
        ASSERT_FALSE(analytics.events[0].parameters.empty());
        EXPECT_EQ(analytics.events[0].parameters[0], (std::pair<std::string, std::string>{"placement", "Reward"}));
    }
    EXPECT_EQ(service->loadRequests, c.reloads ? 2 : 1);
    EXPECT_EQ(noAds->IsVisible(), c.noAdsView);
    // The extra frames give a late second answer time to show up.
    Frames(40);
    EXPECT_EQ(answers.size(), 1u);
}

// The name of each case becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, AdManagerShowTest,
                         ::testing::Values(ShowCase{"Completed", Outcome::Completed, true, true, false},
                                           ShowCase{"Skipped", Outcome::Skipped, true, true, false},
                                           ShowCase{"Undetermined", Outcome::Unknown, true, true, false},
                                           ShowCase{"Failed", Outcome::Failed, false, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdManagerTest, ShowWithNothingLoadedAnswersFalseAndOpensTheNoAdvertsView) {
    service->autoLoad.reset();
    Frames(3);
    std::vector<bool> answers;
    Ask(answers);
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(noAds->IsVisible());
    EXPECT_EQ(service->loadRequests, 1) << "the running load goes on; no second one starts";
}

// An advert used up by a failed show is loaded again, so the next offer shows one.
TEST_F(AdManagerTest, AfterAFailedShowTheNextOfferHasAnAdvert) {
    service->autoShow = Outcome::Failed;
    Frames(3);
    std::vector<bool> answers;
    Ask(answers);
    // These frames cover both the failed answer and the replacement load, which has to be finished
    // before the second offer.
    Frames(3);
    ASSERT_EQ(answers, std::vector<bool>{false});
    service->autoShow = Outcome::Completed;
    // The same vector is passed again, so it collects both answers in order: first false, then
    // true.
    Ask(answers);
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

// Both shows fail (nothing is loaded yet), each answer arriving after both were asked: the
// first request was dropped and the second hears one no, not two.
TEST_F(AdManagerTest, OnlyTheLaterOfTwoWaitingRequestsIsAnswered) {
    service->autoLoad.reset();
    Frames(3);
    std::vector<bool> first, second;
    Ask(first);
    Ask(second);
    Frames(3);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{false});
}

// The second request fails because an advert is on screen: it hears no, no view covers the
// advert, and the advert's own end answers nobody a second time.
TEST_F(AdManagerTest, AFailureWhileAnotherAdvertShowsAnswersOnceAndOpensNothing) {
    Frames(3);
    std::vector<bool> first, second;
    Ask(first);
    Frames(2);
    // No outcome was scripted here, so the advert stays on screen until AnswerShow ends it below.
    ASSERT_TRUE(service->IsShowing());
    Ask(second);
    Frames(2);
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_FALSE(noAds->IsVisible());
    ASSERT_TRUE(service->AnswerShow(Outcome::Completed));
    Frames(3);
    EXPECT_EQ(second, std::vector<bool>{false}) << "one answer per request";
    EXPECT_TRUE(first.empty()) << "the first request was dropped by the second";
}

TEST_F(AdManagerTest, ASecondManagerRemovesItselfAndTheFirstStaysLive) {
    platform::Node* copy = engine->CreateObject("AdManager (2)");
    copy->Add<AdManager>();
    Frames(3);
    EXPECT_EQ(AdManager::instance, manager);
    // The lookup goes by name because the copy's node is already destroyed here and its pointer
    // must not be used.
    EXPECT_EQ(engine->FindRoot("AdManager (2)"), nullptr);
    EXPECT_EQ(service->initializeRequests, 1);
}

TEST_F(AdManagerTest, AManagerGoneWithAnAnswerDueHearsNothing) {
    Frames(3);
    std::vector<bool> answers;
    Ask(answers);
    // No frame has run since the request, so its answer is still due when the manager goes.
    engine->Destroy(&manager->node());
    Frames(3);
    EXPECT_EQ(AdManager::instance, nullptr);
    EXPECT_FALSE(service->IsShowing());
}

class AdManagerWithoutServiceTest : public pellmora::test::AdsTest {
protected:
    // Googletest constructs the fixture before it calls SetUp, so the flag already holds when the
    // set-up runs.
    AdManagerWithoutServiceTest() { withService = false; }
};

// Even with no service to wait for, the answer is put off to a later frame, so callers can rely on
// their callback not running inside the call.
TEST_F(AdManagerWithoutServiceTest, AShowAnswersFalseInALaterFrame) {
    Frames(2);
    std::vector<bool> answers;
    Ask(answers);
    EXPECT_TRUE(answers.empty());
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(noAds->IsVisible());
}

}  // namespace
