/*
 * Calls a button's click hook directly, without hit testing or input, so that the button itself
 * has to turn the click away when it is not interactable, disabled or hidden.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace {

class ButtonTest : public pellmora::test::EngineTest {};

TEST_F(ButtonTest, AClickReachesListenersOnlyWhileTheButtonCanBeUsed) {
    struct Case {
        const char* name;
        bool interactable;
        bool enabled;
        bool active;
        int clicks;
    };
    // Each blocked row switches off one condition alone, so a failure names the check that is
    // missing.
    const Case cases[] = {
        {"usable", true, true, true, 1},
        {"not interactable", false, true, true, 0},
        {"disabled", true, false, true, 0},
        {"inactive", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = engine->CreateObject("Buy")->Add<Button>();
        int clicks = 0;
        button->onClick.Add([&] { ++clicks; });
        button->interactable = c.interactable;
        button->SetEnabled(c.enabled);
        button->node().SetShown(c.active);
        button->OnPointerClick(PointerEvent{{10.0f, 20.0f}, 0});
        EXPECT_EQ(clicks, c.clicks);
    }
}

}  // namespace
