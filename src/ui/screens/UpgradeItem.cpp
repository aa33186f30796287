/*
 * Shows one upgrade as a card and sells it for in-game currency. SetData binds an upgrade and
 * paints the card from it, and each balance event while the card is enabled runs SetData again
 * with the same upgrade. A tap checks ownership and price anew, unlocks the upgrade, recalculates
 * the level's states and then takes the payment. The model is held by plain pointer and not owned,
 * so it must outlive its binding to the card.
 */
#include "ui/screens/UpgradeItem.h"

#include "core/audio/AudioManager.h"
#include "core/config/GameConfig.h"
#include "core/config/LevelConfig.h"
#include "core/config/UpgradeModel.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "services/analytics/AnalyticsManager.h"
#include "platform/core/Node.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<UpgradeItem>("UpgradeItem");

void UpgradeItem::Describe(platform::Fields<UpgradeItem>& f) {
    f.Field("itemIcon", &UpgradeItem::itemIcon);
    f.Field("titleText", &UpgradeItem::titleText);
    f.Field("descriptionText", &UpgradeItem::descriptionText);
    f.Field("purchaseButton", &UpgradeItem::purchaseButton);
    f.Field("itemCostText", &UpgradeItem::itemCostText);
}

void UpgradeItem::OnEnable() {
    _balanceListener = CurrencyManager::OnUpdateBalance.Add(
        [this](CurrencyType currencyId, double balance) { OnBalanceChanged(currencyId, balance); }, this);
}

void UpgradeItem::OnDisable() {
    // Ends the subscription made in OnEnable, so a disabled card is not repainted; the id is then
    // reset to 0, its initial value.
    CurrencyManager::OnUpdateBalance.Remove(_balanceListener);
    _balanceListener = 0;
}

void UpgradeItem::SetData(UpgradeModel* upgrade) {
    // Stored before the null check, so an emptied card forgets its old upgrade: later balance
    // events keep it hidden and a tap does nothing.
    _upgradeData = upgrade;
    if (!upgrade) {
        node().SetShown(false);
        return;
    }
    node().SetShown(true);
    if (purchaseButton) {
        // SetData runs again on balance changes, so the previous handler has to go first;
        // otherwise handlers would pile up and one tap would call OnClickToPurchase several times.
        purchaseButton->onClick.Remove(_clickListener);
        _clickListener = 0;
    }
    if (itemIcon) itemIcon->sprite = upgrade->upgradeIcon;
    if (titleText) titleText->SetText(upgrade->upgradeName);
    if (descriptionText) descriptionText->SetText(upgrade->upgradeDescription);

    // An owned upgrade gets no new click handler, and its button stays disabled.
    if (upgrade->IsUnlocked()) {
        if (itemCostText) itemCostText->SetText("Unlocked");
        if (purchaseButton) purchaseButton->interactable = false;
        return;
    }
    const Currency& price = upgrade->unlockCost;
    const bool canBuy = CurrencyManager::CanBuy(price.id, price.value);
    if (purchaseButton) {
        purchaseButton->interactable = canBuy;
        _clickListener = purchaseButton->onClick.Add([this] { OnClickToPurchase(); }, this);
    }
    if (itemCostText) itemCostText->SetText(CurrencyFormat::GetShortNotationWithEmoji(price.id, price.value, !canBuy));
}

void UpgradeItem::OnBalanceChanged(CurrencyType /*currencyId*/, double /*balance*/) { SetData(_upgradeData); }

void UpgradeItem::OnClickToPurchase() {
    UpgradeModel* upgrade = _upgradeData;
    if (!upgrade) return;
    // A second tap on a card already bought must not charge again.
    if (upgrade->IsUnlocked()) return;
    // Copied rather than referenced, so the amount checked is the amount charged, whatever the
    // calls in between do to the model.
    const Currency price = upgrade->unlockCost;
    if (!CurrencyManager::CanBuy(price.id, price.value)) return;
    // Unlocking comes before the payment because the balance event repaints this card through
    // SetData, which must already find the upgrade unlocked to show "Unlocked".
    upgrade->SetIsUnlocked(true);
    Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
    if (level && level->levelConfig) AnalyticsManager::OnUpgrade(level->levelConfig->levelIndex, upgrade->key);
    if (level && level->levelConfig) level->levelConfig->CalculateLevelStates();
    CurrencyManager::RemoveFromBalance(price.id, price.value);

    GameConfig* config = GameConfig::Instance();
    // The purchase is complete by now; a missing config only skips the sound and the haptics.
    if (!config) return;
    if (GameConfig::Sound() && config->buttonUpgradeClick) AudioManager::PlayClip(config->buttonUpgradeClick);
    if (GameConfig::Vibration()) platform::Haptics::Play(config->upgradeHaptic);
}
