/*
 * Runs the daily reward popup from two stored values, the streak index and the moment of the next
 * claim. An answer from the clock opens the popup once the tutorial is done and a claim is due.
 * Showing it starts a routine that rewrites the countdown about once a second and unlocks the
 * claim button. A claim pays the entry at the streak index, stores the next moment and index, and
 * hides the popup. Hiding stops the routine and may lead on to the notification consent view.
 */
#include "ui/screens/DailyRewardManager.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "core/clock/TimeManager.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/log/Log.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "services/notifications/NotificationManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"
#include "ui/hud/ViewId.h"
#include "ui/screens/NotificationConsent.h"
#include "ui/tutorial/TutorialManager.h"

// The numbers repeat the values of RewardType, so a new type needs an entry here, a case in Text()
// and a case in ClaimReward().
static const bool kRewardTypes = platform::ContentRegistry::RegisterEnum<RewardType>(
    {{"Money", 0}, {"Diamond", 1}, {"DoubleBoost", 2}, {"FiveTimesBoost", 3}, {"NormalBox", 4}, {"GoldBox", 5}});
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<DailyRewardManager>("DailyRewardManager");

void RewardModel::Describe(platform::Fields<RewardModel>& f) {
    f.Field("clearedGo", &RewardModel::clearedGo);
    f.Field("rewardType", &RewardModel::rewardType);
    f.Field("amount", &RewardModel::amount);
    f.Field("amountText", &RewardModel::amountText);
}

// Both boost entries lengthen the store's x2 boost.
std::string RewardModel::Text() const {
    switch (rewardType) {
        case RewardType::Money: return CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, amount);
        case RewardType::Diamond: return CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Diamond, amount);
        case RewardType::DoubleBoost:
        case RewardType::FiveTimesBoost: return fmt::format("x{} {} min", GameHUD::kStoreBoost, amount);
        // An amount of 1 reads "Box" and an amount of 3 reads "3 Boxes".
        case RewardType::NormalBox: return amount == 1 ? "Box" : fmt::format("{} Boxes", amount);
        case RewardType::GoldBox: return amount == 1 ? "Gold Box" : fmt::format("{} Gold Boxes", amount);
    }
    // Reached only by a value outside the enum: the label is then blank, while ClaimReward()
    // throws for the same value.
    return {};
}

void DailyRewardManager::Describe(platform::Fields<DailyRewardManager>& f) {
    f.Field("view", &DailyRewardManager::view);
    f.Field("rewards", &DailyRewardManager::rewards);
    f.Field("rewardClaimInterval", &DailyRewardManager::rewardClaimInterval);
    f.Field("claimButton", &DailyRewardManager::claimButton);
    f.Field("closeButton", &DailyRewardManager::closeButton);
    f.Field("unlockTime", &DailyRewardManager::unlockTime);
}

int DailyRewardManager::RewardStreak() { return PrefsUtility::GetInt(kRewardStreakKey, 0); }
void DailyRewardManager::SetRewardStreak(int value) { PrefsUtility::SetInt(kRewardStreakKey, value); }

// A damaged moment must not lock the reward for good: like a missing one, it reads as due.
platform::DateTime DailyRewardManager::NextRewardTime() {
    return PrefsUtility::GetMoment(kNextRewardTimeKey, TimeManager::CurrentTime());
}

void DailyRewardManager::SetNextRewardTime(const platform::DateTime& value) {
    PrefsUtility::SetMoment(kNextRewardTimeKey, value);
}

// Listening from creation on: the clock can answer within the first frames, and a claim that is
// due must open the popup however soon that is.
void DailyRewardManager::OnCreate() {
    TimeManager::AwayTime.Add([this](platform::TimeSpan span) { OnAwayTime(span); }, this);
}

void DailyRewardManager::OnFirstFrame() {
    if (closeButton) closeButton->onClick.Add([this] { HidePopup(); }, this);
    if (claimButton) claimButton->onClick.Add([this] { ClaimReward(); }, this);
    if (view) {
        view->onShowStarted.Add([this] { OnShow(); }, this);
        view->onHidden.Add([this] { OnHide(); }, this);
    }
}

void DailyRewardManager::OnDestroy() { StopCountdown(); }

void DailyRewardManager::OnAwayTime(platform::TimeSpan /*span*/) {
    // The span is ignored, because what counts is the stored moment and not how long the player
    // was away. With the next claim at 10:00, an answer at 10:00 opens the popup and one at 09:59
    // does not.
    if (TutorialManager::isDone && NextRewardTime() <= TimeManager::CurrentTime())
        platform::RoutineService::Start(GameManager::ShowUiView(view));
}

void DailyRewardManager::StopCountdown() {
    // The check lets callers stop a countdown that never started or has already ended.
    if (_updateTimerHandle.InProgress()) platform::RoutineService::Stop(_updateTimerHandle);
}

void DailyRewardManager::OnShow() {
    if (view) GameManager::ActiveViews.emplace_back(view.Get());
    // A second show without a hide in between would otherwise leave two countdowns running, with
    // the handle holding only the later one.
    StopCountdown();
    _updateTimerHandle = platform::RoutineService::Start(UpdateTime());
}

void DailyRewardManager::OnHide() {
    GameManager::RemoveActiveView(view.Get());
    StopCountdown();
    // The consent view is offered a second after this popup has gone, and only to a player who has
    // neither authorised notifications nor had the consent reward. The callback captures nothing,
    // so it does not depend on this popup still existing.
    if (!NotificationManager::IsAuthorised() && !NotificationConsent::IsRewarded()) {
        platform::RoutineService::RunAfterSeconds(1.0, [] {
            auto views = platform::ViewManager::Current().GetViews(
                ViewId::CategoryOf(ViewId::GamePlay::NotificationConsent), ViewId::GamePlay::NotificationConsent);
            if (!views.empty()) platform::RoutineService::Start(GameManager::ShowUiView(views.front()));
        });
    }
}

void DailyRewardManager::HidePopup() {
    if (view) view->Hide(true);
}

platform::Routine DailyRewardManager::UpdateTime() {
    // The routine runs on the service; the popup going away ends it at the next pass.
    const platform::Ref<DailyRewardManager> self = this;
    while (self) {
        // Read anew on every pass, so a moment stored by a claim is picked up without restarting
        // the routine.
        const platform::TimeSpan span = NextRewardTime() - TimeManager::CurrentTime();
        if (self->unlockTime) {
            if (span.TotalSeconds() > 0.0) {
                char text[80];
                // A span of 5025 seconds reads 01:23:45. The fixed text takes 28 characters, and
                // even three ints of full width with their colons keep the result within the 80
                // bytes.
                std::snprintf(text, sizeof text, "Claim daily. Next reward in %02d:%02d:%02d", span.Hours(),
                              span.Minutes(), span.Seconds());
                self->unlockTime->SetText(text);
            } else {
                self->unlockTime->SetText("Daily reward is ready to claim");
            }
        }
        // Kept apart from the label code so that claiming works without a label. The routine only
        // ever sets the flag; ClaimReward() clears it.
        if (span.TotalSeconds() <= 0.0) self->_canClaim = true;
        self->UpdateUI();
        co_await platform::Wait::Seconds(1.0f);
    }
}

void DailyRewardManager::UpdateUI() {
    const int streak = RewardStreak();
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i) {
        // With a streak of 2, entries 0 and 1 carry the cleared mark; once the streak wraps to 0,
        // none do.
        if (rewards[i].clearedGo) rewards[i].clearedGo->SetShown(i < streak);
        if (rewards[i].amountText) rewards[i].amountText->SetText(rewards[i].Text());
    }
    if (claimButton) claimButton->interactable = _canClaim;
}

void DailyRewardManager::ClaimReward() {
    if (!_canClaim) return;
    // Cleared before anything is paid: the button itself is only disabled by UpdateUI() further
    // down, and a second tap must not pay twice.
    _canClaim = false;
    if (rewards.empty()) return;
    // A table shortened between versions leaves a streak past its end: start the table over
    // rather than lock the reward for good.
    int streak = RewardStreak();
    if (streak < 0 || streak >= static_cast<int>(rewards.size())) streak = 0;
    const RewardModel& entry = rewards[streak];
    const platform::DateTime now = TimeManager::CurrentTime();
    HeaderUI* header = GameHUD::Instance ? GameHUD::Instance->headerUI.Get() : nullptr;
    const glm::vec3 from = claimButton ? claimButton->node().transform().Position() : glm::vec3(0.0f);
    const int amount = entry.amount;
    switch (entry.rewardType) {
        case RewardType::Money:
        case RewardType::Diamond: {
            const CurrencyType id = entry.rewardType == RewardType::Money ? CurrencyType::Money : CurrencyType::Diamond;
            // Holds copies of the type and amount, since the header's routine may run it after
            // this method has returned and the popup has hidden.
            auto credit = [id, amount] { CurrencyManager::AddToBalance(id, amount); };
            if (header)
                platform::RoutineService::Start(id == CurrencyType::Money
                                                    ? header->AddCashFromPosition(from, amount, credit)
                                                    : header->AddGemFromPosition(from, amount, credit));
            else credit();  // no header to fly into: the reward is still paid
            break;
        }
        case RewardType::DoubleBoost:
        case RewardType::FiveTimesBoost: {
            // A boost still running is lengthened from its end, an expired one from now. At 12:00
            // with an amount of 30, an end of 12:10 becomes 12:40 and an end of 11:00 becomes
            // 12:30.
            const platform::DateTime end = GameConfig::ShopSmallMultiplayerSeconds();
            GameConfig::SetShopSmallMultiplayerSeconds((end > now ? end : now) +
                                                       platform::TimeSpan::FromMinutes(amount));
            break;
        }
        case RewardType::NormalBox: GameConfig::SetNormalBox(GameConfig::NormalBox() + amount); break;
        case RewardType::GoldBox: GameConfig::SetGoldBox(GameConfig::GoldBox() + amount); break;
        default:
            // Thrown before the moment and the streak are stored, so neither moves on for an entry
            // that paid nothing.
            throw std::out_of_range("daily reward: reward type " + std::to_string(static_cast<int>(entry.rewardType)) +
                                    " is not known");
    }
    // Counted from the claim itself, not from when it fell due: with an interval of 1440, a claim
    // at 09:00 allows the next at 09:00 the following day.
    SetNextRewardTime(now + platform::TimeSpan::FromMinutes(rewardClaimInterval));
    int next = streak + 1;
    // In a table of 7 entries, claiming index 6 gives 7, which is past the end and wraps to 0.
    if (next >= static_cast<int>(rewards.size())) {
        platform::Log::Info("Reset");
        next = 0;
    }
    SetRewardStreak(next);
    // Needs the new streak already stored, so that the entry just paid shows as cleared while the
    // popup hides.
    UpdateUI();
    if (view) view->Hide(true);
}
