#pragma once
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/content/FieldsFwd.h"
#include "platform/render/Mesh.h"

// The wardrobe slots; one item is worn in each.
enum class ItemType { Head = 0, Body = 1, Misc = 2 };

enum class ItemRarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

// One wardrobe item (content/shop/items/*.json). The authored fields never change at run time;
// whether the player owns and wears it lives in the preference store under the item's id.
class PlayerShopModel {
public:
    int id = 0;  // stem of the stored keys; shares the key pattern of location indexes (kept apart at start-up)
    ItemType itemType = ItemType::Head;
    ItemRarity itemRarity = ItemRarity::Common;
    platform::Mesh* itemMesh = nullptr;
    bool isDefaultItem = false;  // owned and worn from the start, the fall-back of its slot
    std::string itemName;
    std::string itemDescription;
    platform::Sprite* itemSprite = nullptr;
    // Bonuses added to the player's factors while the item is worn.
    float speedMultiple = 1.0f;
    float taskTimeMultiple = 1.0f;
    float taskRewardMultiple = 1.0f;

    static void Describe(platform::Fields<PlayerShopModel>& f);

    bool IsUnlocked() const;
    void SetIsUnlocked(bool value);
    bool IsEquipped() const;
    // An item the player does not own is always stored as not worn.
    void SetIsEquipped(bool value);
    // The preference keys of the two stored flags.
    std::vector<std::string> PreferenceKeys() const { return {Key("IsUnlocked"), Key("IsEquipped")}; }

private:
    std::string Key(const char* suffix) const;
};
