#include <gtest/gtest.h>

#include <cstdint>

#include "EngineTest.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

using TweenFrameTest = pellmora::test::EngineTest;

// Starts a 0.1 s tween in its first OnUpdate and a 0.1 s delayed call in its first
// OnLateUpdate, and notes the frames in which they were made and ended.
struct Starter : Component {
    float value = 0.0f;
    std::int64_t madeAt = 0, tweenDoneAt = 0, lateMadeAt = 0, callDoneAt = 0;
    void OnUpdate() override {
        if (madeAt) return;
        madeAt = Frame();
        Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.1f).OnFinish([this] {
            tweenDoneAt = Frame();
        });
    }
    void OnLateUpdate() override {
        if (lateMadeAt) return;
        lateMadeAt = Frame();
        Tweens::CallAfter(0.1f, [this] { callDoneAt = Frame(); });
    }
    static std::int64_t Frame() { return Engine::Current().Time().frameCount; }
};

TEST_F(TweenFrameTest, TweensCountFromTheFrameInWhichTheyWereMade) {
    auto* s = engine->CreateObject("starter")->Add<Starter>();
    Frames(1);
    ASSERT_EQ(s->madeAt, 1);
    // Made in phase 5, before the frame's tween update: still untouched in that frame.
    EXPECT_EQ(s->value, 0.0f);
    Frames(10);
    EXPECT_EQ(s->tweenDoneAt, s->madeAt + 4);
    EXPECT_EQ(s->callDoneAt, s->lateMadeAt + 4);
}

}  // namespace
