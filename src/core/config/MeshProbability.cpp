#include "core/config/MeshProbability.h"

void MeshProbability::Describe(platform::Fields<MeshProbability>& f) {
    f.Field("mesh", &MeshProbability::mesh);
    f.Field("probability", &MeshProbability::probability);
}
