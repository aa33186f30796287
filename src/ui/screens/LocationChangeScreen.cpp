/*
 * Fills the cards from the level configs whenever its view starts to show, and keeps the HUD, the
 * banner and the shared list of active views in step with that view. The start of a show hides HUD
 * and banner and lists the view; the start of a hide reverses all three. The back button only asks
 * the view to hide, so this clean-up hangs on the view's event and not on the button.
 */
#include "ui/screens/LocationChangeScreen.h"

#include "core/config/LevelConfig.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/Level.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "services/ads/AdManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/screens/LevelCard.h"

static const bool kRegistered =
    platform::ContentRegistry::RegisterComponent<LocationChangeScreen>("LocationChangeScreen");

void LocationChangeScreen::Describe(platform::Fields<LocationChangeScreen>& f) {
    f.Field("view", &LocationChangeScreen::view);
    f.Field("backButton", &LocationChangeScreen::backButton);
    f.Field("levelCards", &LocationChangeScreen::levelCards);
}

// References are resolved after creation, so the back button is connected on the first frame.
void LocationChangeScreen::OnFirstFrame() {
    if (backButton) backButton->onClick.Add([this] { OnBackButtonClicked(); }, this);
    if (view) {
        view->onShowStarted.Add([this] { OnShow(); }, this);
        view->onHideStarted.Add([this] { OnHide(); }, this);
    }
}

// Cards and configs are paired by index, and the shorter list sets the limit: three configs on
// five cards leave the last two hidden by the loop above.
void LocationChangeScreen::SetData(LevelConfig* activeLevel) {
    for (auto& card : levelCards)
        if (card) card->node().SetShown(false);
    if (!GameManager::instance) return;
    const auto& levels = GameManager::instance->levelConfigs;
    for (std::size_t i = 0; i < levels.size() && i < levelCards.size(); ++i)
        if (levelCards[i]) levelCards[i]->SetData(levels[i], activeLevel);
}

void LocationChangeScreen::OnShow() {
    AdManager::HideBanner();
    Level* level = GameManager::instance ? GameManager::instance->CurrentLevel() : nullptr;
    // Without a current level the cards are still filled, with null as the active one.
    SetData(level ? level->levelConfig : nullptr);
    if (GameHUD::Instance) GameHUD::Instance->Hide();
    if (view) GameManager::ActiveViews.emplace_back(view);
}

void LocationChangeScreen::OnHide() {
    if (GameHUD::Instance) GameHUD::Instance->Show();
    AdManager::ShowBanner(true);
    GameManager::RemoveActiveView(view.Get());
}

void LocationChangeScreen::OnBackButtonClicked() {
    if (view) view->Hide(true);
}
