/*
 * Checks the guide hand, the litter colours and the in-world elements of the booted game. The
 * colour test measures contrast with the two helper functions, while the last test calls the
 * CharacterUI factory directly and inspects what it made. Elements that a call does not return are
 * taken from the back of the factory's _spawnedItems, so they have to be fetched before the next
 * one is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/config/GeneratorModel.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/level/Trash.h"
#include "ui/hud/GameHUD.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/characters/Skin.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/log/Log.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ParticleBurst.h"
#include "scenario_world.h"
#include "ui/hud/CharacterChatBubbleUIElement.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/CircleTimerUIElement.h"
#include "ui/hud/EarnCurrencyUIElement.h"
#include "ui/hud/GeneratorUpgradeUI.h"
#include "ui/hud/WorldToScreenUIPosition.h"

namespace {

using pellmora::test::ScenarioTest;

class UiTemplatesScenario : public ScenarioTest {};

TEST_F(UiTemplatesScenario, TheFirstLitterIsPointedOutByTheAuthoredGuideHand) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    GameHUD* hud = GameHUD::Instance;
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->guideHand) << "the HUD's guide hand is authored";
    // Hidden beforehand, so that seeing it after Show() proves that the call revealed it.
    EXPECT_FALSE(hud->guideHand->node().IsShown());

    // The first location has no litter; a spot of the kind later locations place will do.
    Trash* spot = engine->CreateObject("Spot")->Add<Trash>();
    spot->Show();
    // No frame runs after Show(), so the hand, its target and the stored flag must all be set
    // within the call itself.
    EXPECT_TRUE(hud->guideHand->node().IsShown());
    EXPECT_EQ(hud->guideHand->target.Get(), &spot->transform());
    EXPECT_EQ(PrefsUtility::GetInt("IsGuideShown"), 1);
}

// Relative luminance, and the contrast of two colours as the accessibility guidelines measure it.
float Luminance(glm::vec3 c) {
    // Undoes the sRGB curve for a channel between 0 and 1: a straight line near black, a power
    // above it. For example 0.5 becomes about 0.214.
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
// The lighter colour is always divided by the darker, so the order of the arguments does not
// matter and the result is at least 1. Black and white give 1.05 / 0.05 = 21. The added 0.05 also
// keeps black from causing a division by zero.
float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Litter on the clinic's light floor, and the hand that points the first one out, stand out.
TEST_F(UiTemplatesScenario, LitterAndItsGuideHandStandOutFromTheFloor) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    // What the limit of 3 asks for depends on this colour: on a floor of luminance 0.8, litter may
    // have at most 0.85 / 3 - 0.05, about 0.233.
    const glm::vec3 floor(library->Asset<platform::Mesh>("meshes/floor_clinic")->colour);
    for (const char* litter : {"meshes/trash_paper", "meshes/trash_can", "meshes/trash_spill"})
        EXPECT_GE(Contrast(glm::vec3(library->Asset<platform::Mesh>(litter)->colour), floor), 3.0f) << litter;
    const auto* hand = GameHUD::Instance->guideHand->node().FindInTree<platform::Label>(true);
    ASSERT_NE(hand, nullptr);
    EXPECT_GE(Contrast(glm::vec3(hand->colour), floor), 3.0f);
}

TEST_F(UiTemplatesScenario, TheGameSceneMakesEveryInWorldElementFromItsTemplate) {
    // Capturing starts before Boot(), so errors logged while the scene starts up count too.
    platform::LogCapture log;
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    Level* level = CurrentLevel();
    // Open rooms so that customers are talked to and sent on, which calls for timers and bubbles.
    for (const platform::Ref<TreatmentRoom>& room : level->treatmentRooms) room->generatorModel->SetIsUnlocked(true);
    Seconds(30.0);
    EXPECT_EQ(log.CountContaining("CharacterUI: no template", platform::LogLevel::Error), 0);
    EXPECT_EQ(log.CountContaining("CharacterUI: template", platform::LogLevel::Error), 0);

    CharacterUI* factory = CharacterUI::instance;
    ASSERT_NE(factory, nullptr);
    platform::Node* home = &factory->node();
    int badges = 0;
    for (int i = 0; i < home->ChildCount(); ++i)
        if (home->Child(i)->Get<GeneratorUpgradeUI>()) ++badges;
    // Counted before the test's own InitGeneratorUi call further down, so these are the badges the
    // game made by itself.
    EXPECT_EQ(badges, static_cast<int>(level->treatmentRooms.size())) << "one badge for each room of the location";

    TreatmentRoom* room = level->treatmentRooms.front().Get();
    platform::Transform* anchor = room->uiAnchorIcon.Get();
    ASSERT_NE(anchor, nullptr);

    CircleTimerUIElement* timer = factory->ShowCircleTimer(anchor, 5.0f);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->node().Parent(), home);
    ASSERT_TRUE(timer->worldToScreenUIPosition);
    EXPECT_EQ(timer->worldToScreenUIPosition->target.Get(), anchor);
    ASSERT_TRUE(timer->circleImage);
    // Exactly zero can be expected because no frame has run since the timer was made.
    EXPECT_EQ(timer->circleImage->FillAmount(), 0.0f);

    // Checked first because front() on an empty vector is undefined.
    ASSERT_FALSE(level->customers.empty());
    Customer* customer = level->customers.front().Get();
    platform::Sprite* icon = room->generatorModel->generatorIcon;
    CharacterChatBubbleUIElement* bubble = factory->ShowCharacterChatBubble(customer, icon);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->node().Parent(), home);
    ASSERT_TRUE(bubble->worldToScreenUIPosition);
    // The bubble has to follow the head anchor of the customer's skin, not the customer's own
    // transform.
    EXPECT_EQ(bubble->worldToScreenUIPosition->target.Get(), customer->characterSkin->headUIAnchor.Get());
    ASSERT_TRUE(bubble->itemIconImage);
    EXPECT_EQ(bubble->itemIconImage->sprite, icon);

    factory->ShowCoinEarnUIElement(anchor, "<sprite=0> 12");
    // The call's result is not used here, so the newest spawned item is taken to be the one it
    // made; Get and the null check below confirm its type.
    auto* earned = factory->_spawnedItems.back()->Get<EarnCurrencyUIElement>();
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ(earned->node().Parent(), home);
    ASSERT_TRUE(earned->amountText);
    EXPECT_EQ(earned->amountText->Text(), "<sprite=0> 12");
    EXPECT_EQ(earned->amountText->Alpha(), 1.0f);
    EXPECT_TRUE(earned->particleBurst);
    EXPECT_EQ(earned->worldToScreenUIPosition->target.Get(), anchor);

    factory->InitGeneratorUi(room->generatorModel, anchor);
    auto* badge = factory->_spawnedItems.back()->Get<GeneratorUpgradeUI>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->node().Parent(), home);
    EXPECT_EQ(badge->generatorModel, room->generatorModel);
    ASSERT_TRUE(badge->targetUi);
    EXPECT_EQ(badge->targetUi->target.Get(), anchor);
    ASSERT_TRUE(badge->upgradeUi);
    ASSERT_TRUE(badge->generatorIcon);
    EXPECT_EQ(badge->generatorIcon->sprite, icon);

    // One frame lets the new elements update once, so that errors from that are in the log before
    // the last check, which covers every message with the factory's prefix.
    Frames(1);
    EXPECT_EQ(log.CountContaining("CharacterUI:", platform::LogLevel::Error), 0);
}

}  // namespace
