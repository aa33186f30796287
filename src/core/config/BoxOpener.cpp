/*
 * Turns one box opening into a list of items. OpenBox looks up the weights of the box type and
 * repeats the same independent draw: one random value picks the rarity, and a second picks the
 * item if that rarity has candidates. The opener's lists are fixed at construction, so draws do
 * not affect each other except through the shared random generator.
 */
#include "core/config/BoxOpener.h"

#include <utility>

#include "platform/content/ContentRegistry.h"
#include "platform/random/Random.h"

void BoxConfiguration::Describe(platform::Fields<BoxConfiguration>& f) {
    f.Field("boxType", &BoxConfiguration::boxType);
    f.Field("commonProbability", &BoxConfiguration::commonProbability);
    f.Field("rareProbability", &BoxConfiguration::rareProbability);
    f.Field("epicProbability", &BoxConfiguration::epicProbability);
    f.Field("legendaryProbability", &BoxConfiguration::legendaryProbability);
}

static const bool kRegistered = platform::ContentRegistry::RegisterEnum<BoxType>({{"Regular", 0}, {"Gold", 1}});

// The lists are held by value, so a later change to the caller's lists is not seen here. The items
// themselves are only pointed to and must outlive the opener.
BoxOpener::BoxOpener(std::vector<PlayerShopModel*> shopItems, std::vector<BoxConfiguration> configurations)
    : _allShopItems(std::move(shopItems)), _boxConfigurations(std::move(configurations)) {}

std::vector<PlayerShopModel*> BoxOpener::OpenBox(BoxType boxType) const {
    std::vector<PlayerShopModel*> won;
    const BoxConfiguration* configuration = GetBoxConfiguration(boxType);
    if (!configuration) return won;
    const int draws = boxType == BoxType::Gold ? 6 : 2;
    for (int i = 0; i < draws; ++i) won.push_back(GetRandomItemByRarity(*configuration));
    return won;
}

// Each step subtracts the weight already passed, so the rest can be compared with the next weight
// alone. With weights 60, 25, 10 and 5, v = 88 leaves 28 after common and 3 after rare, which is
// below 10: Epic. v = 60 leaves 0 and is Rare.
ItemRarity BoxOpener::PickRarity(const BoxConfiguration& configuration, float v) {
    if (v < configuration.commonProbability) return ItemRarity::Common;
    const float r = v - configuration.commonProbability;
    if (r < configuration.rareProbability) return ItemRarity::Rare;
    const float s = r - configuration.rareProbability;
    if (s < configuration.epicProbability) return ItemRarity::Epic;
    return ItemRarity::Legendary;
}

// The first configuration of the type wins. The pointer refers into this opener's own list, so it
// is valid only while the opener lives.
const BoxConfiguration* BoxOpener::GetBoxConfiguration(BoxType boxType) const {
    for (const BoxConfiguration& configuration : _boxConfigurations)
        if (configuration.boxType == boxType) return &configuration;
    return nullptr;
}

PlayerShopModel* BoxOpener::GetRandomItemByRarity(const BoxConfiguration& configuration) const {
    const float total = configuration.commonProbability + configuration.rareProbability +
                        configuration.epicProbability + configuration.legendaryProbability;
    // Scaling by the total is what lets the weights have any sum: with common 3 and rare 1, a
    // random value of 0.5 becomes 2 and falls on Common.
    const float v = platform::Random::Current().Value() * total;
    return GetRandomItemByRarity(PickRarity(configuration, v));
}

PlayerShopModel* BoxOpener::GetRandomItemByRarity(ItemRarity rarity) const {
    std::vector<PlayerShopModel*> candidates;
    for (PlayerShopModel* item : _allShopItems)
        if (item && item->itemRarity == rarity) candidates.push_back(item);
    // An empty rarity gives no item instead of falling back to another one, which would shift the
    // odds. Returning here also keeps the index below from being drawn for an empty list.
    if (candidates.empty()) return nullptr;
    const int index = platform::Random::Current().Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(index)];
}
