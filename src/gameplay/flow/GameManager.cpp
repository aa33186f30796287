/*
 * Loads a location and holds what the game flow shares: the live manager, the list of active views
 * and the current level. OnCreate prepares the first run and the display settings, or sends a
 * start without InitGame to scene 0. OnFirstFrame then starts LoadLevelThread, which tears down
 * the old level behind the loading view and places a clone of the new one under this node.
 */
#include "gameplay/flow/GameManager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/config/GameConfig.h"
#include "core/config/LevelConfig.h"
#include "core/config/ShopData.h"
#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/flow/InitGame.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/PoolManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/device/DisplaySettings.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/ViewId.h"

using platform::Wait;

GameManager* GameManager::instance = nullptr;
platform::Event<> GameManager::GameReset;
std::vector<platform::Ref<platform::View>> GameManager::ActiveViews;

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<GameManager>("GameManager");
static const bool kStatics = platform::Statics::Register(&GameManager::ResetStatics);

void GameManager::Describe(platform::Fields<GameManager>& f) {
    f.Field("masterMultiplier", &GameManager::masterMultiplier);
    f.Field("shopData", &GameManager::shopData);
    f.Field("levelConfigs", &GameManager::levelConfigs);
}

void GameManager::ResetStatics() {
    instance = nullptr;
    GameReset.Clear();
    ActiveViews.clear();
}

Level* GameManager::CurrentLevel() const { return _currentLevel.Get(); }

bool GameManager::CanShowPopup() { return ActiveViews.empty(); }

// Views are matched by address. One that is not in the list changes nothing, and of several equal
// entries only the first goes.
void GameManager::RemoveActiveView(const platform::View* view) {
    auto it = std::find_if(ActiveViews.begin(), ActiveViews.end(),
                           [view](const platform::Ref<platform::View>& v) { return v.Get() == view; });
    if (it != ActiveViews.end()) ActiveViews.erase(it);
}

void GameManager::OnCreate() {
    // This branch returns before `instance` is set, and `_guarded` keeps OnFirstFrame from loading
    // a level into the scene being left.
    if (!InitGame::Instance) {
        // Started without the boot scene: nothing here would be set up, so go through it.
        _guarded = true;
        platform::Tweens::StopAll(false);
        engine().Scenes().LoadScene(0);
        return;
    }
    instance = this;
    if (GameConfig::UserName().empty()) FirstTimeOpen();
    _energySaverListener = GameConfig::UpdateEnergySaver.Add([] { EnergySaverStateUpdate(); }, this);
    EnergySaverStateUpdate();
}

void GameManager::OnFirstFrame() {
    if (_guarded) return;
    LoadLevel();
}

void GameManager::OnDestroy() {
    GameConfig::UpdateEnergySaver.Remove(_energySaverListener);
    _energySaverListener = 0;
    // Another manager may already hold the pointer, so this one clears it only if it is its own.
    if (instance == this) instance = nullptr;
}

void GameManager::FirstTimeOpen() {
    const int number = platform::Random::Current().Range(500, 9999999);
    // The name alone marks the first run, so it is stored together with the starting money:
    // a start cut short in between must not leave a named player without money.
    PrefsUtility::Transaction([&] {
        GameConfig::SetUserName("Player_" + std::to_string(number));
        // The starting money needs a first location.
        if (levelConfigs.empty() || !levelConfigs.front()) {
            platform::Log::Error("The game manager has no locations: no starting money.");
            return;
        }
        CurrencyManager::AddToBalance(CurrencyType::Money, levelConfigs.front()->initialMoney);
    });
}

// Runs at creation and on each UpdateEnergySaver event. Both branches set the same three values,
// so nothing from the other mode stays behind after a switch.
void GameManager::EnergySaverStateUpdate() {
    using platform::DisplaySettings;
    DisplaySettings::SetVSyncCount(0);
    if (GameConfig::EnergySaver()) {
        DisplaySettings::SetTargetFrameRate(60);
        DisplaySettings::SetRenderFrameInterval(2);
        DisplaySettings::SetSleepTimeout(platform::ScreenSleep::SystemDefault);
    } else {
        DisplaySettings::SetTargetFrameRate(40);
        DisplaySettings::SetRenderFrameInterval(1);
        DisplaySettings::SetSleepTimeout(platform::ScreenSleep::KeepAwake);
    }
}

void GameManager::DummyHaptic() { platform::Haptics::Play(platform::HapticType::Vibrate); }

void GameManager::LoadLevel() { platform::RoutineService::Start(LoadLevelThread()); }

platform::Routine GameManager::LoadLevelThread() {
    // The load runs on the routine service; a manager that goes away meanwhile ends it.
    const platform::Ref<GameManager> self(this);

    // Listeners hear of the reset while the old level still stands.
    GameReset.Invoke();
    platform::Tweens::StopAll(false);
    // A cycle left running could still open a chat bubble or pay between the resets and the
    // destruction of the level further down, so the routines stop first.
    if (Level* level = CurrentLevel()) {
        for (const platform::Ref<Assistant>& assistant : level->assistants)
            if (assistant) assistant->StopAllRoutines();
        for (const platform::Ref<Customer>& customer : level->customers)
            if (customer) customer->StopAllRoutines();
    }
    if (PoolManager::instance) PoolManager::instance->OnReset();
    if (CharacterUI::instance) CharacterUI::instance->OnReset();
    platform::ViewManager::Current().Show(ViewId::CategoryOf(ViewId::GamePlay::Loading), ViewId::GamePlay::Loading);
    co_await Wait::EndOfFrame();
    // Each wait hands control back to the engine, and the manager may be gone when the routine
    // resumes; no member may be used after a wait before this test.
    if (!self) co_return;

    if (Level* level = CurrentLevel()) engine().Destroy(&level->node());
    co_await Wait::Seconds(0.15);
    if (!self) co_return;

    if (levelConfigs.empty()) throw std::logic_error("The game manager has no locations to load.");
    LevelConfig* chosen = nullptr;
    // There is no break, so the last unlocked config in the list wins. With the first and third
    // unlocked and the second locked, the third is loaded.
    for (LevelConfig* config : levelConfigs)
        if (config && config->IsUnlocked()) chosen = config;
    if (!chosen) {
        chosen = levelConfigs.front();
        if (!chosen) throw std::logic_error("The first location of the game manager is missing.");
        chosen->SetIsUnlocked(true);
    }
    std::unique_ptr<platform::Node> copy = chosen->levelTemplate.Clone();
    if (!copy) throw std::logic_error("The location " + std::to_string(chosen->levelIndex) + " has no template.");
    // At the world origin, unrotated, wherever the manager itself stands.
    const platform::Transform& parent = transform();
    // World zero expressed in the manager's own space: with the manager at (3, 0, 5), unrotated
    // and unscaled, the local position is (-3, 0, -5) and the two cancel out. The inverse rotation
    // does the same for its turn.
    copy->transform().SetLocalPosition(glm::vec3(parent.WorldToLocal() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)));
    copy->transform().SetLocalRotation(glm::inverse(parent.Rotation()));
    // Ownership moves on here and `copy` is empty afterwards, so the level is reached through
    // `placed`.
    platform::Node* placed = engine().Adopt(std::move(copy), &node());
    _currentLevel = placed->Get<Level>();
    co_await Wait::Seconds(2.0);
    if (!self) co_return;

    platform::ViewManager::Current().Hide(ViewId::CategoryOf(ViewId::GamePlay::Loading), ViewId::GamePlay::Loading);
    if (GameHUD::Instance) GameHUD::Instance->Show();
    AudioManager::Init();
}

// `view` is taken by value because the routine outlives the call: a reference could dangle by the
// time the splash is gone.
platform::Routine GameManager::ShowUiView(platform::Ref<platform::View> view) {
    std::vector<platform::View*> splashes =
        platform::ViewManager::Current().GetViews(ViewId::CategoryOf(ViewId::Common::Splash), ViewId::Common::Splash);
    if (splashes.empty()) co_return;
    const platform::Ref<platform::View> splash(splashes.front());

    // Hidden means the hide animation is over too; a destroyed splash stands in front of nothing.
    // The condition is named before the wait: g++ 12 destroys a capturing lambda written
    // inside a co_await expression twice.
    const std::function<bool()> splashHidden = [splash] {
        return !splash || (!splash->IsVisible() && !splash->IsHiding());
    };
    co_await Wait::Until(splashHidden);
    co_await Wait::NextFrame();
    // The list of active views must be empty in two checks a frame apart. If one popup closes and
    // another opens before the next frame, the second check fails and the waiting starts over, so
    // this view does not cut in between.
    for (;;) {
        if (!CanShowPopup()) {
            co_await Wait::NextFrame();
            continue;
        }
        co_await Wait::NextFrame();
        if (CanShowPopup()) break;
    }
    if (view) view->Show();
}

// The first locked location in list order decides alone: if it costs 500 and a later one 300 in
// the same currency, a balance of 400 gives false. The answer is also false while MaxUpgrades() is
// false for the current level, and once no locked location is left.
bool GameManager::IsNextLocationAvailable() const {
    Level* level = CurrentLevel();
    if (!level || !level->levelConfig) return false;
    if (!level->levelConfig->MaxUpgrades()) return false;
    for (LevelConfig* config : levelConfigs) {
        if (!config || config->IsUnlocked()) continue;
        return CurrencyManager::CanBuy(config->unlockCost.id, config->unlockCost.value);
    }
    return false;
}
