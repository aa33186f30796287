#include "platform/render/Mesh.h"

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterAsset<Mesh>("Mesh");

void Mesh::Describe(Fields<Mesh>& f) {
    f.Field("name", &Mesh::name);
    f.Field("shape", &Mesh::shape);
    f.Field("colour", &Mesh::colour);
    f.Field("size", &Mesh::size);
}

}  // namespace platform
