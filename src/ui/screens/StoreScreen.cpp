/*
 * Runs the in-game store: it paints prices and button states, charges in-game currency for boosts,
 * the gift and boxes, and grants real-money purchases. OnFirstFrame wires the buttons, settles
 * diamonds still owed and then subscribes to balance and purchase events. A tap on a paid product
 * only starts the purchase; the goods arrive later through OnPurchased. Diamond packs may pass
 * through a preference record of diamonds in flight, which OnPurchased raises, FlyDiamonds lowers
 * on landing and OnFirstFrame clears. UpdateText is the single repaint routine, run when the store
 * is shown, when a balance changes while it is visible, and after box taps and entitlement grants.
 */
#include "ui/screens/StoreScreen.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "core/clock/TimeManager.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/KillSwitch.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"
#include "ui/hud/ViewId.h"
#include "ui/screens/BoxOpenScreen.h"

// The constant is there for its initializer's side effect: registration happens during static
// initialization, with no explicit call elsewhere.
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<StoreScreen>("StoreScreen");

// Lists the members under string names. The strings do not follow the C++ identifiers, so renaming
// a member leaves its name here as it was.
void StoreScreen::Describe(platform::Fields<StoreScreen>& f) {
    f.Field("view", &StoreScreen::view);
    f.Field("boxOpenScreen", &StoreScreen::boxOpenScreen);
    f.Field("closeButton", &StoreScreen::closeButton);
    f.Field("scroll", &StoreScreen::scroll);
    f.Field("goldenEntranceButton", &StoreScreen::goldenEntranceButton);
    f.Field("goldenEntrancePriceText", &StoreScreen::goldenEntrancePriceText);
    f.Field("goldenEntranceNameText", &StoreScreen::goldenEntranceNameText);
    f.Field("money2XBoostNameText", &StoreScreen::money2XBoostNameText);
    f.Field("money5XBoostNameText", &StoreScreen::money5XBoostNameText);
    f.Field("janitorButton", &StoreScreen::janitorButton);
    f.Field("janitorAmountText", &StoreScreen::janitorAmountText);
    f.Field("giftBonusButton", &StoreScreen::giftBonusButton);
    f.Field("giftBonusItemText", &StoreScreen::giftBonusItemText);
    f.Field("giftBonusAmountText", &StoreScreen::giftBonusAmountText);
    f.Field("money2XBoostButton", &StoreScreen::money2XBoostButton);
    f.Field("money2XBoostCostText", &StoreScreen::money2XBoostCostText);
    f.Field("money5XBoostButton", &StoreScreen::money5XBoostButton);
    f.Field("money5XBoostCostText", &StoreScreen::money5XBoostCostText);
    f.Field("boxSmallButton", &StoreScreen::boxSmallButton);
    f.Field("boxSmallPriceText", &StoreScreen::boxSmallPriceText);
    f.Field("boxSmallCountText", &StoreScreen::boxSmallCountText);
    f.Field("boxNormalPopup", &StoreScreen::boxNormalPopup);
    f.Field("boxGoldButton", &StoreScreen::boxGoldButton);
    f.Field("boxLargeButton", &StoreScreen::boxLargeButton);
    f.Field("boxLargePriceText", &StoreScreen::boxLargePriceText);
    f.Field("boxLargeCountText", &StoreScreen::boxLargeCountText);
    f.Field("gemsOneButton", &StoreScreen::gemsOneButton);
    f.Field("gemsOnePriceText", &StoreScreen::gemsOnePriceText);
    f.Field("gemsTwoButton", &StoreScreen::gemsTwoButton);
    f.Field("gemsTwoPriceText", &StoreScreen::gemsTwoPriceText);
    f.Field("gemsThreeButton", &StoreScreen::gemsThreeButton);
    f.Field("gemsThreePriceText", &StoreScreen::gemsThreePriceText);
    f.Field("gemsFourButton", &StoreScreen::gemsFourButton);
    f.Field("gemsFourPriceText", &StoreScreen::gemsFourPriceText);
    f.Field("gemsFiveButton", &StoreScreen::gemsFiveButton);
    f.Field("gemsFivePriceText", &StoreScreen::gemsFivePriceText);
    f.Field("gemsSixButton", &StoreScreen::gemsSixButton);
    f.Field("gemsSixPriceText", &StoreScreen::gemsSixPriceText);
}

namespace {

using platform::Ref;

// Falls back to a default-constructed config when there is no instance, so callers can read
// settings without a null check. The fallback is static, so the returned reference stays valid
// after the call.
const GameConfig& Settings() {
    static const GameConfig blank;
    const GameConfig* config = GameConfig::Instance();
    return config ? *config : blank;
}

// Affordability and payment are separate steps: Pay does no check of its own, so the button states
// set by UpdateText, or an explicit CanBuy, have to come first.
bool CanBuy(const Currency& price) { return CurrencyManager::CanBuy(price.id, price.value); }
void Pay(const Currency& price) { CurrencyManager::RemoveFromBalance(price.id, price.value); }

// A missing button counts as not interactable, so a price label that depends on it is drawn
// greyed.
bool Interactable(const Ref<platform::Button>& button) { return button && button->interactable; }
void SetInteractable(const Ref<platform::Button>& button, bool value) {
    if (button) button->interactable = value;
}
void SetText(const Ref<platform::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}
std::string PriceText(const Currency& price, bool greyed) {
    return CurrencyFormat::GetShortNotationWithEmoji(price.id, price.value, greyed, true);
}

// A price label that shows the store's localized price once the service answers.
void LookUpPrice(const char* id, const Ref<platform::Label>& label) {
    // Without a purchase service the label keeps the text it already has. The callback holds its
    // own copy of the label reference, because the answer may come after this function has
    // returned.
    if (!IAPManager::instance) return;
    IAPManager::instance->GetItem(
        id, [label](const IAPManager::Product& product) { SetText(label, product.metadata.priceText); });
}

// A button left out of the layout is skipped, so OnFirstFrame can wire the whole list without
// testing each one.
void Connect(const Ref<platform::Button>& button, StoreScreen* owner, std::function<void()> action) {
    if (button) button->onClick.Add(std::move(action), owner);
}

// No record reads as 0, meaning nothing is owed.
int DiamondsInFlight() { return platform::Preferences::Store().GetInt(StoreScreen::kDiamondsInFlightKey, 0); }
void SetDiamondsInFlight(int value) {
    // Negative values are stored as 0, so the record cannot turn into a debt that would swallow
    // part of a later pack.
    platform::Preferences::Store().SetInt(StoreScreen::kDiamondsInFlightKey, value < 0 ? 0 : value);
}

std::string GrantedKey(const std::string& transaction) { return StoreScreen::kGrantedKeyPrefix + transaction; }
// A purchase without a transaction id never counts as granted; otherwise purchases lacking an id
// would share one key, and the first would block the rest.
bool WasGranted(const std::string& transaction) {
    return !transaction.empty() && PrefsUtility::HasKey(GrantedKey(transaction));
}

}  // namespace

void StoreScreen::OnFirstFrame() {
    if (boxNormalPopup) boxNormalPopup->Hide(false);
    if (boxGoldButton) boxGoldButton->Hide(false);

    Connect(closeButton, this, [this] { OnCloseClick(); });
    if (view) {
        view->onShowStarted.Add([this] { OnShow(); }, this);
        view->onHidden.Add([this] { OnHide(); }, this);
    }

    // Real-money products share one handler shape: the tap starts the purchase and grants nothing.
    // Adding a product also needs a branch or a pack entry in OnPurchased, which ignores ids it
    // does not know.
    const std::pair<Ref<platform::Button>, const char*> products[] = {
        {goldenEntranceButton, IAPManager::GoldenEntrance}, {gemsOneButton, IAPManager::DiamondPackOne},
        {gemsTwoButton, IAPManager::DiamondPackTwo},        {gemsThreeButton, IAPManager::DiamondPackThree},
        {gemsFourButton, IAPManager::DiamondPackFour},      {gemsFiveButton, IAPManager::DiamondPackFive},
        {gemsSixButton, IAPManager::DiamondPackSix},        {janitorButton, IAPManager::Janitor},
    };
    for (const auto& [button, id] : products) {
        // The handler outlives the loop, so it captures its own string. The copy also gives the
        // lambda an ordinary variable, as C++17 does not allow a structured binding to be
        // captured.
        std::string pID = id;
        Connect(button, this, [pID] { IAPManager::StartPurchase(pID); });
    }

    Connect(boxSmallButton, this, [this] { OpenNormalBox(); });
    Connect(boxLargeButton, this, [this] { OpenGoldBox(); });
    Connect(giftBonusButton, this, [this] { OpenGiftBox(); });
    // The boost handlers are static and work on global settings and balances, so these lambdas
    // capture nothing.
    Connect(money2XBoostButton, this, [] { DoubleBoost(); });
    Connect(money5XBoostButton, this, [] { FiveTimesBoost(); });

    // Used only when no screen was authored. The component is looked up on the parent of each
    // matching view, or on the view's own node when it has no parent; if several match, the last
    // one wins.
    if (!boxOpenScreen) {
        for (platform::View* v : platform::ViewManager::Of(engine()).GetViews(ViewId::CategoryOf(ViewId::GamePlay::Box),
                                                                              ViewId::GamePlay::Box)) {
            platform::Node* owner = v->node().Parent() ? v->node().Parent() : &v->node();
            if (auto* screen = owner->Get<BoxOpenScreen>()) boxOpenScreen = screen;
        }
    }

    // Diamonds whose fly-in an earlier run did not see land.
    // The credit and the clearing of the record are kept together, so a kill between them can
    // neither lose the pack nor pay it twice.
    if (const int owed = DiamondsInFlight(); owed > 0) {
        PrefsUtility::Transaction([owed] {
            CurrencyManager::AddToBalance(CurrencyType::Diamond, owed);
            SetDiamondsInFlight(0);
        });
    }

    // Subscribed after the owed diamonds are settled, so this handler does not repaint for that
    // credit, and a pack granted by OnPurchased is not mixed into the amount settled above.
    CurrencyManager::OnUpdateBalance.Add([this](CurrencyType c, double a) { OnUpdateBalance(c, a); }, this);
    IAPManager::PurchaseSuccess.Add([this](const IAPManager::Product& p) { OnPurchased(p); }, this);
}

// Rounds the earnings of a time span to a multiple of roundToNearest, which must not be 0. With
// 12.3 per second, 60 seconds and a step of 50: 738 / 50 = 14.76, rounded to 15, gives 750. On a
// tie, 125 / 50 = 2.5 goes to 2 and gives 100, while 175 / 50 = 3.5 goes to 4 and gives 200.
double StoreScreen::GiftAmount(double earningsPerSecond, int secondsOfEarnings, int roundToNearest) {
    const double n = static_cast<double>(roundToNearest);
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return std::nearbyint(earningsPerSecond * static_cast<double>(secondsOfEarnings) / n) * n;
}

// With no manager or no current level the earnings count as 0, and so does the gift. The label and
// the payout both use this method, but each computes it anew, so the amount follows the earnings
// at that moment.
double StoreScreen::CurrentGiftAmount() const {
    const GameManager* manager = GameManager::instance;
    const Level* level = manager ? manager->CurrentLevel() : nullptr;
    const double e = level ? level->EarningsPerSeconds() : 0.0;
    const GameConfig& s = Settings();
    return GiftAmount(e, s.shopOfferSecondsOfEarnings, s.shopOfferRoundToNearest);
}

void StoreScreen::UpdateText() {
    const GameConfig& s = Settings();
    const int normal = GameConfig::NormalBox();
    const int gold = GameConfig::GoldBox();

    // Button states are set before any cost text, because the texts below read them back to decide
    // whether a price is greyed. An owned box keeps its button enabled even when the player cannot
    // afford another.
    SetInteractable(boxSmallButton, normal > 0 || CanBuy(s.smallBoxCost));
    SetInteractable(boxLargeButton, gold > 0 || CanBuy(s.goldBoxCost));
    SetInteractable(money2XBoostButton, CanBuy(s.doubleProfitCost));
    SetInteractable(money5XBoostButton, CanBuy(s.fiveTimesProfitCost));
    SetInteractable(giftBonusButton, CanBuy(s.giftBoxCost));

    // An owned entitlement must not start a price lookup, since the answer would overwrite "Owned"
    // with a price.
    if (GameConfig::GoldenEntrance()) {
        SetInteractable(goldenEntranceButton, false);
        SetText(goldenEntrancePriceText, "Owned");
    } else {
        LookUpPrice(IAPManager::GoldenEntrance, goldenEntrancePriceText);
    }

    SetText(giftBonusAmountText,
            CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, CurrentGiftAmount(), false, true));
    SetText(giftBonusItemText, PriceText(s.giftBoxCost, !Interactable(giftBonusButton)));
    SetText(money2XBoostCostText, PriceText(s.doubleProfitCost, !Interactable(money2XBoostButton)));
    SetText(money5XBoostCostText, PriceText(s.fiveTimesProfitCost, !Interactable(money5XBoostButton)));
    SetText(money2XBoostNameText,
            fmt::format("{}x profit for {} minutes", GameHUD::kStoreBoost, s.shopSmallMultipleTime));
    SetText(money5XBoostNameText,
            fmt::format("{}x profit for {} minutes", GameHUD::kStoreBigBoost, s.shopBigMultipleTime));
    SetText(goldenEntranceNameText, fmt::format("Golden entrance: +{}x profit forever", GameHUD::kGoldenEntranceBoost));

    LookUpPrice(IAPManager::DiamondPackOne, gemsOnePriceText);
    LookUpPrice(IAPManager::DiamondPackTwo, gemsTwoPriceText);
    LookUpPrice(IAPManager::DiamondPackThree, gemsThreePriceText);
    LookUpPrice(IAPManager::DiamondPackFour, gemsFourPriceText);
    LookUpPrice(IAPManager::DiamondPackFive, gemsFivePriceText);
    LookUpPrice(IAPManager::DiamondPackSix, gemsSixPriceText);

    if (GameConfig::Janitor()) {
        SetInteractable(janitorButton, false);
        SetText(janitorAmountText, "Owned");
    } else {
        LookUpPrice(IAPManager::Janitor, janitorAmountText);
    }

    // The label tells what the next tap does: with 0 owned it shows the price, since OpenBox would
    // buy; with 1 or more it shows "Open".
    SetText(boxSmallPriceText, normal <= 0 ? PriceText(s.smallBoxCost, !Interactable(boxSmallButton)) : "Open");
    SetText(boxLargePriceText, gold <= 0 ? PriceText(s.goldBoxCost, !Interactable(boxLargeButton)) : "Open");

    SetText(boxLargeCountText, fmt::format("{0} owned", gold));
    SetText(boxSmallCountText, fmt::format("{0} owned", normal));

    // The parent node is toggled rather than the label, so whatever surrounds the count disappears
    // with it when nothing is owned.
    if (boxLargeCountText && boxLargeCountText->node().Parent()) boxLargeCountText->node().Parent()->SetShown(gold > 0);
    if (boxSmallCountText && boxSmallCountText->node().Parent())
        boxSmallCountText->node().Parent()->SetShown(normal > 0);
}

// Runs when the view starts to show, whoever opened it. The repaint is needed here because
// OnUpdateBalance skips a hidden store, so its texts may be out of date.
void StoreScreen::OnShow() {
    AdManager::HideBanner();
    if (GameHUD::Instance) GameHUD::Instance->Hide();
    UpdateText();
    if (view) GameManager::ActiveViews.emplace_back(view.Get());
}

// Runs from the view's hidden event and removes the entry that OnShow added, so the two must use
// the same view pointer.
void StoreScreen::OnHide() {
    if (view) GameManager::RemoveActiveView(view.Get());
}

// Undoes the banner and HUD changes of OnShow. The active view entry is left to OnHide, which
// follows once the view reports that it is hidden.
void StoreScreen::Hide() {
    AdManager::ShowBanner(true);
    if (view) view->Hide(true);
    if (GameHUD::Instance) GameHUD::Instance->Show();
}

void StoreScreen::OnCloseClick() { Hide(); }

// Opens the store even when there is no scroll list; only the positioning is skipped then.
void StoreScreen::ScrollToJanitor() {
    if (view) view->Show(true);
    if (!scroll || !scroll->content) return;
    // A tween still moving the content would carry it away from the position set next.
    platform::Tweens::Stop(scroll->content.Get());
    scroll->content->SetAnchoredPosition({0.0f, kJanitorScrollPosition});
}

void StoreScreen::OpenGiftBox() {
    // The price is taken up front, before the icons fly; the button is enabled only while the gift
    // is affordable.
    Pay(Settings().giftBoxCost);
    const double amount = CurrentGiftAmount();
    HeaderUI* header = GameHUD::Instance ? GameHUD::Instance->headerUI.Get() : nullptr;
    // Without a header there is nothing to fly the cash to, so the gift is credited at once.
    if (!header) {
        CurrencyManager::AddToBalance(CurrencyType::Money, amount);
        return;
    }
    const glm::vec3 from = giftBonusAmountText ? giftBonusAmountText->transform().Position() : glm::vec3(0.0f);
    // The amount is captured by value, so the payout is the one computed at the tap even if
    // earnings change while the cash is flying.
    platform::RoutineService::Start(header->AddCashFromPosition(
        from, 20, [amount] { CurrencyManager::AddToBalance(CurrencyType::Money, amount); }));
}

// Time is added to whatever is left of a running boost, so buying twice stacks. With a 15 minute
// boost at 12:00, an end at 12:10 moves to 12:25, while an end already past at 11:00 becomes
// 12:15.
void StoreScreen::DoubleBoost() {
    platform::Log::Info("2X Boost");
    const platform::DateTime now = TimeManager::CurrentTime();
    const platform::DateTime end = GameConfig::ShopSmallMultiplayerSeconds();
    const platform::DateTime base = end > now ? end : now;
    GameConfig::SetShopSmallMultiplayerSeconds(
        base.Add(platform::TimeSpan::FromMinutes(Settings().shopSmallMultipleTime)));
    Pay(Settings().doubleProfitCost);
    AnalyticsManager::OnStoreMultiplierPurchased(2);
}

// Extends its own end time by the same rule as DoubleBoost, so the two boosts run independently
// and buying one does not shorten the other.
void StoreScreen::FiveTimesBoost() {
    AnalyticsManager::OnStoreMultiplierPurchased(5);
    const platform::DateTime now = TimeManager::CurrentTime();
    const platform::DateTime end = GameConfig::ShopBigMultiplayerSeconds();
    const platform::DateTime base = end > now ? end : now;
    GameConfig::SetShopBigMultiplayerSeconds(base.Add(platform::TimeSpan::FromMinutes(Settings().shopBigMultipleTime)));
    Pay(Settings().fiveTimesProfitCost);
}

void StoreScreen::OpenNormalBox() { OpenBox(false); }
void StoreScreen::OpenGoldBox() { OpenBox(true); }

// One tap does one thing: with none owned it buys a box, otherwise it opens one. The flag picks
// the price, the count and the setter together, so the two kinds cannot be mixed.
void StoreScreen::OpenBox(bool gold) {
    const Currency& price = gold ? Settings().goldBoxCost : Settings().smallBoxCost;
    const int owned = gold ? GameConfig::GoldBox() : GameConfig::NormalBox();
    auto store = gold ? &GameConfig::SetGoldBox : &GameConfig::SetNormalBox;
    if (owned <= 0) {
        // Bought, not opened: the next tap opens it. Paid and owned in one change.
        if (CanBuy(price)) {
            // The lambda may capture by reference because it uses only locals of this call.
            // Keeping both steps in one transaction avoids a payment without a box or a box
            // without a payment.
            PrefsUtility::Transaction([&] {
                Pay(price);
                store(owned + 1);
            });
        }
    } else if (boxOpenScreen) {
        // The count drops when the box screen runs the callback, not at the tap. Without a box
        // screen the owned box is kept.
        boxOpenScreen->OpenBox(gold, [store, owned] { store(owned - 1); });
    }
    // A repaint triggered by Pay can run before the new count is stored, so this one brings the
    // count and the "Open" label up to date.
    UpdateText();
}

// Credits the pack when the icons land, not when they start. The caller must already have added
// the amount to the in-flight record, because the landing pays no more than that record holds.
void StoreScreen::FlyDiamonds(HeaderUI& header, const Ref<platform::Node>& from, int amount) {
    const glm::vec3 start = from ? from->transform().Position() : glm::vec3(0.0f);
    // Only what is still owed is paid: a store made again meanwhile (a new scene) has already
    // paid everything on record.
    platform::RoutineService::Start(header.AddGemFromPosition(start, 999, [amount] {
        const int owed = DiamondsInFlight();
        // With packs of 50 and 250 in the air the record is 300; when the 250 lands it pays 250
        // and leaves 50. If OnFirstFrame of a new store has settled the record meanwhile, owed is
        // 0 and nothing is paid.
        const int pay = std::min(amount, owed);
        if (pay <= 0) return;
        PrefsUtility::Transaction([pay, owed] {
            CurrencyManager::AddToBalance(CurrencyType::Diamond, pay);
            SetDiamondsInFlight(owed - pay);
        });
    }));
}

void StoreScreen::OnPurchased(const IAPManager::Product& product) {
    const std::string& id = product.definition.id;
    platform::Log::Info("Purchased: " + id);
    // A store delivers a transaction again when it did not hear that the game was done with
    // it; the game may well have granted it before the process ended.
    if (WasGranted(product.transactionId)) {
        platform::Log::Info("Already granted: " + platform::Log::Quote(product.transactionId));
        return;
    }
    // Turns a button or label reference into its node, the start point of the flight. A missing
    // widget gives an empty reference, which FlyDiamonds replaces with the origin.
    auto objectOf = [](const auto& ref) -> Ref<platform::Node> {
        return ref ? Ref<platform::Node>(&ref->node()) : Ref<platform::Node>();
    };
    struct Pack {
        const char* id;
        int diamonds;
        Ref<platform::Node> from;
    };
    // Diamond amounts are fixed here, while the displayed prices come from the purchase service.
    // The order of the entries does not matter, since the pack is found by id.
    const Pack packs[] = {{IAPManager::DiamondPackOne, 50, objectOf(gemsOnePriceText)},
                          {IAPManager::DiamondPackTwo, 250, objectOf(gemsTwoPriceText)},
                          {IAPManager::DiamondPackThree, 450, objectOf(gemsThreeButton)},
                          {IAPManager::DiamondPackFour, 1000, objectOf(gemsFourButton)},
                          {IAPManager::DiamondPackFive, 2500, objectOf(gemsFivePriceText)},
                          {IAPManager::DiamondPackSix, 5500, objectOf(gemsSixPriceText)}};
    const bool entrance = id == IAPManager::GoldenEntrance;
    const bool janitor = id == IAPManager::Janitor;
    const Pack* pack = nullptr;
    for (const Pack& p : packs)
        if (id == p.id) pack = &p;
    // An unknown product leaves before the transaction, so it is neither granted nor noted as
    // granted.
    if (!entrance && !janitor && !pack) return;

    // Read once and used twice: it decides whether the pack is recorded as in flight and, further
    // down, whether a flight is started. Two different answers would leave a pack recorded with no
    // flight, or flying with nothing on record.
    HeaderUI* header = GameHUD::Instance ? GameHUD::Instance->headerUI.Get() : nullptr;
    // The goods and the note that this transaction was granted are one change.
    PrefsUtility::Transaction([&] {
        if (entrance) {
            GameConfig::SetGoldenEntrance(true);
        } else if (janitor) {
            GameConfig::SetJanitor(true);
        } else if (header) {
            // Finished with the store before the icons land: until they do, the pack is owed
            // on record, so ending the game in between does not lose it.
            SetDiamondsInFlight(DiamondsInFlight() + pack->diamonds);
        } else {
            // With no header no flight will follow, so the pack goes straight to the balance and
            // the in-flight record stays untouched.
            CurrencyManager::AddToBalance(CurrencyType::Diamond, pack->diamonds);
        }
        // Written inside the same transaction as the goods; noted separately, an interruption
        // could lose the goods or allow them to be granted twice.
        if (!product.transactionId.empty()) PrefsUtility::SetInt(GrantedKey(product.transactionId), 1);
    });
    platform::KillSwitch::At("purchase-granted");

    if (entrance) {
        AnalyticsManager::OnStoreGoldenEntrancePurchase();
        // An entitlement changes no balance, so no balance event would repaint the store to
        // "Owned".
        UpdateText();
    } else if (janitor) {
        AnalyticsManager::OnStoreJanitorPurchase();
        UpdateText();
        GameManager* manager = GameManager::instance;
        // Applies the purchase to the level being played. The saved flag is already set by now, so
        // code that reads it from here sees the janitor as owned.
        if (Level* level = manager ? manager->CurrentLevel() : nullptr) level->SetJanitorState();
    } else if (header) {
        FlyDiamonds(*header, pack->from, pack->diamonds);
    }
}

// Every payment of the game changes a balance; a closed store is repainted when it is shown.
void StoreScreen::OnUpdateBalance(CurrencyType /*currencyId*/, double /*amount*/) {
    // UpdateText also starts several price lookups, which would be wasted on a store nobody sees.
    if (view && !view->node().IsShown()) return;
    UpdateText();
}
