/*
 * Paints one location card from its own config and the active level's, and buys the location on a
 * tap. SetData() first gives the card its locked look, then settles the case: reached, too far
 * ahead, too expensive, buyable, or held back by the active level's upgrades. Only the buyable
 * case ties the button to Unlock(), which swaps the balance for the new location's starting money,
 * loads the level and hides the screen.
 */
#include "ui/screens/LevelCard.h"

#include "core/config/LevelConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewManager.h"
#include "ui/hud/ViewId.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<LevelCard>("LevelCard");

void LevelCard::Describe(platform::Fields<LevelCard>& f) {
    f.Field("icon", &LevelCard::icon);
    f.Field("title", &LevelCard::title);
    f.Field("description", &LevelCard::description);
    f.Field("unlockCost", &LevelCard::unlockCost);
    f.Field("unlockButton", &LevelCard::unlockButton);
    f.Field("warningRoot", &LevelCard::warningRoot);
    f.Field("clearedRoot", &LevelCard::clearedRoot);
}

void LevelCard::PaintPrice(bool isDisabled) {
    if (unlockCost && _level)
        unlockCost->SetText(CurrencyFormat::GetShortNotationWithEmoji(_level->unlockCost.id, _level->unlockCost.value,
                                                                      isDisabled, true));
}

void LevelCard::SetData(LevelConfig* level, LevelConfig* activeLevel) {
    node().SetShown(true);
    if (clearedRoot) clearedRoot->SetShown(false);
    if (!level || !activeLevel) return;

    // Odd cards show their layout reversed; their children are flipped back so they read normally.
    const bool odd = level->levelIndex % 2 != 0;
    // At index 3 the card and its children each get an x scale of -1, which multiply to 1 for the
    // children. An even index writes 1 and so undoes a flip left by earlier data.
    const glm::vec3 scale{odd ? -1.0f : 1.0f, 1.0f, 1.0f};
    node().transform().SetLocalScale(scale);
    for (int i = 0; i < node().ChildCount(); ++i) node().Child(i)->transform().SetLocalScale(scale);

    _level = level;
    if (icon) icon->sprite = level->icon;
    if (title) title->SetText(level->title);
    if (description) description->SetText(level->description);
    const auto alignment = odd ? platform::TextAlignment::TopRight : platform::TextAlignment::TopLeft;
    if (title) title->alignment = alignment;
    if (description) description->alignment = alignment;

    if (warningRoot) warningRoot->SetShown(false);
    if (unlockButton) {
        unlockButton->interactable = false;
        unlockButton->node().SetShown(true);
    }
    // Must follow the assignment of _level, from which PaintPrice() reads the cost.
    PaintPrice(true);

    // With active index 2, cards 0 to 2 are cleared, card 3 goes on to the cost check, and card 4
    // onwards stops at the next test in its locked look.
    if (activeLevel->levelIndex >= level->levelIndex) {
        if (unlockButton) unlockButton->node().SetShown(false);
        if (clearedRoot) clearedRoot->SetShown(true);
        return;
    }
    if (level->levelIndex != activeLevel->levelIndex + 1) return;

    const bool canBuy = CurrencyManager::CanBuy(level->unlockCost.id, level->unlockCost.value);
    if (unlockButton) unlockButton->interactable = canBuy;
    if (!canBuy) {
        if (warningRoot) warningRoot->SetShown(false);
        return;
    }
    if (activeLevel->MaxUpgrades()) {
        if (unlockButton) {
            // A card can be filled again, and without this removal one tap would call Unlock()
            // once per fill.
            unlockButton->onClick.Remove(_clickListener);
            _clickListener = unlockButton->onClick.Add([this] { Unlock(); }, this);
        }
        PaintPrice(false);
        return;
    }
    // The player can pay, but the active level is not yet at its maximum upgrades, so the warning
    // takes the place of a working button.
    if (unlockButton) unlockButton->interactable = false;
    if (warningRoot) warningRoot->SetShown(true);
}

void LevelCard::Unlock() {
    // A second tap while the screen fades out must not reset the new location's money again.
    if (!_level || _level->IsUnlocked()) return;
    if (!CurrencyManager::CanBuy(_level->unlockCost.id, _level->unlockCost.value)) return;
    // Set first, so that the check at the top stops any later tap.
    _level->SetIsUnlocked(true);
    // The reset has to precede the credit, or it would wipe out the starting money.
    CurrencyManager::ResetBalance();
    CurrencyManager::AddToBalance(CurrencyType::Money, _level->initialMoney);
    platform::Log::Info("reset and add money");
    if (GameManager::instance) GameManager::instance->LoadLevel();
    platform::ViewManager::Current().Hide(ViewId::CategoryOf(ViewId::GamePlay::LocationChange),
                                          ViewId::GamePlay::LocationChange, true);
}
