#pragma once
#include <tuple>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"

// The look of a human figure: body, head and carried-prop meshes, an optional wheelchair, and
// the anchor over the head where chat bubbles, labels and timers float. A look only swaps
// references to shared meshes.
class Skin : public platform::Component {
public:
    using Look = std::tuple<platform::Mesh*, platform::Mesh*, platform::Mesh*>;  // body, head, prop

    platform::Ref<platform::Transform> headUIAnchor;
    platform::Ref<platform::MeshHolder> body;
    platform::Ref<platform::MeshHolder> head;
    platform::Ref<platform::MeshHolder> misc;
    platform::Ref<platform::Node> wheelchair;
    float wheelchairHeight = 4.0f;  // lift of the body, along the figure's up axis, while seated

    void SetSkin(const Look& look, bool wheelChair);
    Look GetSkinData() const;
    void SetWheelChair(bool state);
    void SetMiscMesh(platform::Mesh* mesh);

    static void Describe(platform::Fields<Skin>& f);
};
