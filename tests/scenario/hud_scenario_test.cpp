#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/View.h"
#include "scenario_world.h"
#include "ui/hud/GameHUD.h"
#include "ui/screens/DailyRewardManager.h"
#include "ui/screens/StoreScreen.h"
#include "ui/tutorial/TutorialManager.h"

namespace {

class HudScenario : public pellmora::test::ScenarioTest {};

// The HUD offers the janitor now and then once the tutorial is over; a tap on the offer opens
// the store where the janitor is sold.
TEST_F(HudScenario, TappingTheJanitorOfferOpensTheStoreAtTheJanitor) {
    store.SetInt(TutorialManager::kTutorialStepKey, TutorialManager::kFinished);
    // Nothing else asks for the screen meanwhile: the day's reward is taken.
    DailyRewardManager::SetNextRewardTime(
        platform::DateTime::FromParts(2026, 3, 3, 9, 0, 0, platform::DateTimeKind::Utc));
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    GameHUD* hud = GameHUD::Instance;
    ASSERT_TRUE(RunUntil([hud] { return hud->janitorOfferRoot->IsShownInTree(); }, 120.0));

    const glm::vec2 offer = hud->janitorOfferRoot->Get<platform::UIRect>()->ScreenRect().Center();
    platform::Input::QueuePress(offer);
    Frames(1);
    platform::Input::QueueRelease(offer);
    Seconds(1.0);

    platform::View* storeView = FirstView(ViewId::GamePlay::Store);
    ASSERT_TRUE(storeView->IsVisible()) << "the store opened";
    EXPECT_EQ(hud->canvasGroup->alpha, 0.0f) << "the HUD made way for it";
    const StoreScreen* screen = hud->storeScreen.Get();
    const platform::Rect viewport = screen->scroll->Viewport()->ScreenRect();
    EXPECT_TRUE(viewport.Contains(screen->janitorButton->node().Get<platform::UIRect>()->ScreenRect().Center()))
        << "the janitor's offer is in view";
}

}  // namespace
