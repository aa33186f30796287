/*
 * Assembles a figure's look from independent random picks: first which head list to use, then a
 * head from it by weight, then a body by weight. OnValidate changes the same lists in place, so
 * later picks use the rescaled weights.
 */
#include "core/config/CharacterTypePool.h"

#include <algorithm>
#include <cmath>

#include "core/config/CharacterSkinConfig.h"
#include "platform/content/Fields.h"
#include "platform/random/Random.h"

std::tuple<platform::Mesh*, platform::Mesh*, platform::Mesh*> CharacterTypePool::GetCharacter() const {
    // The head is drawn before the body although it is returned after it. Swapping the two calls
    // would give different figures for the same random sequence.
    platform::Mesh* head = CharacterSkinConfig::SelectMeshByProbability(GetSelectedHeadMeshes());
    platform::Mesh* body = CharacterSkinConfig::SelectMeshByProbability(bodyMeshes);
    return {body, head, nullptr};
}

const std::vector<MeshProbability>& CharacterTypePool::GetSelectedHeadMeshes() const {
    // The comparison is strict, so a share of 0 gives no male heads.
    return platform::Random::Current().Value() < male ? maleHeadMeshes : femaleHeadMeshes;
}

void CharacterTypePool::OnValidate() {
    ValidateProbability(maleHeadMeshes);
    ValidateProbability(femaleHeadMeshes);
    ValidateProbability(bodyMeshes);
}

void CharacterTypePool::ValidateProbability(std::vector<MeshProbability>& list) {
    const float total = CharacterSkinConfig::GetTotalProbability(list);
    // A total of 0 cannot be scaled, as the division below would have no meaning; a total of 100
    // needs no change.
    if (total == 0.0f || total == 100.0f) return;
    for (MeshProbability& entry : list) {
        // Weights 1 and 7 give shares of 12.5 and 87.5, stored as 12 and 88. Three equal weights
        // become 33 each; the pick draws against the actual total, so they stay equally likely.
        const float share = (100.0f / total) * entry.probability;
        // nearbyint follows the default rounding mode: halves go to the even neighbour.
        entry.probability = std::clamp(std::nearbyint(share), 0.0f, 100.0f);
    }
}

void CharacterTypePool::Describe(platform::Fields<CharacterTypePool>& f) {
    f.Field("characterPoolType", &CharacterTypePool::characterPoolType);
    f.Field("maleHeadMeshes", &CharacterTypePool::maleHeadMeshes);
    f.Field("femaleHeadMeshes", &CharacterTypePool::femaleHeadMeshes);
    f.Field("bodyMeshes", &CharacterTypePool::bodyMeshes);
    f.Field("male", &CharacterTypePool::male);
}
