/*
 * Checks Scaler by stepping frames and reading the x scale of the current object. MakeScaler
 * configures a hidden object and shows it, which starts the animation. At 40 frames a second the
 * delay takes 10 frames and one pass 20.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "EngineTest.h"
#include "core/essentials/Scaler.h"

namespace {

class ScalerTest : public pellmora::test::EngineTest {
protected:
    // From 1 to 2 over 0.5 s, linear, after 0.25 s.
    Scaler* MakeScaler(bool loops, int loopCount, platform::RepeatKind loopType = platform::RepeatKind::Restart) {
        object = engine->CreateObject("Badge");
        object->SetShown(false);
        auto* scaler = object->Add<Scaler>();
        scaler->startScale = glm::vec3(1.0f);
        scaler->endScale = glm::vec3(2.0f);
        scaler->duration = 0.5f;
        scaler->ease = platform::Ease::Linear;
        scaler->startDelay = 0.25f;
        scaler->loops = loops;
        scaler->loopCount = loopCount;
        scaler->loopType = loopType;
        object->SetShown(true);
        return scaler;
    }
    float Scale() const { return object->transform().LocalScale().x; }

    platform::Node* object = nullptr;
};

TEST_F(ScalerTest, WithoutLoopsItPlaysOnceWhateverTheAuthoredCount) {
    Scaler* scaler = MakeScaler(false, 5);
    // With loops off, enabling overwrites the authored count of 5 with 0.
    EXPECT_EQ(scaler->loopCount, 0);
    EXPECT_EQ(Scale(), 1.0f);
    Frames(10);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4);
    Frames(10);
    EXPECT_NEAR(Scale(), 1.5f, 1e-3);
    Frames(10);
    EXPECT_NEAR(Scale(), 2.0f, 1e-4);
    Frames(40);
    EXPECT_NEAR(Scale(), 2.0f, 1e-4);
    EXPECT_FALSE(scaler->_tween.IsActive());
}

TEST_F(ScalerTest, LoopsWaitForTheDelayOnlyOnce) {
    Scaler* scaler = MakeScaler(true, -1, platform::RepeatKind::PingPong);
    Frames(30);
    EXPECT_NEAR(Scale(), 2.0f, 1e-4);
    // Had the delay been repeated before the second pass, the scale would still be 2 here.
    Frames(10);  // a quarter second into the way back
    EXPECT_NEAR(Scale(), 1.5f, 1e-3);
    // Frame 60: back at 1 by frame 50, then 10 frames out again.
    Frames(20);
    EXPECT_NEAR(Scale(), 1.5f, 1e-3);  // on the way out again
    EXPECT_TRUE(scaler->_tween.IsActive());
}

TEST_F(ScalerTest, PlaysOnEnableOnlyWhenAskedAndRestartsFromTheStartScale) {
    object = engine->CreateObject("Idle");
    object->SetShown(false);
    auto* scaler = object->Add<Scaler>();
    scaler->playOnEnable = false;
    scaler->startScale = glm::vec3(3.0f);
    object->SetShown(true);
    Frames(5);
    // The scale is still the object's own 1, so the start scale of 3 was not applied either.
    EXPECT_EQ(Scale(), 1.0f);

    // MakeScaler also replaces object, so Scale() reads the new badge from here on.
    scaler = MakeScaler(true, -1);
    Frames(20);
    scaler->PlayAnimation();
    EXPECT_EQ(Scale(), 1.0f);
    // PlayAnimation waits for the delay again: 10 frames of delay and 10 of scaling give 1.5.
    Frames(20);
    EXPECT_NEAR(Scale(), 1.5f, 1e-3);
}

}  // namespace
