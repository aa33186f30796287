/*
 * Describes a wardrobe item to the content system and keeps its owned and worn flags in the
 * preference store. Both flags fall back to isDefaultItem until something is stored, so default
 * items start owned and worn without any write. Changing a flag here touches no other item;
 * ShopData keeps one item per slot.
 */
#include "core/config/PlayerShopModel.h"

#include "core/prefs/PrefsUtility.h"
#include "platform/content/ContentRegistry.h"

void PlayerShopModel::Describe(platform::Fields<PlayerShopModel>& f) {
    f.Field("id", &PlayerShopModel::id);
    f.Field("itemType", &PlayerShopModel::itemType);
    f.Field("itemRarity", &PlayerShopModel::itemRarity);
    f.Field("itemMesh", &PlayerShopModel::itemMesh);
    f.Field("isDefaultItem", &PlayerShopModel::isDefaultItem);
    f.Field("itemName", &PlayerShopModel::itemName);
    f.Field("itemDescription", &PlayerShopModel::itemDescription);
    f.Field("itemSprite", &PlayerShopModel::itemSprite);
    f.Field("speedMultiple", &PlayerShopModel::speedMultiple);
    f.Field("taskTimeMultiple", &PlayerShopModel::taskTimeMultiple);
    f.Field("taskRewardMultiple", &PlayerShopModel::taskRewardMultiple);
}

// Joined with &&, so a registration that returns false stops the ones after it.
static const bool kRegistered =
    platform::ContentRegistry::RegisterAsset<PlayerShopModel>("PlayerShopModel") &&
    platform::ContentRegistry::RegisterEnum<ItemType>({{"Head", 0}, {"Body", 1}, {"Misc", 2}}) &&
    platform::ContentRegistry::RegisterEnum<ItemRarity>({{"Common", 0}, {"Rare", 1}, {"Epic", 2}, {"Legendary", 3}});

// Id 7 gives "7IsUnlocked" and "7IsEquipped"; two items with one id would share both flags.
std::string PlayerShopModel::Key(const char* suffix) const { return std::to_string(id) + suffix; }

bool PlayerShopModel::IsUnlocked() const { return PrefsUtility::GetBool(Key("IsUnlocked"), isDefaultItem); }

void PlayerShopModel::SetIsUnlocked(bool value) { PrefsUtility::SetBool(Key("IsUnlocked"), value); }

bool PlayerShopModel::IsEquipped() const { return PrefsUtility::GetBool(Key("IsEquipped"), isDefaultItem); }

// Ownership must be stored before this call, or true is saved as false.
void PlayerShopModel::SetIsEquipped(bool value) { PrefsUtility::SetBool(Key("IsEquipped"), value && IsUnlocked()); }
