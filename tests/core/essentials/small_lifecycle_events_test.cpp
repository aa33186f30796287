/*
 * Drives one object through its whole life and records which LifecycleEvents callbacks fire, and
 * in what order. Live builds the object, shows it, runs a frame, hides it and destroys it, and the
 * test compares the recorded names for all flags set, none set and each flag alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/essentials/LifecycleEvents.h"

namespace {

class LifecycleEventsTest : public pellmora::test::EngineTest {
protected:
    // Creates, runs a frame, deactivates and destroys an object whose events have the given flags.
    std::vector<std::string> Live(bool created, bool firstFrame, bool enabled, bool disabled, bool destroyed) {
        std::vector<std::string> raised;
        platform::Node* object = engine->CreateObject("Hooks");
        // Hidden before the component is added, so that flags and handlers are in place when
        // SetShown(true) brings the created and enabled moments.
        object->SetShown(false);
        auto* events = object->Add<LifecycleEvents>();
        events->whenCreated = created;
        events->whenFirstFrame = firstFrame;
        events->whenEnabled = enabled;
        events->whenDisabled = disabled;
        events->whenDestroyed = destroyed;
        events->onCreated.Add([&] { raised.push_back("created"); });
        events->onFirstFrame.Add([&] { raised.push_back("first frame"); });
        events->onEnabled.Add([&] { raised.push_back("enabled"); });
        events->onDisabled.Add([&] { raised.push_back("disabled"); });
        events->onDestroyed.Add([&] { raised.push_back("destroyed"); });
        object->SetShown(true);
        Frames(1);
        object->SetShown(false);
        engine->Destroy(object);
        // The handlers hold a reference to the local list, so the destruction has to be carried
        // out here, before Live returns.
        Frames(1);
        return raised;
    }
};

TEST_F(LifecycleEventsTest, RaisesOnlyTheMomentsWhoseFlagIsSet) {
    using List = std::vector<std::string>;
    EXPECT_EQ(Live(true, true, true, true, true), (List{"created", "enabled", "first frame", "disabled", "destroyed"}));
    EXPECT_EQ(Live(false, false, false, false, false), List{});
    EXPECT_EQ(Live(true, false, false, false, false), List{"created"});
    EXPECT_EQ(Live(false, true, false, false, false), List{"first frame"});
    EXPECT_EQ(Live(false, false, true, false, false), List{"enabled"});
    EXPECT_EQ(Live(false, false, false, true, false), List{"disabled"});
    EXPECT_EQ(Live(false, false, false, false, true), List{"destroyed"});
}

}  // namespace
