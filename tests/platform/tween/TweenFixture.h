#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace pellmora::test {

// A runner of its own, driven like the engine drives it: each frame bumps the frame count,
// runs the game's code for that frame, then the tweens' Update (phase 7).
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 40.0f;

    void SetUp() override {
        platform::Statics::ResetAll();
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        platform::TweenRunner::SetCurrent(&runner);
    }
    void TearDown() override { platform::Statics::ResetAll(); }

    void Frame(const std::function<void()>& game = {}, float scaled = kFrame, float unscaled = kFrame) {
        ++clock.frameCount;
        if (game) game();
        runner.Update(scaled, unscaled);
    }
    void Frames(int n, float scaled = kFrame, float unscaled = kFrame) {
        for (int i = 0; i < n; ++i) Frame({}, scaled, unscaled);
    }

    static platform::Tween FloatTo(float& value, float end, float seconds) {
        return platform::Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, seconds)
            .Easing(platform::Ease::Linear);
    }

    platform::FrameClock clock;
    platform::TweenRunner runner{&clock};
};

}  // namespace pellmora::test
