/*
 * Dresses the player from the catalogue and derives three factors from the worn items. WearItem
 * and RemoveItem change the items' stored flags, then have CalculatePlayerStats rebuild the
 * factors from those flags. RemoveItem goes through WearItem for the slot's default, so that path
 * also recalculates and raises the event.
 */
#include "core/config/ShopData.h"

#include <string>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"

platform::Event<PlayerShopModel&> ShopData::OnPlayerClothsChanged;

void ShopData::Describe(platform::Fields<ShopData>& f) {
    f.Field("isPlayer", &ShopData::isPlayer);
    f.Field("playerShopItems", &ShopData::playerShopItems);
    f.Field("boxConfigurations", &ShopData::boxConfigurations);
    f.Field("rarityColors", &ShopData::rarityColors);
}

void ShopData::ResetStatics() { OnPlayerClothsChanged.Clear(); }

static const bool kRegistered = platform::ContentRegistry::RegisterAsset<ShopData>("ShopData");
static const bool kStatics = platform::Statics::Register(&ShopData::ResetStatics);

// Bonuses add to a base of 1: worn items with speedMultiple 0.2 and 0.1 give 1.3. Null entries are
// skipped.
void ShopData::CalculatePlayerStats() {
    float speed = 1.0f;
    float taskTime = 1.0f;
    float taskReward = 1.0f;
    for (const PlayerShopModel* item : playerShopItems) {
        if (!item || !item->IsEquipped()) continue;
        speed += item->speedMultiple;
        taskTime += item->taskTimeMultiple;
        taskReward += item->taskRewardMultiple;
    }
    _speedMultiple = speed;
    _taskTimeMultiple = taskTime;
    _taskRewardMultiple = taskReward;
}

void ShopData::WearItem(PlayerShopModel& playerShopModel) {
    if (!playerShopModel.IsUnlocked() || playerShopModel.IsEquipped()) return;
    // Clears the whole slot before the new item goes on, keeping one worn item per slot. This also
    // stores false for a default item, which would otherwise still read as worn.
    for (PlayerShopModel* item : playerShopItems)
        if (item && item->itemType == playerShopModel.itemType) item->SetIsEquipped(false);
    playerShopModel.SetIsEquipped(true);
    CalculatePlayerStats();
    // Raised last, so listeners find the new flags and factors in place.
    OnPlayerClothsChanged.Invoke(playerShopModel);
}

void ShopData::RemoveItem(PlayerShopModel& playerShopModel) {
    if (!playerShopModel.IsEquipped()) return;
    // Must come before the search: when the removed item is itself the default, WearItem would
    // return early if it still read as worn.
    playerShopModel.SetIsEquipped(false);
    for (PlayerShopModel* item : playerShopItems) {
        if (item && item->itemType == playerShopModel.itemType && item->isDefaultItem) {
            WearItem(*item);
            return;
        }
    }
    // A catalogue without a default for this slot leaves it bare; the factors still follow.
    platform::Log::Warning("No default item for slot " + std::to_string(static_cast<int>(playerShopModel.itemType)));
    CalculatePlayerStats();
}
