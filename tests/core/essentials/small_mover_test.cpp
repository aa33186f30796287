/*
 * Checks Mover by stepping frames and reading the x position of the object it moves. MakeMover
 * sets up the object while it is hidden and then shows it, which starts the pause, move, pause
 * cycle. Twenty frames make half a second here, so one pass takes 80 frames and the expected
 * positions follow from the frame count.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "EngineTest.h"
#include "core/essentials/Mover.h"
#include "platform/tween/Tweens.h"

namespace {

class MoverTest : public pellmora::test::EngineTest {
protected:
    // A mover at (2, 0, 0) towards a target at (10, 0, 0): 0.5 s pause, 1 s linear move, 0.5 s pause.
    Mover* MakeMover(int loops = 0, platform::RepeatKind loopType = platform::RepeatKind::Restart,
                     bool withTarget = true) {
        platform::Node* goal = engine->CreateObject("Goal");
        goal->transform().SetPosition({10.0f, 0.0f, 0.0f});
        object = engine->CreateObject("Cart");
        // Showing the object is what starts the move, so everything has to be set before
        // SetShown(true).
        object->SetShown(false);
        object->transform().SetPosition({2.0f, 0.0f, 0.0f});
        auto* mover = object->Add<Mover>();
        mover->playOnEnable = true;
        mover->startDelay.value = 0.5f;
        mover->duration.value = 1.0f;
        if (withTarget) mover->target = &goal->transform();
        mover->ease = platform::Ease::Linear;
        mover->loops = loops;
        mover->loopType = loopType;
        object->SetShown(true);
        return mover;
    }
    float X() const { return object->transform().Position().x; }

    platform::Node* object = nullptr;
};

TEST_F(MoverTest, PausesMovesToTheTargetAndPausesAgain) {
    MakeMover();
    Frames(20);
    EXPECT_NEAR(X(), 2.0f, 1e-4);
    // Frame 40 is 0.5 s into the 1 s move: 2 + 8 * 0.5 = 6.
    Frames(20);
    EXPECT_NEAR(X(), 6.0f, 1e-3);
    Frames(20);
    EXPECT_NEAR(X(), 10.0f, 1e-4);
    EXPECT_TRUE(platform::Tweens::IsTweening(&object->transform()));  // the second pause
    Frames(20);
    EXPECT_FALSE(platform::Tweens::IsTweening(&object->transform()));
    EXPECT_NEAR(X(), 10.0f, 1e-4);
}

TEST_F(MoverTest, BackAndForthRunsEverySecondPassBackwards) {
    MakeMover(-1, platform::RepeatKind::PingPong);
    Frames(80 + 20);  // the second pass opens with the pause at the target
    EXPECT_NEAR(X(), 10.0f, 1e-3);
    // Frame 120: the pause at the target is over and half of the way back is done, 10 - 4 = 6.
    Frames(20);
    EXPECT_NEAR(X(), 6.0f, 1e-3);
    // Frame 160: the object was back at 2 by frame 140 and has waited out the closing pause.
    Frames(40);
    EXPECT_NEAR(X(), 2.0f, 1e-3);
    Frames(40);  // and the third goes out again
    EXPECT_NEAR(X(), 6.0f, 1e-3);
}

TEST_F(MoverTest, IncrementalPassesCarryOnFromWhereTheLastEnded) {
    MakeMover(2, platform::RepeatKind::Incremental);
    // Frame 120 is halfway through the second move, which starts at 10 instead of 2: 10 + 4 = 14.
    Frames(80 + 40);
    EXPECT_NEAR(X(), 14.0f, 1e-3);
    // Two passes of 8 end at 2 + 16 = 18, and the extra frames show that no third one follows.
    Frames(200);
    EXPECT_NEAR(X(), 18.0f, 1e-3);
}

TEST_F(MoverTest, WithoutATargetItDisablesItselfAndNeverMoves) {
    Mover* mover = MakeMover(0, platform::RepeatKind::Restart, false);
    EXPECT_FALSE(mover->enabled());
    Frames(80);
    EXPECT_EQ(X(), 2.0f);
    EXPECT_FALSE(platform::Tweens::IsTweening(&object->transform()));
}

TEST_F(MoverTest, ALaterEnableStartsAgainFromTheFirstRememberedPosition) {
    Mover* mover = MakeMover();
    Frames(40);
    object->SetShown(false);
    // A position set while hidden must not become the new start; the one remembered at the first
    // enable counts.
    object->transform().SetPosition({5.0f, 0.0f, 0.0f});
    object->SetShown(true);
    EXPECT_EQ(mover->_startPosition, glm::vec3(2.0f, 0.0f, 0.0f));
    // The running move was completed first, then the object put back at the start.
    EXPECT_EQ(X(), 2.0f);
    Frames(40);
    EXPECT_NEAR(X(), 6.0f, 1e-3);
}

TEST_F(MoverTest, ShowsTheLoopKindOnlyForEndlessLoops) {
    Mover mover;
    EXPECT_FALSE(mover.showLoopType());
    mover.loops = 3;
    EXPECT_FALSE(mover.showLoopType());
    mover.loops = -1;
    EXPECT_TRUE(mover.showLoopType());
}

}  // namespace
