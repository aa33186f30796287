#pragma once
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"

namespace platform {
class Button;
class Label;
class View;
}  // namespace platform

enum class RewardType { Money = 0, Diamond = 1, DoubleBoost = 2, FiveTimesBoost = 3, NormalBox = 4, GoldBox = 5 };

// One entry of the streak table.
struct RewardModel {
    platform::Ref<platform::Node> clearedGo;
    RewardType rewardType = RewardType::Money;
    int amount = 0;
    // Says what the entry pays, written from its type and amount.
    platform::Ref<platform::Label> amountText;

    std::string Text() const;

    static void Describe(platform::Fields<RewardModel>& f);
};

// The daily reward popup (GamePlay/DailyReward): pays the table's entries one claim at a time,
// in order, and locks the next claim for rewardClaimInterval minutes. Missed days never break
// the streak; it wraps to the first entry after the last.
class DailyRewardManager : public platform::Component {
public:
    static constexpr const char* kRewardStreakKey = "RewardStreak";
    static constexpr const char* kNextRewardTimeKey = "NextRewardTime";

    platform::Ref<platform::View> view;
    std::vector<RewardModel> rewards;
    int rewardClaimInterval = 0;
    platform::Ref<platform::Button> claimButton;
    platform::Ref<platform::Button> closeButton;
    platform::Ref<platform::Label> unlockTime;

    // Index of the entry the next claim pays.
    static int RewardStreak();
    static void SetRewardStreak(int value);
    // The earliest moment of the next claim; a missing value reads as now.
    static platform::DateTime NextRewardTime();
    static void SetNextRewardTime(const platform::DateTime& value);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    void OnAwayTime(platform::TimeSpan span);
    void OnShow();
    void OnHide();
    void HidePopup();
    void ClaimReward();
    void UpdateUI();
    platform::Routine UpdateTime();

    bool CanClaim() const { return _canClaim; }

    static void Describe(platform::Fields<DailyRewardManager>& f);

private:
    void StopCountdown();

    bool _canClaim = false;
    platform::RoutineHandle _updateTimerHandle;
};
