#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/render/Mesh.h"

// One weighted entry of a look list: heads, bodies or a room's carried props.
struct MeshProbability {
    platform::Mesh* mesh = nullptr;
    float probability = 0.0f;

    static void Describe(platform::Fields<MeshProbability>& f);
};
