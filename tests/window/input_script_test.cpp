/*
 * Feeds literal text to the input script parser and decibel values to the mixer's conversion, and
 * compares what comes back; neither test opens a window.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/desktop/MixerAudioBackend.h"
#include "platform/desktop/Window.h"

namespace {

using platform::Window;

TEST(InputScriptTest, ReadsEventsInFrameOrderAndNamesTheBadLine) {
    // The frames are written as 40, 39, 41 with a comment and an empty line among them, and must
    // come back as 39, 40, 41.
    const auto events =
        platform::ParseInputScript("# a tap, then a move\n40 release 10 20\n\n39 press 10 20\n41 move 30.5 40\n");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 39);
    EXPECT_EQ(events[0].kind, Window::ScriptedEvent::Kind::Press);
    EXPECT_EQ(events[1].kind, Window::ScriptedEvent::Kind::Release);
    EXPECT_EQ(events[2].position, glm::vec2(30.5f, 40.0f));

    for (const char* bad : {"1 press 10\n", "1 jump 1 2\n", "-1 press 1 2\n", "x press 1 2\n", "3 move\n"}) {
        try {
            platform::ParseInputScript(std::string("0 move 1 1\n") + bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
}

TEST(MixerAudioBackendTest, DecibelsBecomeChannelVolumes) {
    struct Case {
        float decibels, linear;
    };
    // -6.0206 dB is 10^(-6.0206/20) = 0.5; 1 dB is held at 1 instead of rising to 1.12.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-80.0f, 0.0f},
                          Case{-95.0f, 0.0f}, Case{1.0f, 1.0f}})
        EXPECT_NEAR(platform::MixerAudioBackend::LinearVolume(c.decibels), c.linear, 1e-3) << c.decibels;
}

}  // namespace
