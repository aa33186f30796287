/*
 * Lists the current level's upgrades that are still to be bought. The view's events drive it:
 * showing registers the view as active, resets the scroll and refills the cards, and hiding
 * removes the registration. Buying is left to the cards, so one bought while the screen is open
 * stays visible until UpdateItems runs again.
 */
#include "ui/screens/UpgradeScreen.h"

#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "ui/screens/UpgradeItem.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<UpgradeScreen>("UpgradeScreen");

void UpgradeScreen::Describe(platform::Fields<UpgradeScreen>& f) {
    f.Field("upgradeItems", &UpgradeScreen::upgradeItems);
    f.Field("allUnlockedObject", &UpgradeScreen::allUnlockedObject);
    f.Field("scrollRect", &UpgradeScreen::scrollRect);
    f.Field("view", &UpgradeScreen::view);
    f.Field("closeButton", &UpgradeScreen::closeButton);
}

void UpgradeScreen::OnFirstFrame() {
    if (view) {
        // Hidden before the listeners are added, so this first hide does not reach Hide().
        view->Hide(false);
        view->onShowStarted.Add([this] { Show(); }, this);
        view->onHidden.Add([this] { Hide(); }, this);
    }
    for (auto& button : closeButton)
        if (button) button->onClick.Add([this] { OnCloseClick(); }, this);
}

void UpgradeScreen::Show() {
    if (view) GameManager::ActiveViews.emplace_back(view);
    if (scrollRect && scrollRect->content) scrollRect->content->SetAnchoredPosition({0.0f, 0.0f});
    UpdateItems();
}

void UpgradeScreen::Hide() { GameManager::RemoveActiveView(view.Get()); }

// Only asks the view to close; the cleanup in Hide() follows from the view's hidden event.
void UpgradeScreen::OnCloseClick() {
    if (view) view->Hide(true);
}

void UpgradeScreen::UpdateItems() {
    // Cards are emptied first, so those of bought upgrades, or left over from another level, stay
    // hidden.
    for (auto& item : upgradeItems)
        if (item) item->SetData(nullptr);
    Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
    PrestigeUpgrades* upgrades = level && level->levelConfig ? level->levelConfig->upgrades : nullptr;
    // Stays true when there is no level or no upgrade list, so allUnlockedObject is shown then
    // too.
    bool allBought = true;
    if (upgrades) {
        for (std::size_t i = 0; i < upgrades->upgrades.size(); ++i) {
            UpgradeModel& upgrade = upgrades->upgrades[i];
            if (upgrade.IsUnlocked()) continue;
            allBought = false;
            // Cards match upgrades by index: with three upgrades and the second bought, cards 0
            // and 2 show and 1 stays hidden. An upgrade beyond the last card is not shown but
            // still counts as unbought.
            if (i < upgradeItems.size() && upgradeItems[i]) upgradeItems[i]->SetData(&upgrade);
        }
    }
    if (allUnlockedObject) allUnlockedObject->SetShown(allBought);
}
