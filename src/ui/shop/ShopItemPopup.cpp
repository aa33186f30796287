/*
 * Presents one item's picture, rarity and bonuses, and lets the player put it on or take it off.
 * ShowPopup stores the item and fills every widget from it. The wear and remove handlers change
 * that stored item through the shop data, then run ShowPopup again so the buttons match the new
 * state. Widgets absent from the content are skipped one by one.
 */
#include "ui/shop/ShopItemPopup.h"

#include <cmath>
#include <fmt/format.h>

#include "core/config/PlayerShopModel.h"
#include "core/config/ShopData.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/shop/ShopItemCard.h"
#include "ui/shop/ShopScreen.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<ShopItemPopup>("ShopItemPopup");

void ShopItemPopup::Describe(platform::Fields<ShopItemPopup>& f) {
    f.Field("view", &ShopItemPopup::view);
    f.Field("rarityColors", &ShopItemPopup::rarityColors);
    f.Field("closeCoverButton", &ShopItemPopup::closeCoverButton);
    f.Field("closeButton", &ShopItemPopup::closeButton);
    f.Field("wearButton", &ShopItemPopup::wearButton);
    f.Field("removeButton", &ShopItemPopup::removeButton);
    f.Field("itemName", &ShopItemPopup::itemName);
    f.Field("rarityRoot", &ShopItemPopup::rarityRoot);
    f.Field("itemIcon", &ShopItemPopup::itemIcon);
    f.Field("itemProfitsDescription", &ShopItemPopup::itemProfitsDescription);
    f.Field("itemWalkSped", &ShopItemPopup::itemWalkSped);
    f.Field("itemTreatmentTime", &ShopItemPopup::itemTreatmentTime);
}

namespace {

ShopData* Catalogue() { return GameManager::instance ? GameManager::instance->shopData : nullptr; }

// The member pointer lets one helper bind different handlers; an unset button is simply left
// unbound.
void Connect(const platform::Ref<platform::Button>& button, ShopItemPopup* owner, void (ShopItemPopup::*handler)()) {
    if (button) button->onClick.Add([owner, handler] { (owner->*handler)(); }, owner);
}

void SetShown(const platform::Ref<platform::Button>& button, bool active) {
    if (button) button->node().SetShown(active);
}

// A line is its label's parent; a hidden line keeps whatever its label said before.
void StatLine(const platform::Ref<platform::Label>& label, float bonus, const char* pattern) {
    if (!label) return;
    platform::Node* line = label->node().Parent();
    // The raw bonus decides, not the rounded percentage: 0 or a negative value hides the line,
    // 0.25 shows it with 25.
    const bool shown = bonus > 0.0f;
    if (line) line->SetShown(shown);
    // The pattern arrives as an argument, so fmt cannot check it at compile time and needs the
    // runtime wrapper. Each pattern must therefore hold a placeholder that suits one int.
    if (shown) label->SetText(fmt::format(fmt::runtime(pattern), ShopItemPopup::Percent(bonus)));
}

}  // namespace

int ShopItemPopup::Percent(float bonus) { return static_cast<int>(std::floor(bonus * 100.0f)); }

void ShopItemPopup::OnCreate() {
    Connect(closeButton, this, &ShopItemPopup::OnCloseClick);
    Connect(closeCoverButton, this, &ShopItemPopup::OnCloseClick);
    Connect(wearButton, this, &ShopItemPopup::OnWearClick);
    Connect(removeButton, this, &ShopItemPopup::OnRemoveClick);
}

void ShopItemPopup::OnFirstFrame() {
    if (view) view->Hide(true);
}

void ShopItemPopup::ShowPopup(class PlayerShopModel& item) {
    // Set before anything else, as the wear and remove handlers act on this pointer. Closing the
    // popup does not clear it.
    _playerShopModel = &item;
    if (itemIcon) itemIcon->sprite = item.itemSprite;
    if (itemName) itemName->SetText(item.itemName);
    const int rarity = static_cast<int>(item.itemRarity);
    ShopItemCard::ShowOnlyChild(rarityRoot.Get(), rarity);
    // One of the two buttons is shown and the other hidden, from the state at the moment of this
    // call. A later change of clothes needs another ShowPopup to swap them.
    SetShown(removeButton, item.IsEquipped());
    SetShown(wearButton, !item.IsEquipped());
    // A rarity past the end of the palette leaves the images with their former colours: with three
    // colours, rarity 3 is skipped.
    if (const ShopData* data = Catalogue(); data && rarity < static_cast<int>(data->rarityColors.size()))
        for (const auto& image : rarityColors)
            if (image) image->colour = data->rarityColors[rarity];
    if (view) view->Show(true);
    StatLine(itemProfitsDescription, item.taskRewardMultiple, "+{0}% Profits");
    StatLine(itemWalkSped, item.speedMultiple, "+{0}% Walk Speed");
    // This bonus is a reduction, hence the minus in the pattern: 0.25 reads "-25% Treatment Time".
    StatLine(itemTreatmentTime, item.taskTimeMultiple, "-{0}% Treatment Time");
}

void ShopItemPopup::OnWearClick() {
    ShopData* data = Catalogue();
    if (!_playerShopModel || !data) return;
    class PlayerShopModel& item = *_playerShopModel;
    // Must come before the tab refresh, which reads IsEquipped for the card marks and for the
    // preview's outfit.
    data->WearItem(item);
    // The item type doubles as the tab index, so the list is refilled with items of the same type
    // as this one.
    if (ShopScreen::Instance) ShopScreen::Instance->OnTabChange(static_cast<int>(item.itemType));
    ShowPopup(item);
}

void ShopItemPopup::OnRemoveClick() {
    ShopData* data = Catalogue();
    if (!_playerShopModel || !data) return;
    class PlayerShopModel& item = *_playerShopModel;
    data->RemoveItem(item);
    ShowPopup(item);
}

void ShopItemPopup::OnCloseClick() {
    if (view) view->Hide(true);
}

void ShopItemPopup::Hide() {
    if (view) view->Hide(true);
}
