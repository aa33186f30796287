/*
 * Plays the game by simulated touches on the HUD, rooms, litter and bed boxes, running engine
 * frames in between. Decisions are read straight from the game's models, while purchases are made
 * by tapping. PlayUntil and PlayLocation repeat one round: collect litter, open bed boxes, then
 * let Step carry out the purchase that Cheapest picks, or wait a second. While PlayLocation runs,
 * `_run` points at its result, and TapLitter and WatchInvestor record their figures there.
 */
#include "PlayDriver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "EngineTest.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/Trash.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "core/essentials/PointerDownUpHandler.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/GeneratorUI.h"
#include "ui/hud/ViewId.h"
#include "ui/screens/LevelCard.h"
#include "ui/screens/LocationChangeScreen.h"
#include "ui/screens/UpgradeItem.h"
#include "ui/screens/UpgradeScreen.h"

namespace pellmora::test {

namespace {

// A point at the left edge, clear of the HUD's buttons and of the rooms: drags start here and
// taps here land on nothing.
constexpr glm::vec2 kEmptyPoint{30.0f, 900.0f};
// Rooms and litter are tapped inside this band, away from the header and the bottom buttons.
constexpr float kBandLow = 500.0f;
// BringIntoView aims for the middle of the band, 900, so a drag that falls a little short still
// ends inside it.
constexpr float kBandHigh = 1300.0f;
// Points the camera cannot bring further in than this are not tapped: they would land on the
// header or on the HUD's bottom buttons.
constexpr float kTapLow = 250.0f;
// Wider than the band above, so a target that the end of the pan range keeps out of the band can
// often still be tapped where it is.
constexpr float kTapHigh = 1650.0f;
constexpr double kViewSettle = 0.4;  // a view's show or hide animation, with a margin

// The screen component sits on the parent of its view's node. Null when no registered view has
// such a parent.
template <class Screen>
Screen* ScreenOf(platform::Engine& engine, ViewId::GamePlay id) {
    for (platform::View* view : platform::ViewManager::Of(engine).GetViews(ViewId::CategoryOf(id), id)) {
        platform::Node* parent = view->node().Parent();
        if (Screen* screen = parent ? parent->Get<Screen>() : nullptr) return screen;
    }
    return nullptr;
}

platform::View* ViewOf(platform::Engine& engine, ViewId::GamePlay id) {
    auto views = platform::ViewManager::Of(engine).GetViews(ViewId::CategoryOf(id), id);
    return views.empty() ? nullptr : views.front();
}

// Adds up production per second times beds over the unlocked generators and returns a quarter of
// it: 100 made in 5 s with 2 beds adds 40, which counts as 10. Zero while nothing is unlocked, a
// case Weigh checks before dividing.
double OpenIncome(const LevelConfig& config) {
    double sum = 0;
    for (const GeneratorModel* g : config.generators)
        if (g->IsUnlocked()) sum += g->currentProduction / g->currentTime * g->currentBeds;
    return 0.25 * sum;
}

}  // namespace

// Null while there is no GameManager, so callers test the result before use.
Level* PlayDriver::CurrentLevel() { return GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr; }

void PlayDriver::Frames(int n) { _engine.RunFrames(n, _frame); }

void PlayDriver::Wait(double seconds) {
    // Rounds to whole frames but runs at least one, so that even a tiny wait moves the game on. At
    // 1/40 s a frame, 0.2 s is 8 frames.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / _frame)));
    Frames(frames);
}

// Press and release each get a frame, so code that looks at the input once per frame meets both.
void PlayDriver::Tap(glm::vec2 screen) {
    platform::Input& input = platform::Input::Of(_engine);
    input.Press(screen);
    Frames(1);
    input.Release(screen);
    Frames(1);
}

// True means that a tap was sent, not that the button did anything. Null, hidden or rectless
// buttons get no tap.
bool PlayDriver::TapButton(const platform::Button* button) {
    if (!button || !button->node().IsShownInTree()) return false;
    auto* rect = button->node().Get<platform::UIRect>();
    if (!rect) return false;
    Tap(rect->ScreenRect().Center());
    return true;
}

// The press has a frame of its own before the wait, so the button is held one frame longer than
// Wait alone runs.
bool PlayDriver::HoldButton(const platform::Button* button, double seconds) {
    if (!button || !button->node().IsShownInTree()) return false;
    const glm::vec2 at = button->node().Get<platform::UIRect>()->ScreenRect().Center();
    platform::Input& input = platform::Input::Of(_engine);
    input.Press(at);
    Frames(1);
    Wait(seconds);
    input.Release(at);
    Frames(1);
    return true;
}

// The world follows the finger; a still last frame leaves the camera without coasting speed.
glm::vec2 PlayDriver::BringIntoView(glm::vec3 world) {
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return {};
    platform::Input& input = platform::Input::Of(_engine);
    glm::vec2 at = camera->ScreenPointOf(world);
    for (int attempt = 0; attempt < 10 && (at.y < kBandLow || at.y > kBandHigh); ++attempt) {
        // One drag covers at most 700, which keeps the finger between 200 and 1600. If the world
        // follows exactly, a point at 2100 goes to 1400 with the first drag and to 900 with the
        // second.
        const float move = std::clamp(0.5f * (kBandLow + kBandHigh) - at.y, -700.0f, 700.0f);
        constexpr int kSteps = 10;
        input.Press(kEmptyPoint);
        Frames(1);
        // The way is split over ten frames so that the camera gets a drag to follow and not a
        // single jump.
        for (int i = 1; i <= kSteps; ++i) {
            input.Move(kEmptyPoint + glm::vec2(0.0f, move * static_cast<float>(i) / kSteps));
            Frames(1);
        }
        Frames(1);
        input.Release(kEmptyPoint + glm::vec2(0.0f, move));
        Frames(1);
        const glm::vec2 now = camera->ScreenPointOf(world);
        // `at` keeps the earlier point here, which is less than a pixel off in height.
        if (std::abs(now.y - at.y) < 1.0f) break;  // the pan range ends here
        at = now;
    }
    return at;
}

// Playable means that neither splash nor loading view is shown, the HUD accepts input and a level
// exists. False when that has not come about within 400 frames.
bool PlayDriver::WaitUntilPlayable() {
    auto covered = [this] {
        for (platform::View* view : platform::ViewManager::Of(_engine).GetViews(
                 ViewId::CategoryOf(ViewId::Common::Splash), ViewId::Common::Splash))
            if (view->node().IsShownInTree()) return true;  // still fading out, it takes the taps
        platform::View* loading = ViewOf(_engine, ViewId::GamePlay::Loading);
        if (loading && loading->node().IsShownInTree()) return true;
        // The HUD comes up a moment after the location starts.
        GameHUD* hud = GameHUD::Instance;
        return !hud || !hud->canvasGroup || !hud->canvasGroup->interactable;
    };
    // RunUntil divides the time by the frame length again, so the limit is 400 frames at any frame
    // length.
    return RunUntil(
        _engine, [&] { return !covered() && CurrentLevel(); }, 400 * _frame, _frame);
}

// Tapped at its centre, or, when that stays off the screen, at the nearest point of the screen
// through which the camera still sees it.
bool PlayDriver::TapWorld(const ColliderButton& target) {
    platform::Camera* camera = platform::Camera::Main();
    const auto* collider = target.node().Get<platform::Collider>();
    if (!camera || !collider) return false;
    glm::vec2 at = BringIntoView(target.transform().Position());
    // BringIntoView drags only up and down, so a point too far to the side is dealt with here:
    // (1100, 900) becomes (1060, 900).
    const glm::vec2 inside{std::clamp(at.x, 20.0f, 1060.0f), std::clamp(at.y, kTapLow, kTapHigh)};
    // A shifted point may miss the target altogether, so it is used only if the ray through it
    // meets this very collider.
    if (inside != at) {
        std::array<platform::RayHit, 16> hits;
        const int count =
            platform::Physics::CastRayAll(camera->RayThrough(inside), hits.data(), static_cast<int>(hits.size()));
        // Only the first `count` entries were filled by the cast; the rest of the array must not
        // be looked at.
        const bool seen = std::any_of(hits.begin(), hits.begin() + count,
                                      [collider](const platform::RayHit& h) { return h.collider == collider; });
        if (!seen) return false;
        at = inside;
    }
    Tap(at);
    return true;
}

// Leaves a popup that already shows this room alone and closes one that shows another. The popup
// is checked again after the tap, since the tap alone does not prove that the right room opened.
bool PlayDriver::OpenRoom(TreatmentRoom& room) {
    GeneratorUI* popup = GeneratorUI::instance;
    if (!popup || !room.interactButton) return false;
    if (popup->IsOpen() && popup->Shown() == room.generatorModel) return true;
    CloseRoomPopup();
    if (!TapWorld(*room.interactButton)) return false;
    // Past the guard in which a release cannot close it again.
    Wait(0.2);
    return popup->IsOpen() && popup->Shown() == room.generatorModel;
}

void PlayDriver::CloseRoomPopup() {
    GeneratorUI* popup = GeneratorUI::instance;
    if (!popup || !popup->IsOpen()) return;
    // The popup may have opened just now, so the guard mentioned in OpenRoom is waited out here as
    // well.
    Wait(0.2);
    Tap(kEmptyPoint);
}

// Buys for whichever room the popup shows, so OpenRoom has to succeed first. A button that is not
// interactable gives false without a tap.
bool PlayDriver::BuyInRoomPopup() {
    GeneratorUI* popup = GeneratorUI::instance;
    if (!popup || !popup->IsOpen() || !popup->purchaseButton) return false;
    const platform::Button* button = popup->purchaseButton->button();
    if (!button || !button->interactable) return false;
    return TapButton(button);
}

bool PlayDriver::BuyUpgrade(const UpgradeModel& upgrade) {
    auto* screen = ScreenOf<UpgradeScreen>(_engine, ViewId::GamePlay::Upgrades);
    if (!screen || !screen->view || !GameHUD::Instance) return false;
    CloseRoomPopup();
    // The HUD button is tapped only when the screen is not up yet; an open one is used as it is.
    if (!screen->view->IsVisible()) {
        TapButton(GameHUD::Instance->upgradeButton.Get());
        Wait(kViewSettle);
    }
    // Cards are matched by address, so `upgrade` must be the very object the screen shows and not
    // a copy of it.
    for (auto& card : screen->upgradeItems)
        if (card && card->Upgrade() == &upgrade) TapButton(card->purchaseButton.Get());
    if (!screen->closeButton.empty()) TapButton(screen->closeButton.front().Get());
    Wait(kViewSettle);
    // Success is read from the model, whatever became of the single taps.
    return upgrade.IsUnlocked();
}

bool PlayDriver::BuyNextLocation() {
    auto* screen = ScreenOf<LocationChangeScreen>(_engine, ViewId::GamePlay::LocationChange);
    Level* level = CurrentLevel();
    if (!screen || !level || !GameHUD::Instance) return false;
    // Read before the purchase, because the current level is replaced by it; the loop below
    // fetches the level afresh in each frame and compares only this number.
    const int next = level->levelConfig->levelIndex + 1;
    CloseRoomPopup();
    TapButton(GameHUD::Instance->locationButton.Get());
    Wait(kViewSettle);
    for (auto& card : screen->levelCards)
        if (card && card->Level() && card->Level()->levelIndex == next) TapButton(card->unlockButton.Get());
    for (int i = 0; i < 400; ++i) {
        Level* now = CurrentLevel();
        if (now && now->levelConfig->levelIndex == next) {
            Wait(kViewSettle);
            return WaitUntilPlayable();
        }
        Frames(1);
    }
    // The new location did not start within 400 frames, so the screen is closed again to leave the
    // HUD usable for the next step.
    if (screen->view && screen->view->IsVisible()) TapButton(screen->backButton.Get());
    Wait(kViewSettle);
    return false;
}

int PlayDriver::TapLitter() {
    Level* level = CurrentLevel();
    if (!level) return 0;
    int collected = 0;
    for (Trash* trash : level->node().FindAllInTree<Trash>()) {
        if (!trash->IsActive()) continue;
        // The payout is taken as the change in balance across the whole tap, including the frames
        // spent dragging the camera.
        const double before = CurrencyManager::GetBalance(CurrencyType::Money);
        if (!trash->colliderButton || !TapWorld(*trash->colliderButton)) continue;
        // Litter still active after the tap was not collected and is not counted.
        if (trash->IsActive()) continue;
        ++collected;
        if (_run) {
            ++_run->litterCollected;
            const auto [minutes, share] = Weigh(CurrencyManager::GetBalance(CurrencyType::Money) - before);
            _run->largestPayoutMinutes = std::max(_run->largestPayoutMinutes, minutes);
            _run->largestPayoutShareOfNextRoom = std::max(_run->largestPayoutShareOfNextRoom, share);
        }
    }
    return collected;
}

int PlayDriver::TapBedBoxes() {
    Level* level = CurrentLevel();
    if (!level) return 0;
    int opened = 0;
    for (auto& room : level->treatmentRooms) {
        if (!room) continue;
        for (auto& bed : room->beds) {
            // A hidden box root means there is nothing to open at this bed.
            if (!bed || !bed->unlockBoxRoot || !bed->unlockBoxRoot->IsShownInTree()) continue;
            auto* box = bed->unlockBoxRoot->FindInTree<ColliderButton>();
            if (!box) continue;
            CloseRoomPopup();
            if (!TapWorld(*box)) continue;
            // Counted only if the box has gone; a tap that left it in place does not count.
            if (!bed->unlockBoxRoot->IsShownInTree()) ++opened;
        }
    }
    return opened;
}

// Expresses an amount as minutes of open income and as a share of the next room's price. With an
// income of 2 a second and a next room at 1200, an amount of 600 is 5 minutes and a share of 0.5.
// Either figure is 0 when there is no income or no locked room to measure against.
std::pair<double, double> PlayDriver::Weigh(double amount) const {
    Level* level = CurrentLevel();
    if (!level) return {0, 0};
    const double income = OpenIncome(*level->levelConfig);
    const double minutes = income > 0 ? amount / income / 60.0 : 0.0;
    double share = 0;
    // The first locked generator in list order counts as the next room, even if a later one costs
    // less.
    for (const GeneratorModel* g : level->levelConfig->generators)
        if (!g->IsUnlocked()) {
            share = amount / g->generatorUnlockCost.value;
            break;
        }
    return {minutes, share};
}

// Offered, not taken: the offer is an advert away, and its size is what matters here.
void PlayDriver::WatchInvestor() {
    Level* level = CurrentLevel();
    // Does nothing outside PlayLocation, where `_run` is null, or before the first room has
    // opened.
    if (!_run || !level || _run->firstRoomAt < 0) return;
    const auto [minutes, share] =
        Weigh(level->levelConfig->investorOfferSecondsOfEarnings * level->EarningsPerSeconds());
    _run->largestOfferMinutes = std::max(_run->largestOfferMinutes, minutes);
    _run->largestOfferShareOfNextRoom = std::max(_run->largestOfferShareOfNextRoom, share);
}

// Returns the first diamond offer that can be paid, otherwise the lowest money price even when the
// balance falls short, so that callers save up for it. With a room at 500, an upgrade at 300 and a
// balance of 200 the result is the upgrade, marked not affordable. Kind None with price 0 means
// nothing is on offer.
PlayDriver::Choice PlayDriver::Cheapest() const {
    Choice best;
    Level* level = CurrentLevel();
    if (!level) return best;
    LevelConfig& config = *level->levelConfig;
    // Starts at infinity so that the first money offer with a finite price wins.
    best.price = std::numeric_limits<double>::infinity();
    Choice diamonds;  // diamond prices do not compete with money ones: any that can be paid goes first
    // Fills in `affordable` itself, whatever the caller passed. Diamond offers that cannot be paid
    // are dropped here, so they never hold up a money purchase.
    auto offer = [&](Choice c, CurrencyType currency) {
        c.affordable = CurrencyManager::CanBuy(currency, c.price);
        if (currency == CurrencyType::Diamond) {
            if (c.affordable && diamonds.kind == Choice::Kind::None) diamonds = c;
        } else if (c.price < best.price) {
            best = c;
        }
    };
    // A locked room is offered only when the one before it is open. True at the start lets the
    // first room through; with rooms open, locked, locked only the second is offered.
    bool previousOpen = true;
    for (auto& ref : level->treatmentRooms) {
        TreatmentRoom* room = ref.Get();
        if (!room || !room->generatorModel) continue;
        GeneratorModel& m = *room->generatorModel;
        m.CalculateStats();
        if (!m.IsUnlocked()) {
            if (previousOpen)
                offer({Choice::Kind::Room, m.generatorUnlockCost.value, false, room}, m.generatorUnlockCost.id);
        } else if (m.CurrentLevel() < m.totalLevels) {
            offer({Choice::Kind::Room, m.currentUpgradeCost, false, room}, m.upgradeCurrency);
        }
        previousOpen = m.IsUnlocked();
    }
    if (config.upgrades)
        for (UpgradeModel& u : config.upgrades->upgrades)
            if (!u.IsUnlocked())
                offer({Choice::Kind::Upgrade, u.unlockCost.value, false, nullptr, &u}, u.unlockCost.id);
    // The next location comes into play only once this one is fully upgraded. At the last location
    // no index matches and nothing is added.
    if (config.MaxUpgrades() && GameManager::instance)
        for (LevelConfig* other : GameManager::instance->levelConfigs)
            if (other->levelIndex == config.levelIndex + 1)
                offer({Choice::Kind::Location, other->unlockCost.value}, other->unlockCost.id);
    if (diamonds.kind != Choice::Kind::None) return diamonds;
    if (best.kind == Choice::Kind::None) best.price = 0;
    return best;
}

// Asks Cheapest again instead of taking a choice, so it acts on the balance of this moment. False
// when nothing can be paid or when the taps did not lead to a purchase.
bool PlayDriver::Step() {
    const Choice c = Cheapest();
    if (!c.affordable) return false;
    switch (c.kind) {
        case Choice::Kind::Room: return OpenRoom(*c.room) && BuyInRoomPopup();
        case Choice::Kind::Upgrade: return BuyUpgrade(*c.upgrade);
        case Choice::Kind::Location: return BuyNextLocation();
        case Choice::Kind::None: break;
    }
    return false;
}

// `done` is checked before the limit, so a condition that already holds returns true without any
// play. The limit is checked once per round, and a long round can run past it.
bool PlayDriver::PlayUntil(const std::function<bool()>& done, double limit) {
    const double end = Now() + limit;
    while (!done()) {
        if (Now() > end) return false;
        TapLitter();
        TapBedBoxes();
        if (!Step()) Wait(1.0);
    }
    return true;
}

// Plays the current location until the next one is bought, nothing is left to buy or `limit`
// seconds have passed. Times in the result count from the start of play, and a negative one marks
// an event that has not happened.
PlayDriver::LocationRun PlayDriver::PlayLocation(double limit) {
    LocationRun run;
    WaitUntilPlayable();
    Level* level = CurrentLevel();
    if (!level) return run;
    LevelConfig* config = level->levelConfig;
    run.title = config->title;
    // Points at a local variable, so it has to be cleared before returning. Both early ends of the
    // loop are breaks for that reason, and the return above comes before this line.
    _run = &run;
    const double start = Now();
    // One second before zero, so the first round already passes the check for a full second below.
    double lastWatch = -1;
    auto anyRoomOpen = [config] {
        return std::any_of(config->generators.begin(), config->generators.end(),
                           [](const GeneratorModel* g) { return g->IsUnlocked(); });
    };
    // Infinity when no locked upgrade is sold for money, which no finite balance reaches, so
    // `firstUpgradeAt` then stays unset.
    auto cheapestUpgrade = [config] {
        double price = std::numeric_limits<double>::infinity();
        if (config->upgrades)
            for (const UpgradeModel& u : config->upgrades->upgrades)
                if (!u.IsUnlocked() && u.unlockCost.id == CurrencyType::Money)
                    price = std::min(price, u.unlockCost.value);
        return price;
    };
    while (Now() - start < limit) {
        TapLitter();
        TapBedBoxes();
        if (run.firstRoomAt < 0 && anyRoomOpen()) {
            run.firstRoomAt = Now() - start;
            // Valued, not collected: six hours of income would distort the rest of the run.
            const GameConfig* settings = GameConfig::Instance();
            const double away = settings ? settings->maxOfflineTimeInSec : 0;
            // With earnings of 2 a second and six hours away the amount is 43200, half the price
            // of a next room at 86400.
            run.offlineAtStartShareOfNextRoom = Weigh(level->EarningsPerSeconds() * away).second;
        }
        // Records when the cheapest upgrade could first be paid, which may be well before it is
        // bought.
        if (run.firstRoomAt >= 0 && run.firstUpgradeAt < 0 &&
            CurrencyManager::GetBalance(CurrencyType::Money) >= cheapestUpgrade())
            run.firstUpgradeAt = Now() - start;
        if (run.roomsDoneAt < 0 && config->MaxUpgrades()) run.roomsDoneAt = Now() - start;
        // Rounds differ in length, so the offer is sampled by game time, at most once a second.
        if (Now() - lastWatch >= 1.0) {
            lastWatch = Now();
            WatchInvestor();
            if (onWait) onWait();
        }

        // Kept because the kind is needed after the purchase. No frame runs between this call and
        // the one inside Step, so both see the same state.
        const Choice c = Cheapest();
        if (c.kind == Choice::Kind::None && config->MaxUpgrades()) {
            run.finished = true;  // the last location, every room at its top level
            break;
        }
        if (!c.affordable) {
            Wait(1.0);
            continue;
        }
        const bool done = Step();
        if (done && c.kind == Choice::Kind::Upgrade) ++run.upgradesBought;
        // The current level is now another one, and `level` and `config` belong to the location
        // just left, so the loop must not go round again.
        if (done && c.kind == Choice::Kind::Location) {
            run.finished = true;
            break;
        }
        // After a failed attempt time still has to pass, or the loop could try the same purchase
        // again without nearing its limit.
        if (!done) Wait(1.0);
    }
    run.seconds = Now() - start;
    _run = nullptr;
    return run;
}

}  // namespace pellmora::test
