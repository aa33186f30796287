#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "core/config/MeshProbability.h"
#include "platform/content/FieldsFwd.h"
#include "platform/render/Mesh.h"

// The looks one kind of figure is drawn from ("Customer", "Assistant", "Doctor").
class CharacterTypePool {
public:
    std::string characterPoolType;
    std::vector<MeshProbability> maleHeadMeshes;
    std::vector<MeshProbability> femaleHeadMeshes;
    std::vector<MeshProbability> bodyMeshes;
    float male = 0.5f;  // share of male heads

    // (body, head, prop); pools carry no props, so the third is always empty.
    std::tuple<platform::Mesh*, platform::Mesh*, platform::Mesh*> GetCharacter() const;
    // Brings every list's weights to a sum of 100, so authors can type rough shares.
    void OnValidate();

    static void Describe(platform::Fields<CharacterTypePool>& f);

private:
    static void ValidateProbability(std::vector<MeshProbability>& list);
    const std::vector<MeshProbability>& GetSelectedHeadMeshes() const;
};
