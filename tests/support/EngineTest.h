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

    std::unique_ptr<platform::ManualClock> clock;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace pellmora::test
