/*
 * Makes an offer of diamonds or money whenever the popup starts to show, and pays it after a
 * watched advert. OnScreenShow() leaves the offer in _rewardAmount, CollectDouble() asks for the
 * advert, and its answer reaches OnAdvertAnswered(), which sets off the credit and hides the
 * popup. The credit may run after the popup has closed, so it carries its own copy of the amount.
 */
#include "ui/screens/InvestorScreen.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/config/LevelConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "platform/random/Random.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "services/ads/AdManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<InvestorScreen>("InvestorScreen");

void InvestorScreen::Describe(platform::Fields<InvestorScreen>& f) {
    f.Field("view", &InvestorScreen::view);
    f.Field("closeButtons", &InvestorScreen::closeButtons);
    f.Field("collectDoubleButton", &InvestorScreen::collectDoubleButton);
    f.Field("collectAmountText", &InvestorScreen::collectAmountText);
}

void InvestorScreen::OnCreate() {
    // The listeners are attached later, in OnFirstFrame(), so this first hide does not run
    // OnScreenHide().
    if (view) view->Hide(false);
}

void InvestorScreen::OnFirstFrame() {
    for (auto& button : closeButtons)
        if (button) button->onClick.Add([this] { Hide(); }, this);
    if (collectDoubleButton) collectDoubleButton->onClick.Add([this] { CollectDouble(); }, this);
    if (view) {
        view->onShowStarted.Add([this] { OnScreenShow(); }, this);
        view->onHideStarted.Add([this] { OnScreenHide(); }, this);
    }
}

// A fresh offer on every showing.
void InvestorScreen::OnScreenShow() {
    Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
    const LevelConfig* config = level ? level->levelConfig : nullptr;
    // Without a level or its config the previous offer stays, which at first is 0 money.
    if (config) {
        platform::Random& random = platform::Random::Current();
        const float r = random.Value();
        // A probability of 0.25 gives diamonds for a draw of 0.1 and money for a draw of 0.25 or
        // above.
        if (config->investorDiamondProbability > r) {
            _rewardAmount.id = CurrencyType::Diamond;
            const glm::vec2 range = config->investorOfferDiamondRange;
            // The fraction is cut off, so a draw of 7.9 offers 7 diamonds.
            _rewardAmount.value = std::trunc(random.Range(range.x, range.y));
        } else {
            _rewardAmount.id = CurrencyType::Money;
            const double earnings = config->investorOfferSecondsOfEarnings * level->EarningsPerSeconds();
            // With a step of 50, earnings of 1234 are 24.68 steps and offer 1250, while 1225 is
            // exactly 24.5 steps and offers 1200. Earnings of 20 round down to an offer of 0.
            const double step = config->investorOfferRoundToNearest;
            // Halves go to the even neighbour (the default rounding mode). A step of 0 would
            // offer NaN money, so such an offer stays unrounded.
            _rewardAmount.value = step > 0.0 ? std::nearbyint(earnings / step) * step : earnings;
        }
    }
    if (collectAmountText)
        collectAmountText->SetText(
            CurrencyFormat::GetShortNotationWithEmoji(_rewardAmount.id, _rewardAmount.value, false, true));
    if (view) GameManager::ActiveViews.emplace_back(view.Get());
}

void InvestorScreen::OnScreenHide() {
    if (GameManager::instance)
        if (Level* level = GameManager::instance->CurrentLevel()) level->HideInvestor();
    GameManager::RemoveActiveView(view.Get());
}

void InvestorScreen::CollectDouble() {
    // With no advert to show, the popup closes and nothing is paid.
    if (!AdManager::instance) return Hide();
    // The advert can outlast the popup, so the callback checks this reference instead of relying
    // on a bare this.
    const platform::Ref<InvestorScreen> self = this;
    AdManager::instance->ShowRewardedAd(Placement::InvestorReward, [self](bool watched) {
        if (self) self->OnAdvertAnswered(watched);
    });
}

void InvestorScreen::OnAdvertAnswered(bool watched) {
    if (watched) {
        const CurrencyType id = _rewardAmount.id;
        const platform::Ref<InvestorScreen> self = this;
        const double offered = _rewardAmount.value;
        // The credit takes the offer as it stands when the last icon lands; should the screen be
        // gone by then, the offer as it was when the advert ended is still paid.
        auto credit = [self, id, offered] {
            // Taking the value out leaves 0 behind, so running the credit again while the screen
            // lives adds nothing.
            const double value = self ? std::exchange(self->_rewardAmount.value, 0.0) : offered;
            // Nothing to add for an offer of nothing (the wallet reports that as a mistake).
            if (value > 0.0) CurrencyManager::AddToBalance(id, value);
        };
        HeaderUI* header = GameHUD::Instance ? GameHUD::Instance->headerUI.Get() : nullptr;
        if (header && collectAmountText) {
            const glm::vec3 from = collectAmountText->node().transform().Position();
            // Limited before the cast because a double beyond the int range cannot be converted.
            // An offer of 5 billion passes 2147483647 to the header, while the credit still pays
            // the full amount.
            const int icons = static_cast<int>(std::min<double>(std::trunc(offered), INT_MAX));
            platform::RoutineService::Start(id == CurrencyType::Diamond
                                                ? header->AddGemFromPosition(from, icons, credit)
                                                : header->AddCashFromPosition(from, icons, credit));
        } else {
            credit();
        }
    }
    // Reached whether or not the advert was watched.
    Hide();
}

void InvestorScreen::Hide() {
    if (view) view->Hide(true);
}
