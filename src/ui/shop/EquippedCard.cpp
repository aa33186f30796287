/*
 * Shows the item worn in one wardrobe slot and opens its details on a tap. LoadData searches the
 * shop data for the equipped item of this card's type, while a change of clothes reaches
 * UpdateItem directly with the item concerned. Both paths end in SetData, which keeps the item's
 * address for the click handler.
 */
#include "ui/shop/EquippedCard.h"

#include "core/config/ShopData.h"
#include "gameplay/flow/GameManager.h"
#include "platform/content/ContentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/shop/ShopItemCard.h"
#include "ui/shop/ShopItemPopup.h"
#include "ui/shop/ShopScreen.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<EquippedCard>("EquippedCard");

void EquippedCard::Describe(platform::Fields<EquippedCard>& f) {
    f.Field("rarityRoot", &EquippedCard::rarityRoot);
    f.Field("icon", &EquippedCard::icon);
    f.Field("btn", &EquippedCard::btn);
    // Authored as "itemType": "type" names the component itself in the content files.
    f.Field("itemType", &EquippedCard::type);
}

void EquippedCard::OnCreate() {
    if (btn) btn->onClick.Add([this] { OnBtnClick(); }, this);
    ShopData::OnPlayerClothsChanged.Add([this](class PlayerShopModel& item) { UpdateItem(item); }, this);
    // A second attempt after half a second, because LoadData returns without effect while
    // GameManager or its shop data is absent.
    Invoke([this] { LoadData(); }, 0.5f);
}

void EquippedCard::LoadData() {
    const ShopData* data = GameManager::instance ? GameManager::instance->shopData : nullptr;
    if (!data) return;
    for (class PlayerShopModel* item : data->playerShopItems) {
        if (item && item->itemType == type && item->IsEquipped()) {
            SetData(*item);
            return;
        }
    }
}

void EquippedCard::SetData(class PlayerShopModel& item) {
    // The address is kept, not a copy, so the item must outlive this card's use of it.
    _playerShopModel = &item;
    ShopItemCard::ShowOnlyChild(rarityRoot.Get(), static_cast<int>(item.itemRarity));
    if (icon) icon->sprite = item.itemSprite;
}

void EquippedCard::UpdateItem(class PlayerShopModel& item) {
    // An item of another type belongs to another slot and leaves this card unchanged.
    if (item.itemType == type) SetData(item);
}

void EquippedCard::OnBtnClick() {
    if (_playerShopModel && ShopScreen::Instance && ShopScreen::Instance->shopItemPopup)
        ShopScreen::Instance->shopItemPopup->ShowPopup(*_playerShopModel);
}
