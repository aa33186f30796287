// Rooms and their boxes tapped with a real mouse where a person sees them, through the real
// executable under a window manager.
#include <gtest/gtest.h>

#include <string>

#include "LiveGame.h"
#include "WindowTest.h"
#include "platform/ui/Label.h"

namespace pellmora::test {
// Named, not anonymous: the window tests are compiled several files to one.
namespace live_taps {

class LiveTapsTest : public AuthoredPlacesTest {
protected:
    static glm::ivec2 AtPoint(glm::vec2 overlay) { return OverlayToPicture(overlay, 540, 960); }
    // Where a point of the first location shows in the window.
    static glm::ivec2 AtWorld(glm::vec3 world) { return AtPoint(WorldToOverlay(world)); }

    static bool Shows(LiveGame& game, glm::ivec2 at, glm::vec3 colour, float tolerance = 20.0f) {
        const platform::Pixels p = game.Picture();
        if (p.rgba.empty()) return false;
        const glm::vec3 c = MeanColour(p, at, 2);
        return glm::all(glm::lessThanEqual(glm::abs(c - colour), glm::vec3(tolerance)));
    }
    // The tutorial's hand is drawn near a point of the window.
    static bool HandNear(LiveGame& game, glm::ivec2 at) {
        const platform::Pixels p = game.Picture();
        for (int y = at.y - 30; y <= at.y + 30; ++y)
            for (int x = at.x - 30; x <= at.x + 30; ++x)
                if (x >= 0 && y >= 0 && x < p.width && y < p.height) {
                    const glm::u8vec4 c = p.At(x, y);
                    if (c.r > 200 && c.g < 140 && c.b < 80) return true;  // its orange, even thinned by the edges
                }
        return false;
    }
    // The first tutorial hint's panel at one of its stages, at its left end beside the text.
    static glm::ivec2 HintPanel(const std::string& stage) {
        const platform::Rect panel = OverlayRect("Screen/Tutorial/Hints/Hint0/" + stage + "/Panel");
        return AtPoint({panel.min.x + 10.0f, panel.Center().y});
    }
    // The colour of the room popup's marker over the room it is open for, as the content has it.
    static glm::vec3 MarkerColour() {
        return glm::vec3(Find("UI", "Screen/RoomPopup/Root/Marker/Arrow")->Get<platform::Label>()->colour) * 255.0f;
    }
};

// The hint's panel as drawn: its colour is not quite opaque, so the floor shows through a little.
constexpr glm::vec3 kHintPanel{250, 250, 214};

TEST_F(LiveTapsTest, AClickOnTheMiddleOfALockedRoomsFloorOpensItsPopupAndLeadsTheTutorialOn) {
    LiveGame game("room-taps");
    game.Start();
    // Shown in full twice in a row: the loading view, which takes the taps, has faded away.
    int seen = 0;
    ASSERT_TRUE(LiveGame::WaitFor([&] {
        return (seen = Shows(game, HintPanel("Room"), kHintPanel, 6.0f) ? seen + 1 : 0) >= 2;
    })) << game.Output();

    // Every room of the first location, the first one last: it leads the tutorial on.
    const glm::vec3 markerColour = MarkerColour();
    for (const char* room : {"Room4", "Room3", "Room2", "Room1"}) {
        SCOPED_TRACE(room);
        const std::string path = std::string("Generators/") + room;
        const glm::ivec2 marker =
            AtWorld(LocationPoint(path + "/GeneratorCore/UpgradePopupAnchor") + glm::vec3(0, 0.6f, 0));
        ASSERT_FALSE(Shows(game, marker, markerColour));
        game.Click(AtWorld(LocationPoint(path + "/LockedRoot/Cover")));
        ASSERT_TRUE(LiveGame::WaitFor([&] { return Shows(game, marker, markerColour); })) << "its popup did not open";
        if (std::string(room) != "Room1") {
            // The aisle closes it; a click too soon after the opening one is let go by.
            ASSERT_TRUE(LiveGame::WaitFor([&] {
                game.Click(AtPoint({540, 1150}));
                return !Shows(game, marker, markerColour);
            }));
        }
    }
    const glm::vec2 price = OverlayRect("Screen/RoomPopup/Root/Panel/BuyButton").Center();
    EXPECT_TRUE(LiveGame::WaitFor([&] { return HandNear(game, AtPoint(price + glm::vec2(0, 105))); }))
        << "the hint turns to the room's price";

    game.Click(AtPoint(price));
    ASSERT_TRUE(LiveGame::WaitFor([&] { return game.Stored("GeneratorModel_location1_checkupIsUnlocked") == "1"; }));
    const glm::vec3 box = LocationPoint("Generators/Room1/Bed1/UnlockBox");
    EXPECT_TRUE(LiveGame::WaitFor([&] { return HandNear(game, AtPoint(WorldToOverlay(box) + glm::vec2(0, -100))); }))
        << "the hint turns to the box";
    // The box's top, where it shows over the room's front wall.
    game.Click(AtWorld(box + glm::vec3(0, 0.5f, 0)));
    EXPECT_TRUE(LiveGame::WaitFor([&] { return game.Stored("TutorialStep") == "1"; })) << "the first step is not done";

    game.Close();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace live_taps
}  // namespace pellmora::test
