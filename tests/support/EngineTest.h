#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/essentials/Utils.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/time/DeviceClock.h"

namespace pellmora::test {

// Runs frames of `frame` seconds until `done` holds, checked before each; false when `seconds`
// of frames ran first. The limit counts frames, so a paused or slowed clock still ends the wait.
inline bool RunUntil(platform::Engine& engine, const std::function<bool()>& done, double seconds, float frame) {
    const auto frames = static_cast<long>(seconds / frame + 1e-3);  // 0.3 s is 12 frames, not 11.99
    for (long i = 0; i < frames; ++i) {
        if (done()) return true;
        engine.RunFrames(1, frame);
    }
    return done();
}

// A fresh headless world for every test: statics back at their first-use values, a manual
// device clock, fixed seeds, frames of 1/40 s.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 40.0f;

    void SetUp() override {
        platform::Statics::ResetAll();
        platform::Log::SetStderrLevel(platform::LogLevel::Error);
        // The game's list picks have their own generator, seeded from the OS in a real run.
        Utils::Seed(12345);
        clock = std::make_unique<platform::ManualClock>();
        platform::EngineOptions options;
        options.seed = 12345;
        options.manualClock = clock.get();
        engine = std::make_unique<platform::Engine>(options);
    }

    void TearDown() override {
        engine.reset();
        platform::Statics::ResetAll();
    }

    void Frames(int n = 1) { engine->RunFrames(n, kFrame); }
    void Seconds(double s) { engine->RunSeconds(s, kFrame); }
    // Frames until `done` holds, at most `seconds` of them; false when they ran out first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return pellmora::test::RunUntil(*engine, done, seconds, kFrame);
    }
    // The seconds of the frames run since frame number `from`: how long a wait took.
    double FramesSince(std::int64_t from) const {
        return static_cast<double>(engine->Time().frameCount - from) * kFrame;
    }

    std::unique_ptr<platform::ManualClock> clock;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace pellmora::test
