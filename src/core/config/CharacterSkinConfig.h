#pragma once
#include <vector>

#include "core/config/CharacterTypePool.h"
#include "core/config/MeshProbability.h"
#include "core/essentials/SingletonAsset.h"
#include "platform/content/FieldsFwd.h"
#include "platform/render/Mesh.h"

// The look pools of every figure kind (content/config/skins.json), published once by the boot
// component. Pools are found by name; the first one with the name wins.
class CharacterSkinConfig : public SingletonAsset<CharacterSkinConfig> {
public:
    std::vector<CharacterTypePool> characterPool;

    // Weighted pick: a draw from 0 to the total weight lands in the first entry whose running
    // sum reaches it. None for an empty list.
    static platform::Mesh* SelectMeshByProbability(const std::vector<MeshProbability>& list);
    static float GetTotalProbability(const std::vector<MeshProbability>& list);

    // Rescales every pool's weights when the asset is edited with auto-update on. The game does not
    // call it yet.
    void OnValueChanged();

    static void Describe(platform::Fields<CharacterSkinConfig>& f);

private:
    bool autoUpdatePercentage = true;
};
