/*
 * Turns the id of an opened notification into a reward and pays it from a popup. Id 5 gives money,
 * worked out from the level's earnings; id 4 gives 30 minutes of a timed boost.
 * OnAppOpenFromNotification stores type and amount and asks for the view five seconds later, and
 * CollectReward reads both, pays, clears the type and hides the view.
 */
#include "ui/screens/NotificationPopUp.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/clock/TimeManager.h"
#include "core/config/GameConfig.h"
#include "core/config/LevelConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "services/notifications/NotificationManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<NotificationPopUp>("NotificationPopUp");

void NotificationPopUp::Describe(platform::Fields<NotificationPopUp>& f) {
    f.Field("view", &NotificationPopUp::view);
    f.Field("rewardText", &NotificationPopUp::rewardText);
    f.Field("fiveTimesReward", &NotificationPopUp::fiveTimesReward);
    f.Field("cashReward", &NotificationPopUp::cashReward);
    f.Field("collectReward", &NotificationPopUp::collectReward);
}

void NotificationPopUp::OnCreate() {
    if (view) {
        view->onShowStarted.Add([this] { OnShow(); }, this);
        view->onHideStarted.Add([this] { OnHide(); }, this);
    }
    if (collectReward) collectReward->onClick.Add([this] { CollectReward(); }, this);
}

void NotificationPopUp::OnFirstFrame() {
    NotificationManager::NotificationOpen.Add([this](int id) { OnAppOpenFromNotification(id); }, this);
}

void NotificationPopUp::OnAppOpenFromNotification(int id) {
    _rewardType = id;
    if (cashReward) cashReward->SetShown(false);
    if (fiveTimesReward) fiveTimesReward->SetShown(false);
    if (id == 5) {
        if (cashReward) cashReward->SetShown(true);
        Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
        // The offer is worth a configured number of seconds of earnings: 12 per second over 600
        // seconds gives 7200. A missing level or config makes it 0.
        const double seconds = level && level->levelConfig ? level->levelConfig->investorOfferSecondsOfEarnings : 0.0;
        _rewardAmount = (level ? level->EarningsPerSeconds() : 0.0) * seconds;
        if (rewardText)
            rewardText->SetText(
                CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, _rewardAmount, false, true));
    } else if (id == 4) {
        if (fiveTimesReward) fiveTimesReward->SetShown(true);
        if (rewardText) rewardText->SetText("30 Minutes");
        _rewardAmount = 30.0;
    }
    // The delayed call captures the view reference and not this, and tests it when the five
    // seconds are over.
    const platform::Ref<platform::View> target = view;
    platform::RoutineService::RunAfterSeconds(5.0, [target] {
        if (target) platform::RoutineService::Start(GameManager::ShowUiView(target));
    });
}

void NotificationPopUp::OnShow() {
    // CollectReward switches the button off, so each showing has to switch it on again.
    if (collectReward) collectReward->interactable = true;
    if (view) GameManager::ActiveViews.emplace_back(view.Get());
}

void NotificationPopUp::OnHide() { GameManager::RemoveActiveView(view.Get()); }

void NotificationPopUp::CollectReward() {
    if (collectReward) {
        // The first press turns the button off, so a second press while the view is still closing
        // ends here before anything is paid.
        if (!collectReward->interactable) return;
        collectReward->interactable = false;
    }
    if (_rewardType == 5) {
        const platform::Ref<NotificationPopUp> self = this;
        const double amount = _rewardAmount;
        // The credit may run after the popup is gone; it then uses the amount copied at the press.
        auto credit = [self, amount] {
            const NotificationPopUp* popup = self.Get();
            CurrencyManager::AddToBalance(CurrencyType::Money, popup ? popup->_rewardAmount : amount);
        };
        HeaderUI* header = GameHUD::Instance ? GameHUD::Instance->headerUI.Get() : nullptr;
        if (header && collectReward) {
            // The icon count is an int while the money is a double. Casting a double beyond the
            // int range is undefined, so it is capped first: 7200.9 gives 7200 icons, and five
            // billion gives INT_MAX. The credit is not cut by this.
            const int icons = static_cast<int>(std::min<double>(std::trunc(amount), INT_MAX));
            platform::RoutineService::Start(
                header->AddCashFromPosition(collectReward->node().transform().Position(), icons, credit));
        } else {
            credit();
        }
    } else if (_rewardType == 4) {
        const platform::DateTime now = TimeManager::CurrentTime();
        const platform::DateTime end = GameConfig::ShopSmallMultiplayerSeconds();
        // Time is added to whichever is later, now or the stored end, so a running boost is
        // extended and an expired one starts afresh. At 10:00 an end of 10:20 becomes 10:50, while
        // an end of 09:00 becomes 10:30.
        GameConfig::SetShopSmallMultiplayerSeconds((end > now ? end : now) +
                                                   platform::TimeSpan::FromMinutes(std::trunc(_rewardAmount)));
    }
    // Paid once per opening: a second showing in this run pays nothing.
    _rewardType = 0;
    if (view) view->Hide(true);
}
