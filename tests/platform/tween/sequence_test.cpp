/*
 * Checks how a Sequence plays its tweens, intervals and callbacks, driven by the fixture's runner.
 * A frame lasts 1/40 s, so a 0.1 s tween takes four frames, and the expected values follow from
 * counting frames. The sequence owns the playback of the tweens placed in it: they start, loop and
 * stop with it and not through the runner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"

using namespace platform;

namespace {

using SequenceTest = pellmora::test::TweenFixture;

TEST_F(SequenceTest, ItemsPlayOneAfterAnotherWithIntervalsAndCallbacks) {
    float x = 0.0f, y = 0.0f;
    int frame = 0, calledAt = 0, seqDoneAt = 0, yDoneAt = 0;
    Sequence s = Tweens::Sequence()
                     .Append(FloatTo(x, 1.0f, 0.1f))
                     .AppendInterval(0.05f)
                     .AppendCallback([&] { calledAt = frame; })
                     .Append(FloatTo(y, 1.0f, 0.1f).OnFinish([&] { yDoneAt = frame; }))
                     .OnFinish([&] { seqDoneAt = frame; });
    // 0.1 + 0.05 + 0.1 s; the callback takes no time. That makes ten frames in all.
    EXPECT_NEAR(s.Duration(), 0.25f, 1e-6f);
    auto step = [&] {
        ++frame;
        Frame();
    };
    step();
    step();
    EXPECT_NEAR(x, 0.5f, 1e-5f);  // the sequence plays it, the runner does not play it again
    step();
    step();
    EXPECT_EQ(x, 1.0f);
    y = 0.5f;  // y's tween reads its start when its turn comes
    step();
    // Five frames are 0.125 s, still inside the interval, which ends at 0.15 s with the sixth.
    EXPECT_EQ(calledAt, 0);
    step();
    EXPECT_EQ(calledAt, 6);
    EXPECT_EQ(y, 0.5f);
    step();
    step();
    // Two frames into y's tween, half way from the 0.5 set above to 1. Had the start been read
    // when the sequence was built, this would be 0.5.
    EXPECT_NEAR(y, 0.75f, 1e-5f);
    step();
    EXPECT_TRUE(s.IsActive());
    step();
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(yDoneAt, 10);
    EXPECT_EQ(seqDoneAt, 10);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, LeftoverTimeFlowsIntoTheNextItem) {
    float x = 0.0f, y = 0.0f;
    Tweens::Sequence().Append(FloatTo(x, 1.0f, 0.1f)).Append(FloatTo(y, 1.0f, 0.1f));
    // Four frames of 0.03 s make 0.12 s. x is done at 0.1 s and the remaining 0.02 s goes to y, a
    // fifth of its way.
    Frames(4, 0.03f, 0.03f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_NEAR(y, 0.2f, 1e-4f);
}

TEST_F(SequenceTest, JoinAndInsertPlayBesideOtherItems) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Join starts y together with x, the item appended before it, and Insert places z at 0.05 s
    // from the sequence's start. They end at 0.1, 0.2 and 0.15 s, and the latest end is the
    // duration.
    Sequence s = Tweens::Sequence()
                     .Append(FloatTo(x, 1.0f, 0.1f))
                     .Join(FloatTo(y, 2.0f, 0.2f))
                     .Insert(0.05f, FloatTo(z, 1.0f, 0.1f));
    EXPECT_NEAR(s.Duration(), 0.2f, 1e-6f);
    Frames(4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_NEAR(y, 1.0f, 1e-5f);
    EXPECT_NEAR(z, 0.5f, 1e-5f);
    Frames(4);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 1.0f);
}

TEST_F(SequenceTest, LoopsReplayFromTheStartValuesWithEveryCallback) {
    float x = 0.0f, y = 0.0f;
    int calls = 0, completions = 0;
    Sequence s = Tweens::Sequence()
                     .Append(FloatTo(x, 1.0f, 0.1f))
                     .AppendCallback([&] { ++calls; })
                     .Append(FloatTo(y, 1.0f, 0.1f))
                     .Repeat(3)
                     .OnFinish([&] { ++completions; });
    // One pass is 0.2 s, eight frames, so this stops exactly on the border between two passes.
    Frames(8);
    EXPECT_EQ(calls, 1);
    // The second pass begins: both values back at their start, not only the first item's.
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    Frames(2);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
    EXPECT_EQ(y, 0.0f);
    // Now at frame 23 of 24: the third callback came at frame 20, while OnFinish waits for the end
    // of the last pass.
    Frames(13);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completions, 0);
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(SequenceTest, DelayAndUnscaledTimeApplyToTheWholeSequence) {
    float x = 0.0f;
    int calls = 0;
    Tweens::Sequence()
        .StartAfter(0.05f)
        .UseUnscaledTime(true)
        .AppendCallback([&] { ++calls; })
        .Append(FloatTo(x, 1.0f, 0.1f));
    // Scaled time stands still, so any progress comes from unscaled time. The delay of 0.05 s uses
    // up two frames, and the callback at the sequence's start fires with the second.
    Frames(1, 0.0f, kFrame);
    EXPECT_EQ(calls, 0);
    Frames(1, 0.0f, kFrame);
    EXPECT_EQ(calls, 1);
    Frames(2, 0.0f, kFrame);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
}

TEST_F(SequenceTest, StoppingASequence) {
    int target = 0;
    float x = 0.0f, y = 0.0f;
    int calls = 0, completions = 0;
    // Kept outside the sequence so the test can ask about the nested tween after the stop.
    Tween inner;
    auto make = [&] {
        x = y = 0.0f;
        inner = FloatTo(x, 1.0f, 0.1f);
        return Tweens::Sequence()
            .Append(inner)
            .AppendCallback([&] { ++calls; })
            .Append(FloatTo(y, 1.0f, 0.1f))
            .BelongTo(&target)
            .OnFinish([&] { ++completions; });
    };

    Sequence s = make();
    Frames(2);
    EXPECT_FALSE(Tweens::IsTweening(&x));  // nested tweens answer to the sequence
    EXPECT_TRUE(Tweens::IsTweening(&target));
    // The count is 1 because the sequence is stopped as one, nested tweens included. Values stay
    // where they were, and neither the callback nor OnFinish runs.
    EXPECT_EQ(Tweens::Stop(&target), 1);
    EXPECT_FALSE(inner.IsActive());
    Frames(10);
    EXPECT_NEAR(x, 0.5f, 1e-5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(completions, 0);

    s = make();
    Frames(2);
    // Stopping with true jumps to the end: both tweens take their end values, and the callback and
    // OnFinish run once. A second call finds nothing left to complete.
    s.Stop(true);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completions, 1);
    s.Stop(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, ATweenAlreadyPlayingIsNotTakenIn) {
    LogCapture log;
    float x = 0.0f, y = 0.0f;
    Tween playing = FloatTo(x, 1.0f, 0.1f);
    Frame();
    Sequence s = Tweens::Sequence().Append(playing).Append(FloatTo(y, 1.0f, 0.1f));
    EXPECT_EQ(log.CountContaining("cannot be placed in a sequence", LogLevel::Warning), 1);
    // The refused tween takes up no time, so y starts at once and reaches 0.75 in three frames. x
    // has had one frame before and three now, which completes it.
    EXPECT_NEAR(s.Duration(), 0.1f, 1e-6f);
    Frames(3);
    EXPECT_EQ(x, 1.0f);  // still played by the runner on its own
    EXPECT_NEAR(y, 0.75f, 1e-5f);
}

}  // namespace
