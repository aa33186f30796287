#pragma once
#include <glm/vec4.hpp>
#include <vector>

#include "core/config/BoxOpener.h"
#include "core/config/PlayerShopModel.h"
#include "platform/content/FieldsFwd.h"
#include "platform/events/Event.h"

// The wardrobe catalogue (content/shop/wardrobe.json): the items, the box weights and the rarity
// colours, and the player's three factors from what is worn. The factors are kept in memory only
// and recomputed at every location start and after every change of clothes.
class ShopData {
public:
    bool isPlayer = true;  // the player character follows clothing changes only while set
    std::vector<PlayerShopModel*> playerShopItems;
    std::vector<BoxConfiguration> boxConfigurations;
    std::vector<glm::vec4> rarityColors;  // indexed by ItemRarity

    // The item just worn; a removal announces the default item that replaces it.
    static platform::Event<PlayerShopModel&> OnPlayerClothsChanged;

    static void Describe(platform::Fields<ShopData>& f);
    static void ResetStatics();

    float GetSpeedMultiple() const { return _speedMultiple; }
    float GetTaskTimeMultiple() const { return _taskTimeMultiple; }
    float GetTaskRewardMultiple() const { return _taskRewardMultiple; }

    void CalculatePlayerStats();
    // Wears an owned item in its slot, taking off whatever the slot held.
    void WearItem(PlayerShopModel& playerShopModel);
    // Takes a worn item off and dresses its slot in the slot's default item.
    void RemoveItem(PlayerShopModel& playerShopModel);

private:
    float _speedMultiple = 1.0f;
    float _taskTimeMultiple = 1.0f;
    float _taskRewardMultiple = 1.0f;
};
