/*
 * Steps tweens by hand through the fixture's Frame and Frames and compares the values they write,
 * the callbacks they fire and the state of their handles with numbers worked out beforehand.
 * FloatTo drives a local float at an even rate, and a plain frame is 1/40 s, so a 0.1 s tween
 * moves a quarter of its way per frame. Tweens hold references to the locals of a test, so the
 * frames have to run while those locals are alive. Values on the way are compared with a
 * tolerance, while end values must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "TweenFixture.h"

using namespace platform;

namespace {

using TweenTest = pellmora::test::TweenFixture;

TEST_F(TweenTest, MadeBeforeAFrameItMovesInThatFrameAndEndsOnTime) {
    float x = 0.0f;
    int completions = 0;
    Tween t = FloatTo(x, 1.0f, 0.1f).OnFinish([&] { ++completions; });
    // One frame is 0.025 s of 0.1 s, so each frame adds 0.25.
    const float expected[] = {0.25f, 0.5f, 0.75f};
    for (float e : expected) {
        Frame();
        EXPECT_NEAR(x, e, 1e-5f);
        EXPECT_EQ(completions, 0);
    }
    Frame();
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());
    // Frames past the end show that OnFinish is not repeated.
    Frames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, MadeDuringAFrameItCountsFromThatFrame) {
    float x = 0.0f;
    Tween t;
    // As from a component's OnUpdate, before the frame's tween update.
    Frame([&] { t = FloatTo(x, 1.0f, 0.1f); });
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    // The frame of its making did not count, so these three are its first: 3 x 0.025 s of 0.1 s
    // gives 0.75, and the fourth ends it.
    Frames(3);
    EXPECT_NEAR(x, 0.75f, 1e-5f);
    EXPECT_TRUE(t.IsActive());
    Frame();
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(t.IsComplete());
}

// Updates a runner of its own directly, so no frame counter tells it when a tween was made. The
// fourth Update ends x and makes the tween of y from inside that callback; the fifth is the first
// to move y, by 0.025 s of 0.05 s, which is half way.
TEST_F(TweenTest, WithoutAFrameClockEachUpdateIsAFrame) {
    TweenRunner own;
    TweenRunner::SetCurrent(&own);
    float x = 0.0f, y = 0.0f;
    FloatTo(x, 1.0f, 0.1f).OnFinish([&] { FloatTo(y, 1.0f, 0.05f); });
    for (int i = 0; i < 4; ++i) own.Update(kFrame, kFrame);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);  // made inside that Update: moves in the next one
    own.Update(kFrame, kFrame);
    EXPECT_NEAR(y, 0.5f, 1e-5f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float x = 0.0f;
    Tweens::To<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f);
    Frames(2);
    // Half way in time, an out-quad ease gives 1 - (1 - 0.5)^2 = 0.75, where an even rate would
    // give 0.5.
    EXPECT_NEAR(x, 0.75f, 1e-5f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float x = 0.0f;
    // The delay takes two frames and the movement four, so the tween ends in the sixth frame.
    Tween t = FloatTo(x, 1.0f, 0.1f).StartAfter(0.05f);
    Frame();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    x = 0.5f;  // moved by someone else while the tween waits
    Frame();
    EXPECT_TRUE(t.IsPlaying());
    // The delay is over but no time of the movement has passed, so x still has the value that was
    // read as the start.
    EXPECT_NEAR(x, 0.5f, 1e-5f);
    Frames(2);
    // Half of the way from 0.5 to 1. Had the start been read when the tween was made, this would
    // be 0.5.
    EXPECT_NEAR(x, 0.75f, 1e-5f);
    Frame();
    EXPECT_FALSE(t.IsComplete());
    Frame();
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(t.IsComplete());
    // Elapsed includes the delay: 0.05 s + 0.1 s.
    EXPECT_NEAR(t.Elapsed(), 0.15f, 1e-5f);
}

TEST_F(TweenTest, ZeroDurationEndsInItsFirstFrame) {
    float x = 0.0f;
    int completions = 0;
    FloatTo(x, 3.0f, 0.0f).OnFinish([&] { ++completions; });
    Frame();
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(completions, 1);
}

// One row of the loop table. Samples must be in rising frame order because the test can only step
// forwards.
struct LoopCase {
    const char* name;
    RepeatKind type;
    int loops;
    std::vector<std::pair<int, float>> samples;  // frame, value
    // Frame in which OnFinish is due: four frames per pass times the number of passes, so two
    // passes end in frame 8.
    int completeFrame;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the bytes of the struct.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// A 0.1 s pass from 0 to 1 is four frames of 1/40 s.
TEST_P(TweenLoops, EachPassPicksUpWhereTheClockIs) {
    const LoopCase& c = GetParam();
    float x = 0.0f;
    int completions = 0;
    Tween t = FloatTo(x, 1.0f, 0.1f).Repeat(c.loops, c.type).OnFinish([&] { ++completions; });
    int frame = 0;
    for (auto [at, value] : c.samples) {
        while (frame < at) {
            Frame();
            ++frame;
            // Checked in every frame and not just at the samples, so a completion that is early,
            // late or repeated shows the frame it happened in.
            EXPECT_EQ(completions, frame >= c.completeFrame ? 1 : 0) << "frame " << frame;
        }
        EXPECT_NEAR(x, value, 1e-5f) << "frame " << at;
    }
    EXPECT_EQ(t.IsComplete(), c.completeFrame <= frame);
}

// On the border between two passes the value is already that of the next pass: Restart is back at
// 0 in frame 4, but stays at 1 in frame 8, where no pass follows. Incremental adds each pass to
// the last, so frame 9 is two passes and a quarter, 2.25. In Forever, frame 402 is two frames into
// a forward pass after 100 whole ones, hence 0.5; its completeFrame lies far beyond the last
// sample, so completion is expected at no point.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoops,
    ::testing::Values(
        LoopCase{"Restart", RepeatKind::Restart, 2, {{2, 0.5f}, {4, 0.0f}, {6, 0.5f}, {8, 1.0f}, {10, 1.0f}}, 8},
        LoopCase{"PingPongEven", RepeatKind::PingPong, 2, {{2, 0.5f}, {4, 1.0f}, {6, 0.5f}, {8, 0.0f}, {10, 0.0f}}, 8},
        LoopCase{"PingPongOdd", RepeatKind::PingPong, 3, {{8, 0.0f}, {10, 0.5f}, {12, 1.0f}, {14, 1.0f}}, 12},
        LoopCase{
            "Incremental", RepeatKind::Incremental, 3, {{4, 1.0f}, {6, 1.5f}, {9, 2.25f}, {12, 3.0f}, {14, 3.0f}}, 12},
        LoopCase{"Forever", RepeatKind::PingPong, -1, {{4, 1.0f}, {8, 0.0f}, {402, 0.5f}}, 1 << 30}),
    [](const ::testing::TestParamInfo<LoopCase>& p) { return std::string(p.param.name); });

TEST_F(TweenTest, LeftoverTimeCarriesIntoTheNextLoop) {
    float x = 0.0f;
    FloatTo(x, 1.0f, 0.1f).Repeat(-1);
    // The second argument is the game time of a frame and the third its unscaled time. A 0.03 s
    // step does not divide 0.1 s, so passes end between frames.
    Frames(4, 0.03f, 0.03f);
    EXPECT_NEAR(x, 0.2f, 1e-4f);  // 0.12 s: 0.02 s into the second pass
    Frames(997, 0.03f, 0.03f);
    // The tolerance is wider here because rounding adds up over 1001 steps.
    EXPECT_NEAR(x, 0.3f, 1e-3f);  // 30.03 s: 300 passes and 0.03 s
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroWhileUnscaledGoesOn) {
    float game = 0.0f, unscaled = 0.0f;
    int realCalls = 0, gameCalls = 0;
    FloatTo(game, 1.0f, 0.1f);
    Tween u = FloatTo(unscaled, 1.0f, 0.1f).UseUnscaledTime(true);
    Tweens::CallAfter(0.1f, [&] { ++realCalls; });
    // The last argument puts this call on game time; the call above leaves it out and runs on
    // unscaled time.
    Tweens::CallAfter(
        0.1f, [&] { ++gameCalls; }, false);
    Frames(3, 0.0f, kFrame);
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-5f);
    EXPECT_EQ(realCalls, 0);
    Frames(1, 0.0f, kFrame);
    EXPECT_TRUE(u.IsComplete());
    EXPECT_EQ(realCalls, 1);
    Frames(20, 0.0f, kFrame);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(gameCalls, 0);
    // Two frames of 0.05 s game time make up the whole 0.1 s, so the tween and the call that had
    // stood still both end here.
    Frames(2, 2.0f * kFrame, kFrame);  // time scale 2
    EXPECT_EQ(game, 1.0f);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, StopByTargetStopsOnlyThatTargetsTweens) {
    // Only the addresses of a and b matter: they serve as targets to group the tweens by.
    int a = 0, b = 0;
    float a1 = 0.0f, a2 = 0.0f, b1 = 0.0f;
    int completions = 0, ends = 0;
    FloatTo(a1, 1.0f, 0.1f).BelongTo(&a).OnFinish([&] { ++completions; }).OnEnd([&] { ++ends; });
    FloatTo(a2, 1.0f, 0.1f).BelongTo(&a).StartAfter(1.0f);
    Tween tb = FloatTo(b1, 4.0f, 0.1f).BelongTo(&b).OnFinish([&] { ++completions; });
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // The count includes a2, which is still waiting out its delay.
    EXPECT_EQ(Tweens::Stop(&a), 2);
    EXPECT_NEAR(a1, 0.5f, 1e-5f);
    EXPECT_EQ(completions, 0);
    // A plain stop runs OnEnd but not OnFinish, and leaves the value where it was.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_TRUE(Tweens::IsTweening(&b));
    Frame();
    EXPECT_NEAR(a1, 0.5f, 1e-5f);
    EXPECT_EQ(a2, 0.0f);
    EXPECT_NEAR(b1, 3.0f, 1e-5f);

    // With true, the tween is put at its end value and OnFinish runs before it is gone.
    EXPECT_EQ(Tweens::Stop(&b, true), 1);
    EXPECT_EQ(b1, 4.0f);
    EXPECT_EQ(completions, 1);
    // Stopping what has ended changes nothing.
    EXPECT_EQ(Tweens::Stop(&b, true), 0);
    tb.Stop(true);
    tb.Stop();
    // An empty handle may be stopped too, and a null target matches no tween.
    Tween().Stop(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Tweens::Stop(nullptr), 0);
}

TEST_F(TweenTest, StopAllLeavesValuesOrPutsThemAtTheirEnds) {
    float x = 0.0f, y = 0.0f;
    int calls = 0;
    FloatTo(x, 1.0f, 0.1f);
    FloatTo(y, 1.0f, 0.1f).StartAfter(0.5f);
    Tweens::CallAfter(1.0f, [&] { ++calls; });
    Frames(2);
    // Waiting tweens and delayed calls count as well: x, y and the call make three.
    EXPECT_EQ(Tweens::StopAll(false), 3);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
    EXPECT_EQ(y, 0.0f);
    // 40 frames are a full second, enough for the stopped call to have come due.
    Frames(40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(runner.ActiveCount(), 0u);

    float yoyo = 0.0f, inc = 0.0f, late = 0.0f;
    int completions = 0;
    FloatTo(yoyo, 1.0f, 0.1f).Repeat(2, RepeatKind::PingPong).OnFinish([&] { ++completions; });
    FloatTo(inc, 1.0f, 0.1f).Repeat(3, RepeatKind::Incremental);
    FloatTo(late, 2.0f, 0.1f).StartAfter(5.0f);
    Tweens::CallAfter(1.0f, [&] { ++calls; });
    Frames(3);
    // The waiting tween has not read its start yet; its end stays 2 wherever the value is moved
    // to.
    late = 1.0f;
    // Completing all of them applies the end of the last pass, not of the current one, and runs
    // the delayed call at once.
    EXPECT_EQ(Tweens::StopAll(true), 4);
    EXPECT_EQ(yoyo, 0.0f);  // an even yoyo ends where it began
    EXPECT_EQ(inc, 3.0f);
    EXPECT_EQ(late, 2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tweens::StopAll(true), 0);
}

TEST_F(TweenTest, CallbacksMayMakeAndStopTweensDuringTheUpdate) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::vector<float> made(300, 0.0f);
    int bCompletions = 0;
    // Declared first because the callback of a refers to it, while b has to be made after a to
    // come later in the update.
    Tween tb;
    // a ends in the same frame as b, which comes after it: b must not run once stopped.
    FloatTo(a, 1.0f, 0.05f).OnFinish([&] {
        tb.Stop();
        for (float& m : made) FloatTo(m, 1.0f, 0.1f);  // moves the runner's storage
    });
    tb = FloatTo(b, 1.0f, 0.05f).OnFinish([&] { ++bCompletions; });
    Tween self = FloatTo(c, 1.0f, 1.0f);
    // Attached after the tween was made, since the callback needs the handle to stop itself. c
    // grows by 0.025 per frame and passes 0.04 in the second frame.
    self.OnUpdate([&] {
        if (c > 0.04f) self.Stop();
    });
    Frames(2);
    EXPECT_EQ(a, 1.0f);
    // b keeps the value of its first frame: the callback of a stopped it before its turn in the
    // second.
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    EXPECT_EQ(bCompletions, 0);
    EXPECT_EQ(made.front(), 0.0f);  // made in this Update: first moves in the next
    EXPECT_FALSE(self.IsActive());
    const float stopped = c;
    Frame();
    EXPECT_NEAR(made.back(), 0.25f, 1e-5f);
    EXPECT_EQ(c, stopped);

    int stoppedCount = -1;
    FloatTo(a, 0.0f, 0.025f).OnFinish([&] { stoppedCount = Tweens::StopAll(false); });
    Frame();
    // The tween whose callback is running is not counted; these are the 300 made earlier, each two
    // frames old.
    EXPECT_EQ(stoppedCount, 300);
    Frame();
    EXPECT_NEAR(made.back(), 0.5f, 1e-5f);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

// The exception must not leave the update: it ends the tween it came from and is logged as an
// error, while y goes on and ends in its fourth frame.
TEST_F(TweenTest, AThrowingCallbackEndsOnlyItsTween) {
    LogCapture log;
    float x = 0.0f, y = 0.0f;
    Tween bad = FloatTo(x, 1.0f, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); });
    FloatTo(y, 1.0f, 0.1f);
    Frame();
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(log.CountContaining("boom", LogLevel::Error), 1);
    Frames(3);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(TweenTest, VectorsAndRelativeEnds) {
    glm::vec3 p(1.0f, 2.0f, 3.0f);
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    glm::vec2 size(0.0f);
    // As an offset, the given value is added to the start: (1, 2, 3) + 1 ends at (2, 3, 4).
    Tweens::To([&] { return p; }, [&](glm::vec3 v) { p = v; }, glm::vec3(1.0f), 0.1f).AsOffset();
    Tweens::To([&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f), 0.1f)
        .Easing(Ease::Linear);
    Tweens::To([&] { return size; }, [&](glm::vec2 v) { size = v; }, glm::vec2(10.0f, 20.0f), 0.1f)
        .Easing(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(colour.g, 0.5f, 1e-5f);
    EXPECT_NEAR(size.y, 10.0f, 1e-4f);
    Frames(2);
    EXPECT_EQ(p, glm::vec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(colour, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(size, glm::vec2(10.0f, 20.0f));
}

// Without a current runner, making a tween or call throws instead of dropping it silently.
TEST_F(TweenTest, NoRunnerIsAnError) {
    TweenRunner::SetCurrent(nullptr);
    EXPECT_THROW(Tweens::CallAfter(1.0f, [] {}), std::logic_error);
}

}  // namespace
