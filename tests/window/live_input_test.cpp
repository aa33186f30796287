// The real executable played through real X input under a window manager, as a person plays it.
#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "LiveGame.h"
#include "LocalHttpServer.h"
#include "WindowTest.h"
#include "core/clock/TimeManager.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace pellmora::test {
namespace {

bool LiveColourNear(glm::vec3 colour, glm::vec3 expected, float tolerance) {
    return glm::all(glm::lessThanEqual(glm::abs(colour - expected), glm::vec3(tolerance)));
}

// A web time service on loopback that answers with the real time now.
struct LiveTimeService {
    LiveTimeService() {
        server.Route(TimeManager::kApiPath, [](const ServedRequest&) {
            const std::time_t now = std::time(nullptr);
            std::tm utc{};
            gmtime_r(&now, &utc);
            char text[64];
            std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000+00:00", &utc);
            return HttpReply{200, std::string(R"({"utc_datetime":")") + text + "\"}", {}, {}};
        });
    }
    LocalHttpServer server;
};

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

// The wardrobe's name field takes the keyboard: UTF-8 text, a backspace that takes off a whole
// character, Return to store the name, Escape to leave the field as it was.
TEST_F(LiveInputTest, TheWardrobesNameFieldTakesTypedTextReturnStoresItAndEscapeLeaves) {
    LiveGame game("wardrobe-name");
    game.Start();
    ASSERT_TRUE(WaitForPlay(game)) << game.Output();
    const platform::Rect field = OverlayRect("Screen/Shop/View/Panel/Name/Field");
    const platform::Rect save = OverlayRect("Screen/Shop/View/Panel/Name/Save");
    // The save button's left end, beside its label.
    const auto saveShown = [&] {
        return LiveColourNear(ShownAt(game, {save.min.x + 10, save.Center().y}), {51, 178, 89}, 12);
    };
    game.Click(InWindow(OverlayRect("Screen/HUD/ShopButton").Center()));
    // The field's right end, past its left-aligned text.
    const glm::vec2 blank(field.max.x - 15, field.Center().y);
    ASSERT_TRUE(LiveGame::WaitFor([&] { return LiveColourNear(ShownAt(game, blank), {255, 255, 255}, 3); }));
    const std::string generated = game.Stored("UserName").value_or("");
    ASSERT_EQ(generated.rfind("Player_", 0), 0u) << generated;

    game.Click(InWindow(field.Center()));
    std::string erase;
    for (std::size_t i = 0; i < generated.size(); ++i) erase += " BackSpace";
    game.Key(erase);
    game.Type("Zo\u00EB");
    game.Key("BackSpace");
    game.Type("\u00EB");
    ASSERT_TRUE(LiveGame::WaitFor(saveShown)) << "the field did not change";
    game.Key("Return");
    EXPECT_TRUE(LiveGame::WaitFor([&] { return game.Stored("UserName") == "Zo\u00EB"; }))
        << game.Stored("UserName").value_or("");
    EXPECT_TRUE(LiveGame::WaitFor([&] { return !saveShown(); }));

    // Typed and left with Escape: nothing stored, and the field shows the stored name again.
    game.Click(InWindow(field.Center()));
    game.Type("Max");
    ASSERT_TRUE(LiveGame::WaitFor(saveShown));
    game.Key("Escape");
    EXPECT_TRUE(LiveGame::WaitFor([&] { return !saveShown(); }));
    EXPECT_EQ(game.Stored("UserName"), "Zo\u00EB");

    game.Close();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// Out of sight the game stands still, as on a phone in the background: no payment, no stored
// active moment, next to no processor time; back in sight it goes on.
TEST_F(LiveInputTest, MinimisingPausesTheGameUntilTheWindowIsBack) {
    LiveTimeService time;
    LiveGame game("minimise");
    platform::SqlitePreferenceStore(game.DataDir()).SetInt("GeneratorModel_location1_checkupIsUnlocked", 1);
    game.Start({"--time-service", time.server.BaseUrl()});
    const auto money = [&] { return std::stod(game.Stored("Money").value_or("0")); };
    const auto lastActive = [&] { return game.Stored("LastActiveTime").value_or(""); };
    ASSERT_TRUE(LiveGame::WaitFor([&] { return money() > 120.0; })) << "no customer paid: " << game.Output();
    const std::string running = lastActive();
    ASSERT_TRUE(LiveGame::WaitFor([&] { return lastActive() != running; })) << "the clock does not run";

    game.Minimise();
    ASSERT_TRUE(LiveGame::WaitFor([&] { return game.Output().find("the game is paused") != std::string::npos; }));
    const double paidBefore = money(), cpuBefore = game.CpuSeconds();
    const std::string activeBefore = lastActive();
    // Three seconds out of sight, in which a running game stores three moments and burns a core.
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double away = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    EXPECT_EQ(money(), paidBefore);
    EXPECT_EQ(lastActive(), activeBefore);
    EXPECT_LT(game.CpuSeconds() - cpuBefore, 0.1 * away);

    game.Restore();
    EXPECT_TRUE(LiveGame::WaitFor([&] { return game.Output().find("the game goes on") != std::string::npos; }));
    EXPECT_TRUE(LiveGame::WaitFor([&] { return lastActive() != activeBefore; })) << "the clock stayed stopped";
    game.Close();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

// With the energy saver on, every second frame is drawn and only drawn frames are put on screen,
// at the game's own 60 frames a second.
TEST_F(LiveInputTest, TheEnergySaverShowsOnlyTheFramesItDraws) {
    LiveGame game("energy-saver");
    platform::SqlitePreferenceStore(game.DataDir()).SetInt("EnergySaver", 1);
    game.Start();
    ASSERT_TRUE(WaitForPlay(game)) << game.Output();
    // Long enough for the frames of the boot, drawn before the setting is read, to be few.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    game.Close();
    ASSERT_EQ(game.WaitForExit(), 0) << game.Output();
    const std::string output = game.Output();
    long frames = 0, drawn = 0, shown = 0;
    double seconds = 0.0;
    const std::size_t at = output.find("Window: ");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "Window: %ld frames in %lf s, %ld drawn, %ld shown", &frames, &seconds,
                          &drawn, &shown),
              4)
        << output;
    EXPECT_EQ(shown, drawn);
    EXPECT_LT(drawn, frames * 0.7) << frames << " frames";
    EXPECT_LT(frames / seconds, 60 * 1.05);
}

// The store opens at its first offer, and an offer the player cannot pay for has a greyed
// button where one that can be used keeps its colour.
TEST_F(LiveInputTest, TheStoreOpensAtItsFirstOfferWithUnaffordableOffersGreyed) {
    const std::string list = "Screen/Store/View/Panel/Scroll";
    // Where the offers are with the list's top at the top of its window.
    const float toTop = OverlayRect(list).max.y - OverlayRect(list + "/Content").max.y;
    const auto buyButton = [&](const std::string& offer) {
        const platform::Rect buy = OverlayRect(list + "/Content/" + offer + "/Buy");
        return glm::vec2(buy.min.x + 10, buy.Center().y + toTop);  // beside its price
    };
    LiveGame game("store");
    game.Start();
    ASSERT_TRUE(WaitForPlay(game)) << game.Output();
    game.Click(InWindow(OverlayRect("Screen/HUD/StoreButton").Center()));
    // The gift costs diamonds, of which a new player has none; the first box is already owned.
    const auto greyed = [](glm::vec3 c) { return c.r >= 0 && glm::abs(c.r - c.g) < 6 && c.g < 160; };
    const bool shown = LiveGame::WaitFor([&] {
        return greyed(ShownAt(game, buyButton("Gift"))) &&
               LiveColourNear(ShownAt(game, buyButton("NormalBox")), {51, 178, 89}, 12);
    });
    const glm::vec3 gift = ShownAt(game, buyButton("Gift")), box = ShownAt(game, buyButton("NormalBox"));
    EXPECT_TRUE(shown) << "gift " << gift.r << "," << gift.g << "," << gift.b << "; box " << box.r << "," << box.g
                       << "," << box.b;

    // A drag up the list brings the later offers up: the box's button rises to where the gift's was.
    const glm::vec2 giftAt = buyButton("Gift"), boxAt = buyButton("NormalBox");
    game.Drag(InWindow(boxAt - glm::vec2(300, 0)), InWindow(giftAt - glm::vec2(300, 0)));
    EXPECT_TRUE(LiveGame::WaitFor([&] { return LiveColourNear(ShownAt(game, giftAt), {51, 178, 89}, 12); }));
    game.Close();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace pellmora::test
