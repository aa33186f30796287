/*
 * Ties a mesh and its weight to their field names in content.
 */
#include "core/config/MeshProbability.h"

#include "platform/content/Fields.h"

void MeshProbability::Describe(platform::Fields<MeshProbability>& f) {
    f.Field("mesh", &MeshProbability::mesh);
    f.Field("probability", &MeshProbability::probability);
}
