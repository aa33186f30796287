#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"

namespace platform {

// A further shape drawn with a mesh, placed in the mesh's own space (the space its holder's
// object scales): the cap on a head, say.
struct MeshPart {
    std::string shape = "box";
    glm::vec4 colour{1.0f};
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};

    static void Describe(Fields<MeshPart>& f);
};

// One coloured primitive of a placed mesh: the unit shape, scaled and placed by `model`.
struct MeshPiece {
    const std::string* shape;
    glm::vec4 colour;
    glm::mat4 model;
};

// A shape shared by reference between every figure that shows it. The headless engine only
// carries it around; the desktop front-end draws it as a coloured primitive ("box", "capsule",
// "sphere", "cylinder") of the given size, with its parts.
struct Mesh {
    std::string name;
    std::string shape = "box";
    glm::vec4 colour{1.0f};
    glm::vec3 size{1.0f};
    std::vector<MeshPart> parts{};

    static void Describe(Fields<Mesh>& f);

    // The mesh's own shape and then each of its parts, for a holder whose object is at `place`.
    void Pieces(const glm::mat4& place, std::vector<MeshPiece>& out) const;
};

}  // namespace platform
