// A picture of every screen, reached the way a player reaches it: a fresh install on the real
// content, taps at the rooms and buttons the screens show, the time service's answer moved on
// for the time away and a start from a notification. `make screenshots` runs it with
// PELLMORA_SCREENSHOTS set to docs/screenshots; in `make test` the pictures go to a temporary
// folder and the test checks that every screen was reached and drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "PlayDriver.h"
#include "TempDir.h"
#include "WindowScenario.h"
#include "core/clock/TimeManager.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/View.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/ViewId.h"
#include "ui/screens/DailyRewardManager.h"
#include "ui/screens/InvestorScreen.h"
#include "ui/screens/LocationChangeScreen.h"
#include "ui/screens/NoAdsScreen.h"
#include "ui/screens/NotificationConsent.h"
#include "ui/screens/SettingPopup.h"
#include "ui/screens/StoreScreen.h"
#include "ui/shop/ShopItemCard.h"
#include "ui/shop/ShopScreen.h"
#include "ui/tutorial/TutorialManager.h"

namespace pellmora::test {
namespace {

namespace fs = std::filesystem;

// Later than the first session can last: the second start finds hours away.
constexpr const char* kLaterTime = R"({"utc_datetime":"2026-03-02T14:00:00.000000+00:00"})";

// The tutorial's hints as the play brings them: every hint seen is noted, and the last frame of
// one that no picture was taken of while it showed is kept (one shows for a single frame).
class HintCamera final : public platform::EngineModule {
public:
    using Keep = std::function<void(const std::string&, const platform::Pixels&)>;
    HintCamera(platform::Renderer& renderer, const std::set<std::string>& taken, Keep keep)
        : _renderer(renderer), _taken(taken), _keep(std::move(keep)) {}

    static std::string PictureName(const std::string& hint) {
        std::string name = "tutorial-" + hint;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        return name;
    }

    void Draw(platform::Engine& engine) override {
        auto* tutorial = engine.FindFirst<TutorialManager>(true);
        if (!tutorial) return;
        for (const auto& hint : tutorial->tutorialObjects) {
            if (!hint) continue;
            const std::string name = PictureName(hint->Name());
            if (hint->IsShownInTree()) {
                _seen.insert(hint->Name());
                if (_taken.count(name)) continue;
                _renderer.DrawFrame(engine);
                _last[name] = _renderer.ReadFramebuffer();
            } else if (auto it = _last.find(name); it != _last.end()) {
                if (!_taken.count(name)) _keep(name, it->second);
                _last.erase(it);
            }
        }
    }

    const std::set<std::string>& Seen() const { return _seen; }

private:
    platform::Renderer& _renderer;
    const std::set<std::string>& _taken;
    Keep _keep;
    std::map<std::string, platform::Pixels> _last;
    std::set<std::string> _seen;
};

class Gallery : public WindowScenario {
protected:
    void SetUp() override {
        const char* wanted = std::getenv("PELLMORA_SCREENSHOTS");
        if (wanted && *wanted) {
            folder = wanted;
            fs::create_directories(folder);
        } else {
            scratch = std::make_unique<TempDir>("gallery");
            folder = scratch->path();
        }
        WindowScenario::SetUp();
        Boot();
    }

    void TearDown() override {
        hints = nullptr;
        WindowScenario::TearDown();
    }

    void Prepare() override {
        WindowScenario::Prepare();
        hints = &engine->AddModule(std::make_unique<HintCamera>(
            renderer(), taken, [this](const std::string& name, const platform::Pixels& p) { Keep(name, p); }));
    }

    void Keep(const std::string& name, const platform::Pixels& picture) {
        // A picture of one colour is a screen that did not draw.
        bool varied = false;
        for (int y = 0; y < picture.height && !varied; y += 7)
            for (int x = 0; x < picture.width && !varied; x += 7) varied = picture.At(x, y) != picture.At(0, 0);
        EXPECT_TRUE(varied) << name << " is blank";
        EXPECT_TRUE(picture.SavePng((folder / (name + ".png")).string())) << name;
        taken.insert(name);
    }

    void Shot(const std::string& name) { Keep(name, Draw()); }

    template <class Screen>
    Screen* Find() const {
        return engine->FindFirst<Screen>(true);
    }
    platform::Node* Hint(const std::string& name) const {
        for (const auto& hint : Find<TutorialManager>()->tutorialObjects)
            if (hint && hint->Name() == name) return hint.Get();
        return nullptr;
    }

    // Drags the list until the element lies inside its window; true when it does.
    bool ScrollTo(platform::ScrollView& scroll, platform::UIRect& element, PlayDriver& player) {
        platform::UIRect* viewport = scroll.Viewport();
        if (!viewport) return false;
        platform::Input& input = platform::Input::Of(*engine);
        for (int attempt = 0; attempt < 8; ++attempt) {
            const platform::Rect visible = viewport->ScreenRect(), target = element.ScreenRect();
            if (target.min.y >= visible.min.y && target.max.y <= visible.max.y) return true;
            const float need = target.min.y < visible.min.y ? visible.min.y - target.min.y + 20.0f
                                                            : visible.max.y - target.max.y - 20.0f;
            const float move = std::clamp(need, -0.6f * visible.Size().y, 0.6f * visible.Size().y);
            const glm::vec2 from(visible.Center().x, visible.Center().y - move * 0.5f);
            input.Press(from);
            Frames(1);
            for (int i = 1; i <= 10; ++i) {
                input.Move(from + glm::vec2(0.0f, move * static_cast<float>(i) / 10.0f));
                Frames(1);
            }
            input.Release(from + glm::vec2(0.0f, move));
            player.Wait(0.3);
        }
        return false;
    }

    std::unique_ptr<TempDir> scratch;  // the pictures' folder when no other is asked for
    fs::path folder;
    std::set<std::string> taken;
    HintCamera* hints = nullptr;
};

TEST_F(Gallery, EveryScreenAsAPlayerReachesIt) {
    Frames(5);
    Shot("splash");
    PlayDriver player(*engine);
    ASSERT_TRUE(player.WaitUntilPlayable());
    Level* level = PlayDriver::CurrentLevel();
    ASSERT_NE(level, nullptr);
    GameHUD* hud = GameHUD::Instance;
    ASSERT_NE(hud, nullptr);
    // A hint once it has shown for a moment, with no popup of the driver's over it.
    using Play = std::function<bool(const std::function<bool()>&)>;
    auto hintShot = [&](const std::string& hint, const Play& play) {
        platform::Node* object = Hint(hint);
        if (!object) return false;
        if (!play([object] { return object->IsShownInTree(); })) return false;
        player.CloseRoomPopup();
        player.Wait(0.5);
        if (!object->IsShownInTree()) return false;
        Shot(HintCamera::PictureName(hint));
        return true;
    };
    const Play waiting = [this](const std::function<bool()>& done) { return RunUntil(done, 10.0); };
    const Play playing = [&](const std::function<bool()>& done) { return player.PlayUntil(done, 60 * 60); };

    // The first room: its popup while locked, bought, then its bed's box.
    ASSERT_TRUE(hintShot("Hint0", waiting));
    TreatmentRoom& first = *level->treatmentRooms.front();
    ASSERT_TRUE(player.OpenRoom(first));
    player.Wait(0.5);
    Shot("room-locked");
    ASSERT_TRUE(player.BuyInRoomPopup());
    player.CloseRoomPopup();
    player.Wait(1.5);
    Shot("tutorial-bed-box");
    player.TapBedBoxes();

    // The first upgrade from its hint, then the open room's popup.
    ASSERT_TRUE(hintShot("Hint1", waiting));
    ASSERT_TRUE(player.TapButton(hud->upgradeButton.Get()));
    ASSERT_TRUE(Opened(FirstView(ViewId::GamePlay::Upgrades)));
    Shot("upgrades");
    ASSERT_TRUE(player.BuyUpgrade(level->levelConfig->upgrades->upgrades.front()));
    ASSERT_TRUE(player.OpenRoom(first));
    player.Wait(0.5);
    Shot("room-open");
    player.CloseRoomPopup();

    // Level 15 and the locations.
    ASSERT_TRUE(hintShot("Hint2", playing));
    ASSERT_TRUE(player.TapButton(hud->locationButton.Get()));
    ASSERT_TRUE(Opened(FirstView(ViewId::GamePlay::LocationChange)));
    Shot("locations");
    player.TapButton(Find<LocationChangeScreen>()->backButton.Get());
    player.Wait(0.5);

    // The clinic at work, its settings, the investor and an advert that cannot be shown.
    auto openRooms = [level] {
        int n = 0;
        for (const GeneratorModel* g : level->levelConfig->generators) n += g->IsUnlocked();
        return n;
    };
    ASSERT_TRUE(playing([&] { return openRooms() >= 3; }));
    player.CloseRoomPopup();
    player.BringIntoView(level->treatmentRooms[1]->transform().Position());
    player.Wait(2.0);
    Shot("hud");

    ASSERT_TRUE(player.TapButton(hud->settingButton.Get()));
    SettingPopup* settings = Find<SettingPopup>();
    ASSERT_TRUE(Opened(settings->popup.Get()));
    Shot("settings");
    player.TapButton(settings->closeButton.front().Get());
    player.Wait(0.5);

    ASSERT_TRUE(playing([level] { return level->investorButton->node().IsShownInTree(); }));
    player.CloseRoomPopup();
    ASSERT_TRUE(player.TapWorld(*level->investorButton));
    InvestorScreen* investor = Find<InvestorScreen>();
    ASSERT_TRUE(Opened(investor->view.Get()));
    Shot("investor");
    ASSERT_TRUE(player.TapButton(investor->collectDoubleButton.Get()));
    platform::View* noAds = FirstView(ViewId::Common::NoAds);
    ASSERT_TRUE(Opened(noAds));
    Shot("no-adverts");
    if (auto* screen = noAds->node().Parent()->Get<NoAdsScreen>(); screen && !screen->closeButtons.empty())
        player.TapButton(screen->closeButtons.front().Get());
    player.Wait(1.0);
    if (investor->view->IsVisible() && !investor->closeButtons.empty())
        player.TapButton(investor->closeButtons.front().Get());
    player.Wait(1.0);

    // The rest of the first location, then the second from its hint.
    LevelConfig* second = GameManager::instance->levelConfigs[1];
    ASSERT_TRUE(player.PlayUntil(
        [&] {
            return level->levelConfig->MaxUpgrades() &&
                   CurrencyManager::CanBuy(CurrencyType::Money, second->unlockCost.value);
        },
        120 * 60));
    ASSERT_TRUE(hintShot("Hint4", waiting));
    ASSERT_TRUE(player.BuyNextLocation());
    ASSERT_TRUE(second->IsUnlocked());

    // The store from its hint, the first box, the wardrobe it ends on and an item's popup.
    ASSERT_TRUE(hintShot("Hint5", waiting));
    ASSERT_TRUE(player.TapButton(hud->storeButton.Get()));
    StoreScreen* screen = Find<StoreScreen>();
    ASSERT_TRUE(Opened(screen->view.Get()));
    Shot("store");
    ASSERT_TRUE(ScrollTo(*screen->scroll, *screen->boxSmallButton->node().Get<platform::UIRect>(), player));
    ASSERT_TRUE(player.TapButton(screen->boxSmallButton.Get()));
    ASSERT_TRUE(Opened(FirstView(ViewId::GamePlay::Box)));
    Shot("box");
    taken.insert(HintCamera::PictureName("Hint6"));  // the box's own picture shows its hint
    player.Tap({540.0f, 960.0f});
    player.Wait(4.0);
    Shot("box-reveal");
    ShopScreen* wardrobe = ShopScreen::Instance;
    ASSERT_TRUE(Opened(wardrobe->view.Get()));
    Shot("wardrobe");
    ShopItemCard* card = nullptr;
    for (auto& c : wardrobe->shopItemCards)
        if (c && c->node().IsShownInTree() && !card) card = c.Get();
    ASSERT_NE(card, nullptr) << "the wardrobe lists no item";
    ASSERT_TRUE(player.TapButton(card->btn.Get()));
    player.Wait(0.8);
    Shot("wardrobe-item");
    player.Tap({540.0f, 100.0f});  // beside the popup's panel, which closes it
    player.Wait(0.5);

    // The tutorial's end: the daily reward, then the notification consent after it.
    player.TapButton(wardrobe->closeButton.Get());
    DailyRewardManager* daily = Find<DailyRewardManager>();
    ASSERT_TRUE(Opened(daily->view.Get()));
    Shot("daily-reward");
    player.TapButton(daily->claimButton.Get());
    player.Wait(2.5);
    if (daily->view->IsVisible()) player.TapButton(daily->closeButton.Get());
    NotificationConsent* consent = Find<NotificationConsent>();
    ASSERT_TRUE(Opened(consent->view.Get()));
    Shot("consent");
    player.TapButton(consent->noButton.Get());
    player.Wait(1.0);

    // Every hint of the tutorial showed on the way, and has its picture.
    for (const auto& hint : Find<TutorialManager>()->tutorialObjects) {
        if (!hint) continue;
        const std::string name = hint->Name();
        EXPECT_TRUE(hints->Seen().count(name)) << name << " never showed";
        EXPECT_TRUE(taken.count(HintCamera::PictureName(name))) << name << " has no picture";
    }

    // Hours later: the time away is paid.
    server.Route(TimeManager::kApiPath, HttpReply{200, kLaterTime, {}, {}});
    hints = nullptr;
    Restart();
    PlayDriver later(*engine);
    ASSERT_TRUE(later.WaitUntilPlayable());
    ASSERT_TRUE(Opened(FirstView(ViewId::GamePlay::OfflineReward)));
    Shot("offline-earnings");

    // Started from the investor's reminder: its gift.
    hints = nullptr;
    openedFrom = 5;
    Restart();
    PlayDriver reminded(*engine);
    ASSERT_TRUE(reminded.WaitUntilPlayable());
    ASSERT_TRUE(Opened(FirstView(ViewId::GamePlay::Notification)));
    Shot("notification-gift");
}

}  // namespace
}  // namespace pellmora::test
