/*
 * Makes the component creatable from content, with its mesh reference as the one described field.
 */
#include "platform/render/MeshHolder.h"

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<MeshHolder>("MeshHolder");

void MeshHolder::Describe(Fields<MeshHolder>& f) { f.Field("mesh", &MeshHolder::mesh); }

}  // namespace platform
