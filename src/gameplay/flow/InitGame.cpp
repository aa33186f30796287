/*
 * Drives the start-up from one routine, BootSequence, which outlives the scene change because its
 * object does. While loading, the routine writes a target into _progress and OnUpdate eases the
 * bar towards it. Once the manager and a location exist, Hide takes the bar over with a tween, and
 * the end of that tween hides the splash.
 */
#include "gameplay/flow/InitGame.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/config/CharacterSkinConfig.h"
#include "core/config/GameConfig.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "ui/hud/ViewId.h"

using platform::Wait;

InitGame* InitGame::Instance = nullptr;

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<InitGame>("InitGame");
static const bool kStatics = platform::Statics::Register(&InitGame::ResetStatics);

void InitGame::Describe(platform::Fields<InitGame>& f) {
    f.Field("splashView", &InitGame::splashView);
    f.Field("progressBar", &InitGame::progressBar);
    f.Field("noNetworkPopup", &InitGame::noNetworkPopup);
    f.Field("lerpSpeed", &InitGame::lerpSpeed);
    f.Field("gameConfig", &InitGame::gameConfig);
    f.Field("characterSkinConfig", &InitGame::characterSkinConfig);
}

void InitGame::ResetStatics() { Instance = nullptr; }

void InitGame::OnCreate() {
    if (Instance && Instance != this) {
        // The boot scene came round again: the first boot component goes on alone.
        engine().Destroy(&node());
        return;
    }
    Instance = this;
    // The splash lives under this object, so the popup queue finds it for the whole run.
    node().SurviveSceneLoads();
}

void InitGame::OnFirstFrame() {
    // A duplicate may still reach its first frame before it is gone; without this test it would
    // start a second boot and a second load.
    if (Instance != this) return;
    StartRoutine(BootSequence());
}

void InitGame::OnUpdate() {
    // While the tween from Hide runs it owns the bar; easing here as well would pull the fill back
    // towards _progress.
    if (!progressBar || _progressAnimation.IsActive()) return;
    // With lerpSpeed 1 and a frame of 0.02 s, a bar at 0.4 with target 0.9 moves to 0.41. The
    // clamp keeps a very long frame from overshooting the target.
    const float t = std::clamp(engine().Time().deltaTime * lerpSpeed, 0.0f, 1.0f);
    const float fill = progressBar->FillAmount();
    progressBar->SetFillAmount(fill + (_progress - fill) * t);
}

void InitGame::OnDestroy() {
    // A duplicate being destroyed must leave the pointer to the live component alone.
    if (Instance == this) Instance = nullptr;
}

void InitGame::Hide() {
    // The callbacks keep their own reference and test it on each call, since the bar can go while
    // the tween runs. Without a bar the tween starts at its end value.
    const platform::Ref<platform::Image> bar = progressBar;
    _progressAnimation = platform::Tweens::To<float>([bar] { return bar ? bar->FillAmount() : 1.0f; },
                                                     [bar](float fill) {
                                                         if (bar) bar->SetFillAmount(fill);
                                                     },
                                                     1.0f, 1.0f)
                             .BelongTo(bar.Get())
                             .OnFinish([] {
                                 platform::ViewManager::Current().Hide(ViewId::CategoryOf(ViewId::Common::Splash),
                                                                       ViewId::Common::Splash);
                             });
}

platform::Routine InitGame::BootSequence() {
    // Both must be set before the scene loads: Level draws its characters' looks through
    // CharacterSkinConfig::Instance() with no null test.
    GameConfig::SetInstance(gameConfig);
    CharacterSkinConfig::SetInstance(characterSkinConfig);
    co_await Wait::Seconds(0.1);

    // The game never starts offline.
    while (platform::Network::Reachability() == platform::NetworkReachability::Unreachable) {
        platform::Log::Info("Waiting for network");
        // The visibility test keeps the two-second polling from showing the popup again on each
        // pass.
        if (noNetworkPopup && !noNetworkPopup->IsVisible()) noNetworkPopup->Show();
        co_await Wait::Seconds(2.0);
    }
    if (noNetworkPopup && noNetworkPopup->IsVisible()) noNetworkPopup->Hide();
    co_await Wait::EndOfFrame();

    const std::shared_ptr<platform::SceneLoad> load = engine().Scenes().LoadSceneAsync("Main");
    if (!load) throw std::logic_error("The game scene \"Main\" cannot be loaded.");
    load->allowActivation = false;
    // A held load stops at 0.9, which is as far as the bar should go before the scene is in.
    while (!load->isDone) {
        // Stored before the test, so the bar's target includes the value that ends the loop.
        _progress = load->progress;
        if (_progress >= 0.9f) break;
        co_await Wait::NextFrame();
    }

    load->allowActivation = true;
    co_await Wait::Until([] { return GameManager::instance != nullptr; });

    // The splash is visible already, so in a normal start only the removal ever runs.
    if (splashView) {
        const platform::Ref<platform::View> splash = splashView;
        splashView->onShowStarted.Add([splash] { GameManager::ActiveViews.emplace_back(splash); }, this);
        splashView->onHidden.Add([splash] { GameManager::RemoveActiveView(splash.Get()); }, this);
    }

    // The manager is tested again on each poll, and CurrentLevel stays empty until the location is
    // there.
    co_await Wait::Until([] { return GameManager::instance && GameManager::instance->CurrentLevel(); });
    co_await Wait::Seconds(1.0);
    Hide();
}
