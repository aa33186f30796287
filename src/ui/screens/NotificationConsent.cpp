/*
 * Runs a popup that asks for the notification permission and credits diamonds for it once. Yes
 * requests the permission and starts a five-second tween whose updates poll for the grant; No, or
 * a grant seen by the poll, hides the view. The payout is decided in the view's hide event, so it
 * follows the same two conditions however the popup came to close.
 */
#include "ui/screens/NotificationConsent.h"

#include <fmt/format.h>

#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "services/notifications/NotificationManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"

static const bool kRegistered =
    platform::ContentRegistry::RegisterComponent<NotificationConsent>("NotificationConsent");

void NotificationConsent::Describe(platform::Fields<NotificationConsent>& f) {
    f.Field("view", &NotificationConsent::view);
    f.Field("yesButton", &NotificationConsent::yesButton);
    f.Field("noButton", &NotificationConsent::noButton);
    f.Field("rewardAmount", &NotificationConsent::rewardAmount);
    f.Field("pitchText", &NotificationConsent::pitchText);
}

bool NotificationConsent::IsRewarded() { return PrefsUtility::GetBool(kIsRewardedKey, false); }
void NotificationConsent::SetIsRewarded(bool value) { PrefsUtility::SetBool(kIsRewardedKey, value); }

void NotificationConsent::OnFirstFrame() {
    if (view) {
        view->onShowStarted.Add([this] { Show(); }, this);
        view->onHideStarted.Add([this] { Hide(); }, this);
    }
    if (yesButton) yesButton->onClick.Add([this] { OnYesButtonClicked(); }, this);
    if (noButton) noButton->onClick.Add([this] { OnNoButtonClicked(); }, this);
}

void NotificationConsent::StopCheck() {
    if (_checkingTween.IsActive()) _checkingTween.Stop();
}

void NotificationConsent::Show() {
    if (pitchText) pitchText->SetText(fmt::format("Allow notifications and get {} diamonds!", rewardAmount));
    if (view) GameManager::ActiveViews.emplace_back(view.Get());
    StopCheck();
}

void NotificationConsent::OnYesButtonClicked() {
    // With the permission already granted there is nothing to ask: the view just hides, and the
    // hide event pays if the flag is still unset.
    if (NotificationManager::IsAuthorised()) return OnNoButtonClicked();
    StopCheck();
    // The number itself is never used; the tween serves as a timer that calls OnUpdate. The shared
    // pointer keeps the float alive for both lambdas after this method has returned.
    auto value = std::make_shared<float>(0.0f);
    const platform::Ref<NotificationConsent> self = this;
    _checkingTween =
        platform::Tweens::To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 5.0f)
            .OnUpdate([self] {
                if (self && NotificationManager::IsAuthorised()) self->OnNoButtonClicked();
            });
    NotificationManager::RequestPermission();
}

void NotificationConsent::OnNoButtonClicked() {
    StopCheck();
    // A view in the middle of showing or hiding is left alone, so a repeated call does not start a
    // second hide.
    if (view && view->IsVisible() && !view->IsShowing() && !view->IsHiding()) view->Hide(true);
}

void NotificationConsent::Hide() {
    GameManager::RemoveActiveView(view.Get());
    // The reward is one-time: a popup opened again after it has paid closes without paying twice.
    if (!NotificationManager::IsAuthorised() || IsRewarded()) return;
    // The flag is stored before the credit is started, because the credit may come later with the
    // icons and another hide in between must not pay again.
    SetIsRewarded(true);
    const int amount = rewardAmount;
    auto credit = [amount] { CurrencyManager::AddToBalance(CurrencyType::Diamond, amount); };
    HeaderUI* header = GameHUD::Instance ? GameHUD::Instance->headerUI.Get() : nullptr;
    // The icons need a header to fly to and a button to start from; without either the amount is
    // credited at once, so the reward does not depend on the HUD.
    if (header && yesButton)
        platform::RoutineService::Start(
            header->AddGemFromPosition(yesButton->node().transform().Position(), amount, credit));
    else credit();
}
