// The real executable in a window under the test's virtual display: what a player sees and
// what a click does, read back from the pictures it writes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "WindowTest.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace pellmora::test {
namespace {

bool ColourNear(glm::vec3 colour, glm::vec3 expected, float tolerance) {
    return glm::all(glm::lessThanEqual(glm::abs(colour - expected), glm::vec3(tolerance)));
}

float Brightness(glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; }

class GameWindowTest : public AuthoredPlacesTest {
protected:
    // The first location after its load, drawn at the default window size.
    static const GameRun& Playing() {
        if (!playing) playing = RunGame("playing", {"--window-size", "540x960", "--frames", "300"});
        return *playing;
    }

    static inline std::optional<GameRun> playing;
};

TEST_F(GameWindowTest, TheSplashComesFirstThenTheLocationWithItsHeader) {
    const GameRun splash = RunGame("splash", {"--window-size", "540x960", "--frames", "5"});
    ASSERT_EQ(splash.exitCode, 0) << splash.output;
    ASSERT_EQ(splash.picture.width, 540);
    ASSERT_EQ(splash.picture.height, 960);
    // The splash's backdrop, and the white title above the centre.
    EXPECT_TRUE(ColourNear(MeanColour(splash.picture, {270, 700}), {41, 133, 158}, 25));
    int white = 0;
    for (int x = 100; x < 440; ++x)
        if (Brightness(glm::vec3(glm::vec4(splash.picture.At(x, 345)))) > 220) ++white;
    EXPECT_GT(white, 20) << "no title";

    const GameRun& run = Playing();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const platform::Pixels& p = run.picture;
    ASSERT_EQ(p.width, 540);

    // The front desk in its wood colour, and the pale clinic floor between it and the camera.
    const glm::vec3 desk =
        MeanColour(p, OverlayToPicture(WorldToOverlay(LocationPoint("FrontDesk/Counter/Top")), 540, 960));
    EXPECT_GT(desk.r, desk.g + 20) << "desk " << desk.r << "," << desk.g << "," << desk.b;
    EXPECT_GT(desk.g, desk.b + 20) << "desk " << desk.r << "," << desk.g << "," << desk.b;
    const glm::vec3 floor = MeanColour(
        p,
        OverlayToPicture(WorldToOverlay(LocationPoint("FrontDesk/Counter/Top") + glm::vec3(0, -0.5f, -3)), 540, 960));
    EXPECT_GT(Brightness(floor), 170);
    EXPECT_LT(glm::abs(floor.r - floor.b), 30) << "floor " << floor.r << "," << floor.g << "," << floor.b;

    // The money icon (a gold coin round a green note) and white digits of the balance.
    const platform::Rect icon = OverlayRect("Screen/HUD/Header/Money/Icon");
    const glm::vec3 rim =
        MeanColour(p, OverlayToPicture({icon.Center().x, icon.max.y - icon.Size().y * 0.12f}, 540, 960), 1);
    EXPECT_GT(rim.r, 200);
    EXPECT_LT(rim.b, 130);
    EXPECT_GT(MeanColour(p, OverlayToPicture(icon.Center() + glm::vec2(icon.Size().x * 0.15f, 0), 540, 960), 1).g,
              MeanColour(p, OverlayToPicture(icon.Center() + glm::vec2(icon.Size().x * 0.15f, 0), 540, 960), 1).r);
    const platform::Rect amount = OverlayRect("Screen/HUD/Header/Money/Amount");
    const glm::ivec2 a0 = OverlayToPicture(amount.min, 540, 960), a1 = OverlayToPicture(amount.max, 540, 960);
    int digits = 0;
    for (int y = a1.y; y <= a0.y; ++y)
        for (int x = a0.x; x <= a1.x; ++x)
            if (Brightness(glm::vec3(glm::vec4(p.At(x, y)))) > 230) ++digits;
    EXPECT_GT(digits, 30) << "no balance drawn";
}

TEST_F(GameWindowTest, AWindowOfAnotherAspectKeepsTheOverlaysAspectBetweenBars) {
    const GameRun run = RunGame("letterbox", {"--window-size", "800x600", "--frames", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.picture.width, 800);
    ASSERT_EQ(run.picture.height, 600);
    const platform::PixelRect inside = platform::FitOverlay(800, 600, 1080, 1920);
    EXPECT_EQ(Brightness(MeanColour(run.picture, {inside.x / 2, 300})), 0.0f);
    EXPECT_EQ(Brightness(MeanColour(run.picture, {800 - inside.x / 2, 300})), 0.0f);
    EXPECT_TRUE(ColourNear(MeanColour(run.picture, {400, 450}), {41, 133, 158}, 25));
}

TEST_F(GameWindowTest, AClickOnTheUpgradesButtonShowsItsView) {
    const platform::Rect button = OverlayRect("Screen/HUD/UpgradeButton");
    const platform::Rect panel = OverlayRect("Screen/Upgrades/View/Panel");
    ASSERT_GT(panel.Size().x, 0.0f);
    // In a window of another aspect too: the click goes through the letterbox mapping.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(800, 600)}) {
        const glm::ivec2 at = OverlayToPicture(button.Center(), size.x, size.y);
        const std::string x = std::to_string(at.x), y = std::to_string(at.y);
        const std::string click =
            "300 move " + x + " " + y + "\n300 press " + x + " " + y + "\n302 release " + x + " " + y + "\n";
        const std::string window = std::to_string(size.x) + "x" + std::to_string(size.y);
        const GameRun run = RunGame("click-" + window, {"--window-size", window, "--frames", "340"}, click);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const glm::vec3 panelColour = MeanColour(run.picture, OverlayToPicture(panel.Center(), size.x, size.y));
        EXPECT_TRUE(ColourNear(panelColour, {245, 245, 240}, 15)) << window;
        if (size.x != 540) continue;
        // A spot of the world away from the panel shows the view's dimmed backdrop.
        const glm::ivec2 spot = OverlayToPicture({540, (panel.min.y + button.max.y) * 0.5f}, 540, 960);
        const float lit = Brightness(MeanColour(Playing().picture, spot)),
                    dimmed = Brightness(MeanColour(run.picture, spot));
        EXPECT_LT(dimmed, lit * 0.6f) << lit << " -> " << dimmed;
    }
}

// Mouse clicks through the window buy the first room: a click on the locked room opens its
// popup, and a click on the popup's buy button takes the unlock price from the wallet.
TEST_F(GameWindowTest, ClickingALockedRoomAndItsBuyButtonPaysTheUnlockPrice) {
    const glm::ivec2 room = OverlayToPicture(WorldToOverlay(LocationPoint("Generators/Room1/GeneratorCore")), 540, 960);
    const auto click = [](int frame, glm::ivec2 at) {
        const std::string x = std::to_string(at.x), y = std::to_string(at.y), f = std::to_string(frame);
        return f + " move " + x + " " + y + "\n" + f + " press " + x + " " + y + "\n" + std::to_string(frame + 2) +
               " release " + x + " " + y + "\n";
    };
    const GameRun opened = RunGame("room-popup", {"--window-size", "540x960", "--frames", "330"}, click(300, room));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;

    // The buy button is the popup's one green patch; its middle is where a player clicks.
    glm::ivec2 sum(0);
    int green = 0;
    for (int y = 0; y < opened.picture.height; ++y)
        for (int x = 0; x < opened.picture.width; ++x)
            if (ColourNear(glm::vec3(glm::vec4(opened.picture.At(x, y))), {64, 179, 77}, 12))
                sum += glm::ivec2(x, y), ++green;
    ASSERT_GT(green, 200) << "no buy button on the popup";
    const glm::ivec2 buy = sum / green;

    const GameRun bought =
        RunGame("room-bought", {"--window-size", "540x960", "--frames", "360"}, click(300, room) + click(330, buy));
    ASSERT_EQ(bought.exitCode, 0) << bought.output;
    platform::SqlitePreferenceStore store(bought.dataDir);
    EXPECT_DOUBLE_EQ(std::stod(store.GetString("Money", "-1")), 120.0 - 100.0) << "the unlock price was paid";
    EXPECT_EQ(store.GetInt("GeneratorModel_location1_checkupIsUnlocked", 0), 1);
}

TEST_F(GameWindowTest, ClosingTheWindowEndsTheGameCleanlyWithItsDataStored) {
    const GameRun run = RunGame("close", {"--window-size", "540x960", "--frames", "400"}, "250 close\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.picture.width, 0) << "the game stopped before its last frame";
    platform::SqlitePreferenceStore store(run.dataDir);
    EXPECT_DOUBLE_EQ(std::stod(store.GetString("Money", "-1")), 120.0) << "the starting balance was kept";
}

// The executable alone in a folder of its own, without the front-end module that sits beside it.
std::string ExecutableWithoutFrontEnd() {
    const std::filesystem::path built(PELLMORA_EXECUTABLE);
    const std::filesystem::path dir = built.parent_path() / "tests" / "without-front-end";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::error_code linked;
    std::filesystem::create_hard_link(built, dir / "pellmora", linked);
    if (linked) std::filesystem::copy_file(built, dir / "pellmora");
    return (dir / "pellmora").string();
}

TEST_F(GameWindowTest, WithoutADisplayOrItsFrontEndTheGameSaysSoAndRunsHeadless) {
    struct Case {
        const char* environment;
        const char* says;
        std::string executable = PELLMORA_EXECUTABLE;
    };
    for (const Case& c : {Case{"env -u DISPLAY -u WAYLAND_DISPLAY", "no display"},
                          Case{"env -u WAYLAND_DISPLAY DISPLAY=:4077", "running headless"},
                          Case{"", "cannot load the desktop front-end", ExecutableWithoutFrontEnd()}}) {
        GameRunOptions options;
        options.args = {"--frames", "5"};
        options.environment = c.environment;
        options.executable = c.executable;
        options.screenshot = false;
        const GameRun run = RunGame("no-display", options);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;

        options.screenshot = true;
        const GameRun picture = RunGame("no-display-picture", options);
        EXPECT_EQ(picture.exitCode, 1) << "a picture needs a window: " << picture.output;
    }
}

}  // namespace
}  // namespace pellmora::test
