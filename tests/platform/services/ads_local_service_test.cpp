/*
 * Drives the local advert service through a test engine: a test installs the service, asks for
 * loads and shows, lets frames or seconds pass, and compares what the listener was told with the
 * expected log. AdRecorder is the listener for initialization, loads and shows at once and keeps a
 * single log, so the order between their answers is checked too. Time has to run forward before
 * the log is read, and the log is cleared between steps to keep earlier answers out of the next
 * comparison.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/toolkit_UiTest.h"
#include "platform/input/InputScript.h"
#include "platform/services/ads/LocalAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

using namespace platform;

// Every answer the service gives, as text.
struct AdRecorder : AdInitListener, AdLoadListener, AdShowListener {
    std::vector<std::string> log;
    void OnAdsInitialized() override { log.push_back("initialized"); }
    void OnAdsInitializationFailed(AdError, const std::string&) override { log.push_back("initialization failed"); }
    void OnAdLoaded(const std::string& unit) override { log.push_back("loaded " + unit); }
    void OnAdLoadFailed(const std::string& unit, AdError, const std::string&) override {
        log.push_back("load failed " + unit);
    }
    void OnAdShowFailed(const std::string&, AdError error, const std::string&) override {
        // The errors the tests tell apart get a text of their own; the rest share the last one.
        log.push_back(error == AdError::NotLoaded        ? "show failed: not loaded"
                      : error == AdError::AlreadyShowing ? "show failed: already showing"
                      : error == AdError::NotInitialized ? "show failed: not initialized"
                                                         : "show failed");
    }
    void OnAdShowStarted(const std::string&) override { log.push_back("started"); }
    void OnAdClicked(const std::string&) override { log.push_back("clicked"); }
    void OnAdShowCompleted(const std::string&, AdCompletion completion) override {
        log.push_back(completion == AdCompletion::Completed ? "completed"
                      : completion == AdCompletion::Skipped ? "skipped"
                                                            : "ended");
    }
};

class LocalAdServiceTest : public pellmora::test::UiTest {
protected:
    // The cast down relies on Install returning the very service it was given. It lets tests reach
    // AdvertView and the other members of the concrete class.
    LocalAdService& Make(LocalAdSettings settings = {}) {
        return static_cast<LocalAdService&>(AdService::Install(*engine, std::make_unique<LocalAdService>(settings)));
    }
    // Initialized, with one advert loaded.
    LocalAdService& Ready(LocalAdSettings settings = {}) {
        // Waits 0.1 seconds past the load time, so a load time of zero works too, then drops the
        // answers to both calls from the log. It does not check that the load succeeded, so the
        // settings must allow a fill.
        LocalAdService& service = Make(settings);
        service.Initialize("game", true, &rec);
        service.Load("unit", &rec);
        Seconds(settings.loadSeconds + 0.1);
        rec.log.clear();
        return service;
    }
    // The skip and close buttons sit at the same point below the card's centre.
    static constexpr glm::vec2 kButton{540.0f, 540.0f};

    AdRecorder rec;
};

TEST_F(LocalAdServiceTest, ALoadTakesItsTimeAndFillsAtTheRate) {
    LocalAdService& service = Make({.loadSeconds = 1.0});
    // Asked before Initialize on purpose: this load must fail, and its answer comes ahead of the
    // one for the initialization.
    service.Load("unit", &rec);
    service.Initialize("game", true, &rec);
    Frames(1);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"load failed unit", "initialized"}))
        << "no load before initialization";
    rec.log.clear();
    service.Load("unit", &rec);
    // The two waits stand on either side of the 1.0 second load: nothing at 0.9, the answer by
    // 1.1.
    Seconds(0.9);
    EXPECT_TRUE(rec.log.empty()) << "still loading";
    Seconds(0.2);
    EXPECT_EQ(rec.log, std::vector<std::string>{"loaded unit"});
}

TEST_F(LocalAdServiceTest, ANoFillRateFailsEveryLoad) {
    LocalAdService& service = Make({.loadSeconds = 0.0, .fillRate = 0.0});
    service.Initialize("game", true, &rec);
    // Three loads of the same unit must give three answers; they are not merged into one.
    for (int i = 0; i < 3; ++i) service.Load("unit", &rec);
    Frames(3);
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"initialized", "load failed unit", "load failed unit", "load failed unit"}));
}

TEST_F(LocalAdServiceTest, TurnedOffEveryShowFails) {
    LocalAdService& service = Make({.enabled = false});
    // A service that is turned off fails to initialize, so the later show is refused for that
    // reason and not for a missing load.
    service.Initialize("game", true, &rec);
    service.Show("unit", &rec);
    Frames(2);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"initialization failed", "show failed: not initialized"}));
    EXPECT_FALSE(service.IsShowing());
}

// Headless: nobody taps, so the advert closes itself once its length has passed.
TEST_F(LocalAdServiceTest, AHeadlessAdvertCompletesAfterItsLength) {
    LocalAdService& service = Ready({.loadSeconds = 1.0, .advertSeconds = 5.0, .closeWhenDone = true});
    service.Show("unit", &rec);
    // Showing begins with the call itself: the state and the view are there before a frame has
    // run.
    EXPECT_TRUE(service.IsShowing());
    ASSERT_NE(service.AdvertView(), nullptr);
    Frames(1);
    EXPECT_EQ(service.AdvertView()->Find("Card/Countdown")->Get<Label>()->Text(), "5");
    // The second request is refused with its own answer, and the running advert goes on
    // undisturbed.
    service.Show("unit", &rec);
    // One frame and 4.8 seconds stay just short of the 5 second length; the next 0.3 go past it.
    Seconds(4.8);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"started", "show failed: already showing"}));
    Seconds(0.3);
    EXPECT_EQ(rec.log.back(), "completed");
    EXPECT_FALSE(service.IsShowing());
    // IsShowing is false already; the view gets one more frame to leave the scene.
    Frames(1);
    EXPECT_EQ(engine->FindRoot("Advert"), nullptr);
    service.Show("unit", &rec);
    Frames(1);
    EXPECT_EQ(rec.log.back(), "show failed: not loaded") << "a shown advert has to be loaded again";
}

// With a player at the screen: a tap before the end skips; afterwards the skip button gives
// way to the close button, which completes. Taps never reach the game under the advert.
TEST_F(LocalAdServiceTest, APlayerSkipsOrClosesWithTheAdvertsButtons) {
    int gameTaps = 0;
    // Lies right under the advert's buttons and is far larger, so a tap that fell through would be
    // counted.
    Box("GameButton", kButton - kCentre, {400, 400})->Add<Button>()->onClick.Add([&] { ++gameTaps; });
    LocalAdService& service = Ready({.loadSeconds = 0.0, .advertSeconds = 5.0});
    service.Show("unit", &rec);
    // Two of the five seconds have passed, so the tap finds the skip button.
    Seconds(2.0);
    InputScript::Tap(*engine, kButton);
    Frames(1);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"started", "skipped"}));

    service.Load("unit", &rec);
    // Two frames are enough because the load time is zero. The "loaded" answer is then cleared,
    // leaving only the second show in the log.
    Frames(2);
    rec.log.clear();
    service.Show("unit", &rec);
    Seconds(5.1);
    EXPECT_TRUE(service.IsShowing()) << "it waits for the player once the countdown is over";
    EXPECT_FALSE(service.AdvertView()->Find("Card/Skip")->IsShown());
    EXPECT_TRUE(service.AdvertView()->Find("Card/Close")->IsShown());
    // The same point as the first tap now meets the close button, so the answer is "completed"
    // instead of "skipped".
    InputScript::Tap(*engine, kButton);
    Frames(1);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"started", "completed"}));
    EXPECT_EQ(gameTaps, 0);
}

TEST_F(LocalAdServiceTest, AForgottenListenerLosesItsAdvertAndItsLoads) {
    LocalAdService& service = Ready({.loadSeconds = 1.0});
    service.Show("unit", &rec);
    service.Load("unit", &rec);
    // The recorder is several kinds of listener, so the casts pick which role to forget.
    // Forgetting the show role also takes down the advert it had started.
    service.Forget(static_cast<AdShowListener*>(&rec));
    service.Forget(static_cast<AdLoadListener*>(&rec));
    // Twice the load time, so a listener still known to the service would have had its load answer
    // by now.
    Seconds(2.0);
    EXPECT_TRUE(rec.log.empty());
    EXPECT_FALSE(service.IsShowing());
}

}  // namespace
