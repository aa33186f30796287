// The notification permission asked and answered in the window with the real pointer, as a
// person meets it after the daily reward.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "LiveGame.h"
#include "LocalHttpServer.h"
#include "WindowTest.h"
#include "core/clock/TimeManager.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Image.h"

namespace pellmora::test {
namespace {

class LivePermissionTest : public AuthoredPlacesTest {
protected:
    static glm::ivec2 AtOverlay(glm::vec2 overlay) { return OverlayToPicture(overlay, 540, 960); }

    // Whether the colour shown at an overlay point is near `expected` (0..1).
    static bool Shows(LiveGame& game, glm::vec2 overlay, glm::vec4 expected) {
        const platform::Pixels p = game.Picture();
        if (p.rgba.empty()) return false;
        const glm::vec3 shown = MeanColour(p, AtOverlay(overlay));
        return glm::all(glm::lessThanEqual(glm::abs(shown - glm::vec3(expected) * 255.0f), glm::vec3(12.0f)));
    }
    static glm::vec4 PanelColour(const std::string& path) { return Find("UI", path)->Get<platform::Image>()->colour; }
};

TEST_F(LivePermissionTest, ThePermissionPromptIsAnsweredWithARealClickWhileTheGameGoesOnDrawing) {
    // A player past the tutorial whose daily reward is due: the reward opens once the clock has
    // its time, and the consent popup follows it. A running boost keeps a countdown ticking on
    // the HUD, so a game that draws shows a new picture every second.
    LocalHttpServer time;
    time.Route(TimeManager::kApiPath, HttpReply{200, R"({"utc_datetime":"2026-03-02T09:00:00.000000+00:00"})", {}, {}});
    LiveGame game("permission-prompt");
    {
        platform::SqlitePreferenceStore store(game.DataDir());
        store.SetInt("TutorialStep", 5);
        const auto boostEnd = platform::DateTime::FromParts(2026, 3, 2, 10, 0, 0, platform::DateTimeKind::Utc);
        store.SetString("ShopSmallMultiplayerSeconds", std::to_string(boostEnd.ToBinary()));
    }
    game.Start({"--time-service", time.BaseUrl()});

    const std::string daily = "Screen/DailyReward/Popup/Panel";
    ASSERT_TRUE(LiveGame::WaitFor([&] { return Shows(game, OverlayRect(daily).Center(), PanelColour(daily)); }))
        << game.Output();
    game.Click(AtOverlay(OverlayRect(daily + "/Close").Center()));

    const std::string consent = "Screen/NotificationConsent/Popup/Panel";
    const glm::vec2 consentPanel = OverlayRect(consent).Center() + glm::vec2(0.0f, 300.0f);
    ASSERT_TRUE(LiveGame::WaitFor([&] { return Shows(game, consentPanel, PanelColour(consent)); })) << game.Output();
    const int diamonds = std::stoi(game.Stored("Diamond").value_or("0"));
    game.Click(AtOverlay(OverlayRect(consent + "/Yes").Center()));

    // The prompt is drawn in the game's own window, over the popup; its Allow button is blue
    // beside its label.
    const glm::vec2 allow{540.0f + 170.0f, 960.0f - 170.0f};
    ASSERT_TRUE(LiveGame::WaitFor([&] {
        return Shows(game, allow - glm::vec2(120.0f, 0.0f), {0.15f, 0.55f, 0.95f, 1.0f});
    })) << game.Output();
    const platform::Pixels first = game.Picture();
    EXPECT_TRUE(LiveGame::WaitFor([&] {
        const platform::Pixels now = game.Picture();
        return !now.rgba.empty() && now.rgba != first.rgba;
    })) << "the window stopped drawing while the prompt was up";

    game.Click(AtOverlay(allow));
    const std::filesystem::path answer = game.DataDir() / "notification-permission.json";
    ASSERT_TRUE(LiveGame::WaitFor([&] {
        std::ifstream in(answer);
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() && j.value("answer", "") == "granted";
    })) << game.Output();
    // Granted within the popup's five-second poll, the popup closes by itself and pays; granted
    // later, its button does.
    auto paid = [&] { return std::stoi(game.Stored("Diamond").value_or("0")) == diamonds + 25; };
    if (!LiveGame::WaitFor(paid, LiveGame::Seconds(8.0)) && Shows(game, consentPanel, PanelColour(consent)))
        game.Click(AtOverlay(OverlayRect(consent + "/Yes").Center()));
    EXPECT_TRUE(LiveGame::WaitFor(paid)) << game.Output();
    game.Close();
    EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace pellmora::test
