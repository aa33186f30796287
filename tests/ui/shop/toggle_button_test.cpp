/*
 * Checks a toggle assembled from bare parts: its handle slides between -45 and 45 while colour and
 * icon opacity follow the state. Make builds it and hooks up a listener, and the raised list then
 * records each state the toggle announces, in order. Frames and Seconds move time on, so a test
 * can look at the start, the middle or the end of a slide.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "ui/hud/HudTest.h"
#include "ui/shop/ToggleUIButton.h"

namespace {

class ToggleTest : public pellmora::test::HudTest {
protected:
    void Make(bool startOn, bool interactable = true) {
        auto root = Element("Toggle", {0, 0}, {180, 90});
        toggle = root->Add<ToggleUIButton>();
        toggle->interactable = interactable;
        toggle->SetIsOn(startOn);  // the authored start, applied again on the first frame
        // Listeners are cleared here and the recording one is added further down, so the list is
        // still empty when the first frame comes.
        toggle->onStateChange.Clear();
        toggle->baseImage = root->Add<platform::Image>();
        toggle->button = root->Add<platform::Button>();
        toggle->onColor = {0, 1, 0, 1};
        toggle->offColor = {0.5f, 0.5f, 0.5f, 1};
        toggle->onIcon = root->AddChild(Element("On"))->Add<platform::Image>();
        toggle->offIcon = root->AddChild(Element("Off"))->Add<platform::Image>();
        // Get rather than Add, since Element already gives the node its rectangle.
        toggle->handle = root->AddChild(Element("Handle", {0, 0}, {80, 80}))->Get<platform::UIRect>();
        toggle->onStateChange.Add([this](bool on) { raised.push_back(on); });
        // Adopted last, so the toggle meets its first frame with its parts and listener in place.
        engine->Adopt(std::move(root), canvas);
    }

    float HandleX() const { return toggle->handle->AnchoredPosition().x; }

    ToggleUIButton* toggle = nullptr;
    std::vector<bool> raised;
};

TEST_F(ToggleTest, TheFirstFrameAnimatesToTheAuthoredStateAndRaisesItOnce) {
    Make(true);
    Frames(1);
    EXPECT_EQ(raised, std::vector<bool>{true});
    Seconds(0.3);
    EXPECT_FLOAT_EQ(HandleX(), 45.0f);
    EXPECT_EQ(toggle->baseImage->colour, toggle->onColor);
    EXPECT_FLOAT_EQ(toggle->onIcon->colour.a, 1.0f);
    EXPECT_FLOAT_EQ(toggle->offIcon->colour.a, 0.0f);
}

TEST_F(ToggleTest, ATapIsIgnoredWhileNotInteractableButWritingTheStateAlwaysApplies) {
    Make(false, false);
    Frames(1);
    // Drops the false raised by the first frame, leaving only what the tap and the writes below
    // cause.
    raised.clear();
    // Invoke calls the click listeners directly, so it is the toggle's own interactable flag that
    // has to stop the change.
    toggle->button->onClick.Invoke();
    EXPECT_TRUE(raised.empty());
    EXPECT_FALSE(toggle->IsOn());
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);  // the same value replays the change
    EXPECT_EQ(raised, (std::vector<bool>{true, true}));
    Seconds(0.3);
    EXPECT_FLOAT_EQ(HandleX(), 45.0f);
}

TEST_F(ToggleTest, ASecondTapFinishesTheFirstAnimationAndRunsFromThere) {
    Make(false);
    Seconds(0.3);
    toggle->button->onClick.Invoke();
    // Shorter than the slide, so the handle is caught strictly between its two ends.
    Seconds(0.1);
    EXPECT_GT(HandleX(), -45.0f);
    EXPECT_LT(HandleX(), 45.0f);
    toggle->button->onClick.Invoke();
    // The first move jumped to 45; the second starts there, heading back.
    Frames(1);
    EXPECT_GT(HandleX(), 30.0f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(HandleX(), -45.0f);
    // The leading false comes from the first frame, and the other two from the taps.
    EXPECT_EQ(raised, (std::vector<bool>{false, true, false}));
}

}  // namespace
