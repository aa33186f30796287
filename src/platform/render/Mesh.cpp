/*
 * Makes meshes loadable as an asset type with named fields, and turns a placed mesh into a flat
 * list of coloured primitives.
 */
#include "platform/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterAsset<Mesh>("Mesh");

void MeshPart::Describe(Fields<MeshPart>& f) {
    f.Field("shape", &MeshPart::shape);
    f.Field("colour", &MeshPart::colour);
    f.Field("size", &MeshPart::size);
    f.Field("offset", &MeshPart::offset);
}

void Mesh::Describe(Fields<Mesh>& f) {
    f.Field("name", &Mesh::name);
    f.Field("shape", &Mesh::shape);
    f.Field("colour", &Mesh::colour);
    f.Field("size", &Mesh::size);
    f.Field("parts", &Mesh::parts);
}

void Mesh::Pieces(const glm::mat4& place, std::vector<MeshPiece>& out) const {
    // Appends without clearing `out`. The pieces point at the shape strings inside this mesh, so
    // they are valid while it and its parts stay unchanged.
    out.push_back({&shape, colour, glm::scale(place, size)});
    for (const MeshPart& part : parts)
        out.push_back({&part.shape, part.colour, glm::scale(glm::translate(place, part.offset), part.size)});
}

}  // namespace platform
