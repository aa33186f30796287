#pragma once
#include <vector>

#include "core/config/PlayerShopModel.h"
#include "platform/content/FieldsFwd.h"

enum class BoxType { Regular = 0, Gold = 1 };

// The rarity weights of one box type, authored in ShopData::boxConfigurations. Only the ratios
// of the weights matter.
struct BoxConfiguration {
    BoxType boxType = BoxType::Regular;
    float commonProbability = 0.0f;
    float rareProbability = 0.0f;
    float epicProbability = 0.0f;
    float legendaryProbability = 0.0f;

    static void Describe(platform::Fields<BoxConfiguration>& f);
};

// The draw of one box opening: each draw picks a rarity by the box's weights, then an item of
// that rarity among the candidates (the items the player does not own yet). The candidates are
// not consumed, so one opening can win the same item twice.
class BoxOpener {
public:
    BoxOpener(std::vector<PlayerShopModel*> shopItems, std::vector<BoxConfiguration> configurations);

    // The items won in draw order: 6 for a gold box, 2 for a regular one, nullptr where the drawn
    // rarity had no candidate; empty when the box type has no configuration.
    std::vector<PlayerShopModel*> OpenBox(BoxType boxType) const;

    // The rarity that a point v of [0, total weight] falls on. Weights are laid end to end and
    // every comparison is strict, so a v at a boundary belongs to the next rarity and anything
    // past the first three is Legendary (all-zero weights included).
    static ItemRarity PickRarity(const BoxConfiguration& configuration, float v);

private:
    const BoxConfiguration* GetBoxConfiguration(BoxType boxType) const;
    PlayerShopModel* GetRandomItemByRarity(const BoxConfiguration& configuration) const;
    PlayerShopModel* GetRandomItemByRarity(ItemRarity rarity) const;

    const std::vector<PlayerShopModel*> _allShopItems;
    const std::vector<BoxConfiguration> _boxConfigurations;
};
