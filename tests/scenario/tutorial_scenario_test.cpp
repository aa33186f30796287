/*
 * Checks the tutorial's hints from a fresh install: which hint is shown, what it says, where its
 * hand points, and where it resumes after a restart. The first test writes steps through
 * TutorialManager and relies on the preference store surviving Restart. The second plays the
 * opening moves with PlayDriver and, after each, takes a new ShownStage to compare with the thing
 * the player should touch next. Positions are compared on screen, through OnScreen for objects in
 * the room and Middle for interface elements.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayDriver.h"
#include "core/essentials/PointerDownUpHandler.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/camera/Camera.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRect.h"
#include "scenario_world.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/GeneratorUI.h"
#include "ui/screens/UpgradeItem.h"
#include "ui/screens/UpgradeScreen.h"
#include "ui/tutorial/TutorialHint.h"
#include "ui/tutorial/TutorialManager.h"

namespace {

using pellmora::test::ScenarioTest;

// Null when the UI root or the hint's node does not exist, so callers can tell a missing hint from
// a hidden one.
platform::Node* Hint(platform::Engine& engine, int i) {
    platform::Node* ui = engine.FindRoot("UI");
    return ui ? ui->Find("Screen/Tutorial/Hints/Hint" + std::to_string(i)) : nullptr;
}

class TutorialScenario : public ScenarioTest {};

TEST_F(TutorialScenario, AFreshInstallIsLedFromTheFirstRoomAndResumesAtItsStoredStep) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    Seconds(1.0);
    ASSERT_NE(Hint(*engine, 0), nullptr);
    EXPECT_TRUE(Hint(*engine, 0)->IsShown());
    EXPECT_EQ(TutorialManager::TutorialStep(), 0);

    // The player opened the first room and its bed and bought the first upgrade last time.
    TutorialManager::SetTutorialStep(2);
    Restart();
    ASSERT_TRUE(PlayUntilLocation());
    Seconds(1.0);
    EXPECT_FALSE(Hint(*engine, 0)->IsShown()) << "step 2 starts by hiding the first hint";
    EXPECT_FALSE(TutorialManager::isDone);

    // Step 5 is past the last one played, so the next start must report the tutorial as done
    // rather than show a hint.
    TutorialManager::SetTutorialStep(5);
    Restart();
    ASSERT_TRUE(PlayUntilLocation());
    EXPECT_TRUE(TutorialManager::isDone);
}

// What the stage on show says, and where its hand points (its place less its offset); empty
// when no stage shows.
struct ShownStage {
    std::string text;
    // Stays at the origin when the stage has no hand.
    glm::vec2 pointsAt{0.0f};
};
ShownStage Shown(platform::Engine& engine, int i) {
    const auto* hint = Hint(engine, i) ? Hint(engine, i)->Get<TutorialHint>() : nullptr;
    // A negative index means no stage is on show. It has to be ruled out before the cast below,
    // which would turn -1 into a huge index.
    if (!hint || !Hint(engine, i)->IsShown() || hint->Shown() < 0) return {};
    const TutorialHint::Stage& stage = hint->stages[static_cast<std::size_t>(hint->Shown())];
    ShownStage out{stage.root->FindInTree<platform::Label>()->Text()};
    // Undoes the offset the hand is drawn with: a hand at (300, 500) with offset (40, -60) points
    // at (260, 560).
    if (stage.hand) out.pointsAt = glm::vec2(stage.hand->transform().Position()) - stage.handOffset;
    return out;
}
glm::vec2 OnScreen(const platform::Transform& t) {
    return glm::vec2(platform::Camera::Main()->ScreenPointOf(t.Position()));
}
// The component's node must carry a UIRect, since the result is used unchecked.
glm::vec2 Middle(const platform::Component& c) { return c.node().Get<platform::UIRect>()->ScreenRect().Center(); }

// Every moment of the first two steps has its own hint, pointing at what it asks for.
TEST_F(TutorialScenario, EachHintSaysWhatToDoNowAndPointsAtIt) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    pellmora::test::PlayDriver player(*engine);
    ASSERT_TRUE(player.WaitUntilPlayable());
    TreatmentRoom& room = *CurrentLevel()->treatmentRooms.front();
    const GeneratorUI& popup = *GeneratorUI::instance;
    // Straight-line distance: being off by (1, 1) passes at about 1.41, being off by (2, 0) does
    // not.
    auto near = [](glm::vec2 a, glm::vec2 b) { return glm::distance(a, b) < 2.0f; };

    // A ShownStage is a copy, so it has to be taken again after every move of the player.
    ShownStage now = Shown(*engine, 0);
    EXPECT_EQ(now.text, "Tap the first room to open it");
    EXPECT_TRUE(near(now.pointsAt, OnScreen(room.transform())));

    ASSERT_TRUE(player.OpenRoom(room));
    now = Shown(*engine, 0);
    EXPECT_EQ(now.text, "Tap the price to unlock the room") << "the room is open: its price is next";
    EXPECT_TRUE(near(now.pointsAt, Middle(*popup.purchaseButton->button())));

    ASSERT_TRUE(player.BuyInRoomPopup());
    Frames(2);
    now = Shown(*engine, 0);
    EXPECT_EQ(now.text, "Tap the box to open the room's first bed");
    EXPECT_TRUE(near(now.pointsAt, OnScreen(room.beds.front()->unlockBoxRoot->transform())));

    // Exactly one box may be open to tapping, because only the first room has been bought.
    ASSERT_EQ(player.TapBedBoxes(), 1);
    player.Wait(1.5);
    // Opening the bed ends the first hint, and the second takes over with its own stages, counted
    // separately.
    EXPECT_FALSE(Hint(*engine, 0)->IsShown());
    EXPECT_EQ(Shown(*engine, 1).text, "Open the upgrades");
    ASSERT_TRUE(player.TapButton(GameHUD::Instance->upgradeButton.Get()));
    player.Wait(1.0);
    now = Shown(*engine, 1);
    EXPECT_EQ(now.text, "Buy the first upgrade");
    const auto* upgrades = engine->FindFirst<UpgradeScreen>(true);
    EXPECT_TRUE(near(now.pointsAt, Middle(*upgrades->upgradeItems.front()->purchaseButton)));
}

}  // namespace
