/*
 * Holds the weighted mesh pick that CharacterTypePool uses for heads and bodies, and passes an
 * edit of the asset on to each pool. The pick and the pools' rescaling share GetTotalProbability,
 * so both work from the same sum.
 */
#include "core/config/CharacterSkinConfig.h"

#include "platform/content/ContentRegistry.h"
#include "platform/random/Random.h"

static const bool kRegistered = platform::ContentRegistry::RegisterAsset<CharacterSkinConfig>("CharacterSkinConfig");

platform::Mesh* CharacterSkinConfig::SelectMeshByProbability(const std::vector<MeshProbability>& list) {
    const float total = GetTotalProbability(list);
    const float r = platform::Random::Current().Range(0.0f, total);
    float sum = 0.0f;
    for (const MeshProbability& entry : list) {
        sum += entry.probability;
        // With weights 20, 30 and 50, a draw of 45 passes 20 and stops at 50, the second entry.
        // The comparison includes equality so that a draw equal to the total still finds an entry;
        // if all weights are 0, the first entry is taken.
        if (r <= sum) return entry.mesh;
    }
    return nullptr;
}

float CharacterSkinConfig::GetTotalProbability(const std::vector<MeshProbability>& list) {
    float total = 0.0f;
    for (const MeshProbability& entry : list) total += entry.probability;
    return total;
}

void CharacterSkinConfig::OnValueChanged() {
    if (!autoUpdatePercentage) return;
    for (CharacterTypePool& pool : characterPool) pool.OnValidate();
}

void CharacterSkinConfig::Describe(platform::Fields<CharacterSkinConfig>& f) {
    f.Field("autoUpdatePercentage", &CharacterSkinConfig::autoUpdatePercentage);
    f.Field("characterPool", &CharacterSkinConfig::characterPool);
}
