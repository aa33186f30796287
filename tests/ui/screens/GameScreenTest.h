#pragma once
#include <optional>
#include <string>

#include "PlayDriver.h"
#include "core/config/LevelConfig.h"
#include "gameplay/level/Level.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "scenario/scenario_world.h"
#include "ui/hud/ViewId.h"

namespace pellmora::test {

// The real game scene on the real content, started and ready for taps.
class GameScreenTest : public ScenarioTest {
protected:
    // Starts the game; `unlocked` further locations are marked bought first.
    void Start(int unlocked = 0) {
        for (int n = 2; n <= 1 + unlocked; ++n)
            library->Asset<LevelConfig>("locations/location" + std::to_string(n))->SetIsUnlocked(true);
        Boot();
        ASSERT_TRUE(PlayUntilLocation());
        player.emplace(*engine);
        ASSERT_TRUE(player->WaitUntilPlayable());
    }

    template <class Screen>
    Screen* ScreenOf(ViewId::GamePlay id) {
        platform::View* view = FirstView(id);
        return view && view->node().Parent() ? view->node().Parent()->Get<Screen>() : nullptr;
    }

    static LevelConfig& Location() { return *CurrentLevel()->levelConfig; }

    std::optional<PlayDriver> player;
};

}  // namespace pellmora::test
