#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

// Shows one mesh at its object's place; no mesh shows nothing. Swapping the mesh only swaps
// the reference, so figures never own or copy their shapes.
class MeshHolder : public Component {
public:
    // Placed data: nothing to do per frame.
    MeshHolder() { SkipFrameCalls(); }

public:
    Mesh* mesh = nullptr;

    static void Describe(Fields<MeshHolder>& f);
};

}  // namespace platform
