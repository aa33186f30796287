/*
 * Fills a reusable card from an item pointer, or hides the card when the pointer is null. SetData
 * keeps that pointer, and a tap passes the same item to the popup of the live shop screen. The
 * rarity helpers are static, so other widgets use them without a card.
 */
#include "ui/shop/ShopItemCard.h"

#include "core/config/PlayerShopModel.h"
#include "platform/content/ContentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/shop/ShopItemPopup.h"
#include "ui/shop/ShopScreen.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<ShopItemCard>("ShopItemCard");

void ShopItemCard::Describe(platform::Fields<ShopItemCard>& f) {
    f.Field("equippedRoot", &ShopItemCard::equippedRoot);
    f.Field("btn", &ShopItemCard::btn);
    f.Field("icon", &ShopItemCard::icon);
    f.Field("title", &ShopItemCard::title);
    f.Field("typeRoot", &ShopItemCard::typeRoot);
}

const char* ShopItemCard::RarityName(int rarity) {
    static const char* const kNames[] = {"Common", "Rare", "Epic", "Legendary"};
    // Rarity 3 gives "Legendary"; -1 or 4 gives an empty string instead of reading outside the
    // table.
    return rarity >= 0 && rarity < 4 ? kNames[rarity] : "";
}

void ShopItemCard::ShowOnlyChild(platform::Node* root, int index) {
    if (!root) return;
    // With four children, index 2 shows the third and hides the rest; -1 or 4 matches no child and
    // hides them all.
    for (int i = 0; i < root->ChildCount(); ++i) root->Child(i)->SetShown(i == index);
}

void ShopItemCard::OnFirstFrame() {
    if (btn) btn->onClick.Add([this] { OnBtnClick(); }, this);
}

void ShopItemCard::SetData(class PlayerShopModel* item) {
    _playerShopModel = item;
    if (!item) {
        node().SetShown(false);
        return;
    }
    // Needed because the same card may have been hidden by an earlier null.
    node().SetShown(true);
    if (equippedRoot) equippedRoot->SetShown(item->IsEquipped());
    ShowOnlyChild(typeRoot.Get(), static_cast<int>(item->itemRarity));
    if (icon) icon->sprite = item->itemSprite;
    if (title) title->SetText(RarityName(static_cast<int>(item->itemRarity)));
}

void ShopItemCard::OnBtnClick() {
    if (_playerShopModel && ShopScreen::Instance && ShopScreen::Instance->shopItemPopup)
        ShopScreen::Instance->shopItemPopup->ShowPopup(*_playerShopModel);
}
