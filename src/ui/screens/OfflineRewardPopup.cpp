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

static const bool kRegistered =
    platform::ContentRegistry::RegisterComponent<OfflineRewardPopup>("OfflineRewardPopup");

void OfflineRewardPopup::Describe(platform::Fields<OfflineRewardPopup>& f) {
    f.Field("view", &OfflineRewardPopup::view);
    f.Field("progressImage", &OfflineRewardPopup::progressImage);
    f.Field("rewardAmount", &OfflineRewardPopup::rewardAmount);
    f.Field("doubleButton", &OfflineRewardPopup::doubleButton);
    f.Field("progressText", &OfflineRewardPopup::progressText);
    f.Field("closeButton", &OfflineRewardPopup::closeButton);
    f.Field("cashVfxPosition", &OfflineRewardPopup::cashVfxPosition);
}

static float GameTime() { return static_cast<float>(platform::Engine::Current().Time().time); }

static int MaxOfflineSeconds() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->maxOfflineTimeInSec : 21600;
}

static int MinimumOfflineSeconds() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->minimumOfflineTimeInSec : 120;
}

void OfflineRewardPopup::OnCreate() {
    TimeManager::AwayTime.Add([this](platform::TimeSpan span) { GiveOfflineReward(span); }, this);
    _lastRewardTime = GameTime();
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
    if (view && view->IsVisible() && !view->IsShowing()) {
        platform::Log::Info("View is visible");
        return;
    }
    const int cap = MaxOfflineSeconds();
    // Clamped before the cut to int, so that years away cannot overflow it.
    _offlineSeconds = total > cap ? cap : static_cast<int>(std::max(std::trunc(total), -1.0));
    platform::Log::Info("Offline time: " + std::to_string(_offlineSeconds) + " sec");
    if (_offlineSeconds < MinimumOfflineSeconds()) {
        _offlineSeconds = 0;
        return;
    }
    platform::RoutineService::Start(GameManager::ShowUiView(view));
}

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
    platform::Log::Info("Offline time: " + std::to_string(_offlineSeconds) + " sec");
    Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
    _reward = (level ? level->EarningsPerSeconds() : 0.0) * _offlineSeconds;
    if (rewardAmount)
        rewardAmount->SetText(CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, _reward, false, true));
    const int cap = MaxOfflineSeconds();
    if (progressImage) progressImage->SetFillAmount(cap > 0 ? static_cast<float>(_offlineSeconds) / cap : 0.0f);
    const std::string away = AwayText(_offlineSeconds, cap);
    for (std::size_t i = 0; i < progressText.size() && i < 2; ++i)
        if (progressText[i]) progressText[i]->SetText(away);
    _offlineSeconds = 0;
}

void OfflineRewardPopup::OnHide() { GameManager::RemoveActiveView(view.Get()); }

void OfflineRewardPopup::StartClickLock() {
    _waitTween = platform::Tweens::DelayedCall(1.0f, [] {}, true);
}

void OfflineRewardPopup::Hide() {
    if (_waitTween.IsActive()) return;
    StartClickLock();
    const platform::Ref<platform::View> target = view;
    platform::RoutineService::RunAfterFrames(3, [target] {
        if (target) target->Hide(true);
    });
    GiveReward();
}

void OfflineRewardPopup::GiveReward() {
    if (_reward < 1.0) return;
    const float now = GameTime();
    if (now - _lastRewardTime < 1.0f) return;
    _lastRewardTime = now;
    _reward *= _doubleReward ? 2.0 : 1.0;
    _doubleReward = false;
    const platform::Ref<OfflineRewardPopup> self = this;
    const double paid = _reward;
    // Credited when the last icon lands; should the popup be gone by then, the amount as it
    // stood at the press is still paid.
    auto credit = [self, paid] {
        const double value = self ? std::exchange(self->_reward, 0.0) : paid;
        if (value > 0.0) CurrencyManager::AddToBalance(CurrencyType::Money, value);
    };
    HeaderUI* header = GameHUD::Instance ? GameHUD::Instance->headerUI.Get() : nullptr;
    if (header) {
        const glm::vec3 from = cashVfxPosition ? cashVfxPosition->Position() : glm::vec3(0.0f);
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
    AdManager::instance->ShowRewardedAd(Placement::OfflineReward, [self](bool watched) {
        if (!self || !watched) return;
        self->_doubleReward = true;
        self->Hide();
    });
}
