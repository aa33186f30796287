// The real executable played through real X input under a window manager, as a person plays it.
#include <gtest/gtest.h>

#include "LiveGame.h"
#include "WindowTest.h"

namespace pellmora::test {
namespace {

bool LiveColourNear(glm::vec3 colour, glm::vec3 expected, float tolerance) {
    return glm::all(glm::lessThanEqual(glm::abs(colour - expected), glm::vec3(tolerance)));
}

class LiveInputTest : public AuthoredPlacesTest {
protected:
    // An overlay point in the 540 x 960 window, where a person points at it.
    static glm::ivec2 InWindow(glm::vec2 overlay) { return OverlayToPicture(overlay, 540, 960); }

    // The colour shown now at an overlay point.
    static glm::vec3 ShownAt(LiveGame& game, glm::vec2 overlay) {
        const platform::Pixels p = game.Picture();
        return p.rgba.empty() ? glm::vec3(-1.0f) : MeanColour(p, InWindow(overlay));
    }

    // Until the location is loaded and playable: its header shows the gold rim of the money
    // icon, and the icon is the same in two pictures in a row (the loading view's fade is over).
    static bool WaitForPlay(LiveGame& game) {
        const platform::Rect icon = OverlayRect("Screen/HUD/Header/Money/Icon");
        const glm::ivec2 a = InWindow({icon.min.x, icon.max.y}), b = InWindow({icon.max.x, icon.min.y});
        std::vector<glm::u8vec4> last;
        return LiveGame::WaitFor([&] {
            const platform::Pixels p = game.Picture();
            if (p.rgba.empty()) return false;
            std::vector<glm::u8vec4> now;
            for (int y = a.y; y <= b.y; ++y)
                for (int x = a.x; x <= b.x; ++x) now.push_back(p.At(x, y));
            const glm::vec3 rim = MeanColour(p, InWindow({icon.Center().x, icon.max.y - icon.Size().y * 0.12f}));
            const bool settled = now == last && rim.r > 200 && rim.b < 130;
            last = std::move(now);
            return settled;
        });
    }
};

TEST_F(LiveInputTest, ARealClickOpensTheUpgradesAndTheWindowManagersCloseEndsTheGame) {
    LiveGame game("upgrades-and-close");
    game.Start();
    ASSERT_TRUE(WaitForPlay(game)) << game.Output();
    const platform::Rect panel = OverlayRect("Screen/Upgrades/View/Panel");
    game.Click(InWindow(OverlayRect("Screen/HUD/UpgradeButton").Center()));
    EXPECT_TRUE(LiveGame::WaitFor([&] { return LiveColourNear(ShownAt(game, panel.Center()), {245, 245, 240}, 15); }));
    game.Close();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace pellmora::test
