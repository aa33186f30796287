/*
 * Ties one badge to a room's model and switches it on or off by what the wallet can pay. Init
 * hands over the anchor, subscribes to wallet changes and queues a first check one frame later;
 * from then on each wallet event runs the same check. OnDisable ends the subscription, after which
 * the badge keeps its last state.
 */
#include "ui/hud/GeneratorUpgradeUI.h"

#include "core/config/GeneratorModel.h"
#include "core/currency/CurrencyManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Image.h"
#include "ui/hud/WorldToScreenUIPosition.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<GeneratorUpgradeUI>("GeneratorUpgradeUI");

void GeneratorUpgradeUI::Describe(platform::Fields<GeneratorUpgradeUI>& f) {
    f.Field("generatorModel", &GeneratorUpgradeUI::generatorModel);
    f.Field("upgradeUi", &GeneratorUpgradeUI::upgradeUi);
    f.Field("targetUi", &GeneratorUpgradeUI::targetUi);
    f.Field("generatorIcon", &GeneratorUpgradeUI::generatorIcon);
}

void GeneratorUpgradeUI::Init(GeneratorModel* model, platform::Transform* anchor) {
    if (targetUi) targetUi->target = anchor;
    generatorModel = model;
    _balanceListener = CurrencyManager::OnUpdateBalance.Add(
        [this](CurrencyType currencyId, double balance) { UpdateBalance(currencyId, balance); }, this);
    if (generatorIcon && model) generatorIcon->sprite = model->generatorIcon;
    // A new badge is lit correctly before the first wallet change comes.
    platform::Ref<GeneratorUpgradeUI> self = this;
    // The Ref is tested once the frame has passed, because the badge may be destroyed in between.
    // UpdateBalance ignores both arguments, so the 0.0 is not taken for a balance.
    platform::RoutineService::RunAfterFrames(1, [self] {
        if (self) self->UpdateBalance(CurrencyType::Money, 0.0);
    });
}

// The same rule decides the room popup's buy button.
void GeneratorUpgradeUI::UpdateBalance(CurrencyType /*currencyId*/, double /*balance*/) {
    if (!generatorModel || !upgradeUi) return;
    bool show;
    if (!generatorModel->IsUnlocked()) {
        show =
            CurrencyManager::CanBuy(generatorModel->generatorUnlockCost.id, generatorModel->generatorUnlockCost.value);
    } else if (generatorModel->CurrentLevel() == generatorModel->totalLevels) {
        // Decided before any price is looked at, so a room at its top level, say 50 of 50, stays
        // unlit however much money there is.
        show = false;
    } else {
        show = CurrencyManager::CanBuy(generatorModel->upgradeCurrency, generatorModel->currentUpgradeCost);
    }
    upgradeUi->SetShown(show);
}

// Not reconnected when enabled again: a badge lives from its room's set-up to the next load.
void GeneratorUpgradeUI::OnDisable() {
    CurrencyManager::OnUpdateBalance.Remove(_balanceListener);
    _balanceListener = 0;
}
