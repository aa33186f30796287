#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "scenario_world.h"
#include "ui/tutorial/TutorialManager.h"

namespace {

using pellmora::test::ScenarioTest;

platform::GameObject* Hint(platform::Engine& engine, int i) {
    platform::GameObject* ui = engine.FindRoot("UI");
    return ui ? ui->Find("Screen/Tutorial/Hints/Hint" + std::to_string(i)) : nullptr;
}

class TutorialScenario : public ScenarioTest {};

TEST_F(TutorialScenario, AFreshInstallIsLedFromTheFirstRoomAndResumesAtItsStoredStep) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    Seconds(1.0);
    ASSERT_NE(Hint(*engine, 0), nullptr);
    EXPECT_TRUE(Hint(*engine, 0)->ActiveSelf());
    EXPECT_EQ(TutorialManager::TutorialStep(), 0);

    // The player opened the first room and its bed and bought the first upgrade last time.
    TutorialManager::SetTutorialStep(2);
    Restart();
    ASSERT_TRUE(PlayUntilLocation());
    Seconds(1.0);
    EXPECT_FALSE(Hint(*engine, 0)->ActiveSelf()) << "step 2 starts by hiding the first hint";
    EXPECT_FALSE(TutorialManager::isDone);

    TutorialManager::SetTutorialStep(5);
    Restart();
    ASSERT_TRUE(PlayUntilLocation());
    EXPECT_TRUE(TutorialManager::isDone);
}

}  // namespace
