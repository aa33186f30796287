/*
 * Pays money for time spent away. The away event leads to GiveOfflineReward, which caps the
 * seconds, drops short absences, queues the rest and asks for the view; OnShow takes the oldest
 * entry and prices it at the current level's earnings. Hide closes the view and pays through
 * GiveReward, and DoubleReward ends in the same Hide once an advert has been watched. Both presses
 * share a one-second lock.
 */
#include "ui/screens/OfflineRewardPopup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/config/GameConfig.h"
#include "core/clock/TimeManager.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "services/ads/AdManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<OfflineRewardPopup>("OfflineRewardPopup");

void OfflineRewardPopup::Describe(platform::Fields<OfflineRewardPopup>& f) {
    f.Field("view", &OfflineRewardPopup::view);
    f.Field("progressImage", &OfflineRewardPopup::progressImage);
    f.Field("rewardAmount", &OfflineRewardPopup::rewardAmount);
    f.Field("doubleButton", &OfflineRewardPopup::doubleButton);
    f.Field("progressText", &OfflineRewardPopup::progressText);
    f.Field("closeButton", &OfflineRewardPopup::closeButton);
    f.Field("cashVfxPosition", &OfflineRewardPopup::cashVfxPosition);
}

// Without a config the cap is 21600 seconds, which is six hours, and the minimum below is 120
// seconds, two minutes.
static int MaxOfflineSeconds() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->maxOfflineTimeInSec : 21600;
}

static int MinimumOfflineSeconds() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->minimumOfflineTimeInSec : 120;
}

void OfflineRewardPopup::OnCreate() {
    // Subscribed at creation and not with the buttons on the first frame, so an away event raised
    // in between is still heard.
    TimeManager::AwayTime.Add([this](platform::TimeSpan span) { GiveOfflineReward(span); }, this);
}

void OfflineRewardPopup::OnFirstFrame() {
    if (doubleButton) doubleButton->onClick.Add([this] { DoubleReward(); }, this);
    if (view) {
        view->onShowStarted.Add([this] { OnShow(); }, this);
        view->onHidden.Add([this] { OnHide(); }, this);
    }
    for (auto& button : closeButton)
        if (button) button->onClick.Add([this] { Hide(); }, this);
}

void OfflineRewardPopup::GiveOfflineReward(platform::TimeSpan span) {
    const double total = span.TotalSeconds();
    platform::Log::Info("GiveOfflineReward: " + PrefsUtility::DoubleToString(total));
    // An away event is dropped while the popup stands fully open; one that comes while it is still
    // opening goes on and is queued.
    if (view && view->IsVisible() && !view->IsShowing()) {
        platform::Log::Info("View is visible");
        return;
    }
    // Under a cap of 21600, an absence of 30000 seconds counts as 21600 and one of 3725.9 as 3725.
    // A negative span comes out no lower than -1.
    const int cap = MaxOfflineSeconds();
    // Clamped before the cut to int, so that years away cannot overflow it.
    const int seconds = total > cap ? cap : static_cast<int>(std::max(std::trunc(total), -1.0));
    platform::Log::Info("Offline time: " + std::to_string(seconds) + " sec");
    if (seconds < MinimumOfflineSeconds()) return;
    // The entry must be in the queue before the view starts to show, since OnShow takes its
    // seconds from there.
    _offlineSeconds.push_back(seconds);
    platform::RoutineService::Start(GameManager::ShowUiView(view));
}

// A part below 1 is left out: 7200 seconds give "02h" with no minutes, and 300 seconds give "05m"
// with no hours. The cap follows the slash in hours, so 21600 is divided down to 6.
std::string OfflineRewardPopup::AwayText(int seconds, int capSeconds) {
    const platform::TimeSpan span = platform::TimeSpan::FromSeconds(seconds);
    std::string text;
    char part[16];
    if (span.Hours() >= 1) {
        std::snprintf(part, sizeof part, "%02dh", span.Hours());
        text += part;
    }
    if (span.Minutes() >= 1) {
        std::snprintf(part, sizeof part, "%02dm", span.Minutes());
        text += part;
    }
    return text + "/" + PrefsUtility::DoubleToString(capSeconds / 3600.0) + "h";
}

void OfflineRewardPopup::OnShow() {
    if (view) GameManager::ActiveViews.emplace_back(view.Get());
    // A showing with nothing queued counts as 0 seconds, which makes the reward 0, and GiveReward
    // then pays nothing.
    const int seconds = _offlineSeconds.empty() ? 0 : _offlineSeconds.front();
    if (!_offlineSeconds.empty()) _offlineSeconds.pop_front();
    platform::Log::Info("Offline time: " + std::to_string(seconds) + " sec");
    Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
    // At 2.5 per second, 3600 seconds away are worth 9000. Without a level the reward is 0.
    _reward = (level ? level->EarningsPerSeconds() : 0.0) * seconds;
    if (rewardAmount)
        rewardAmount->SetText(CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, _reward, false, true));
    const int cap = MaxOfflineSeconds();
    // The cast comes before the division, which would otherwise be between ints and drop the
    // fraction: 5400 of 21600 fills 0.25. A cap of 0 is caught so that nothing is divided by it.
    if (progressImage) progressImage->SetFillAmount(cap > 0 ? static_cast<float>(seconds) / cap : 0.0f);
    const std::string away = AwayText(seconds, cap);
    for (std::size_t i = 0; i < progressText.size() && i < 2; ++i)
        if (progressText[i]) progressText[i]->SetText(away);
}

void OfflineRewardPopup::OnHide() { GameManager::RemoveActiveView(view.Get()); }

void OfflineRewardPopup::StartClickLock() {
    // The callback is empty on purpose: the tween is only a one-second timer, and its IsActive is
    // the lock that Hide and DoubleReward test.
    _waitTween = platform::Tweens::CallAfter(
        1.0f, [] {}, true);
}

void OfflineRewardPopup::Hide() {
    if (_waitTween.IsActive()) return;
    StartClickLock();
    const platform::Ref<platform::View> target = view;
    // The view hides three frames later, while the payout below starts within this call. The
    // lambda holds its own view reference and tests it when it runs.
    platform::RoutineService::RunAfterFrames(3, [target] {
        if (target) target->Hide(true);
    });
    GiveReward();
}

// The amount is fixed at the press and taken from the popup at once: the next showing may set
// its own before these icons land, and a second press of this one finds nothing left to pay.
void OfflineRewardPopup::GiveReward() {
    if (_reward < 1.0) return;
    // Doubling is applied here and not to the text: a reward of 4500 pays 9000 when the flag is
    // set. Both fields are then reset, so the flag cannot carry over to the next payout.
    const double paid = _reward * (_doubleReward ? 2.0 : 1.0);
    _reward = 0.0;
    _doubleReward = false;
    auto credit = [paid] { CurrencyManager::AddToBalance(CurrencyType::Money, paid); };
    HeaderUI* header = GameHUD::Instance ? GameHUD::Instance->headerUI.Get() : nullptr;
    if (header) {
        const glm::vec3 from = cashVfxPosition ? cashVfxPosition->Position() : glm::vec3(0.0f);
        // Capped before the cast, as a payout beyond the int range could not be converted; the
        // credit still pays the full amount.
        const int icons = static_cast<int>(std::min<double>(paid, INT_MAX));
        platform::RoutineService::Start(header->AddCashFromPosition(from, icons, credit));
    } else {
        credit();
    }
}

void OfflineRewardPopup::DoubleReward() {
    if (_waitTween.IsActive()) return;
    StartClickLock();
    if (!AdManager::instance) return;
    const platform::Ref<OfflineRewardPopup> self = this;
    // The advert answers later, so the popup is held by reference and tested first. An advert not
    // watched to its reward changes nothing, and the plain amount can still be collected. The flag
    // has to be set before Hide, which pays at once.
    AdManager::instance->ShowRewardedAd(Placement::OfflineReward, [self](bool watched) {
        if (!self || !watched) return;
        self->_doubleReward = true;
        self->Hide();
    });
}
