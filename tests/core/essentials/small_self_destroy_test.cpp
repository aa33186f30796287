/*
 * Checks that SelfDestroy removes its object once the life time has passed in scaled game time,
 * and that hiding the object drops the countdown. Forty frames make one second.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "core/essentials/SelfDestroy.h"

namespace {

class SelfDestroyTest : public pellmora::test::EngineTest {
protected:
    platform::Node* MakeDoomed(float lifeTime) {
        platform::Node* object = engine->CreateObject("Popup");
        object->SetShown(false);
        object->Add<SelfDestroy>()->lifeTime = lifeTime;
        object->SetShown(true);
        return object;
    }
    bool Alive() const { return engine->FindRoot("Popup") != nullptr; }
};

TEST_F(SelfDestroyTest, DestroysItsObjectAfterItsLifeTimeOfGameTime) {
    engine->SetTimeScale(0.5f);
    MakeDoomed(1.0f);
    // At half speed one second of game time takes 80 frames.
    Frames(79);
    EXPECT_TRUE(Alive());
    Frames(1);
    EXPECT_FALSE(Alive());
}

TEST_F(SelfDestroyTest, DeactivationCancelsTheCountdownAndTheNextEnableStartsAFreshOne) {
    platform::Node* object = MakeDoomed(1.0f);
    Frames(20);
    object->SetShown(false);
    object->SetShown(true);
    // The 20 frames before the hiding do not count; a resumed countdown would have ended after 20
    // more.
    Frames(39);
    EXPECT_TRUE(Alive());
    Frames(1);
    EXPECT_FALSE(Alive());
}

}  // namespace
