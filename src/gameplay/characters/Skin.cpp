/*
 * Applies a look by pointing the mesh holders at other meshes, and lifts the body when the
 * wheelchair is shown. A part without a holder is skipped on writing and read back as null.
 */
#include "gameplay/characters/Skin.h"

#include "platform/content/ContentRegistry.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<Skin>("Skin");

namespace {
void Show(const platform::Ref<platform::MeshHolder>& holder, platform::Mesh* mesh) {
    if (holder) holder->mesh = mesh;
}
platform::Mesh* Shown(const platform::Ref<platform::MeshHolder>& holder) { return holder ? holder->mesh : nullptr; }
}  // namespace

void Skin::SetSkin(const Look& look, bool wheelChair) {
    Show(body, std::get<0>(look));
    Show(head, std::get<1>(look));
    Show(misc, std::get<2>(look));
    SetWheelChair(wheelChair);
}

// The parts come in the order SetSkin takes them, so the result can be handed to another figure;
// the wheelchair state is not included.
Skin::Look Skin::GetSkinData() const { return {Shown(body), Shown(head), Shown(misc)}; }

// The position is set, not added to, so repeated calls do not add up: a height of 4 gives (0, 4,
// 0) each time, and false puts the body back at its parent's origin.
void Skin::SetWheelChair(bool state) {
    // The body is a child of the figure, so its local position is along the figure's own up.
    if (body)
        body->transform().SetLocalPosition(state ? glm::vec3(0.0f, 1.0f, 0.0f) * wheelchairHeight : glm::vec3(0.0f));
    if (wheelchair) wheelchair->SetShown(state);
}

void Skin::SetMiscMesh(platform::Mesh* mesh) { Show(misc, mesh); }

void Skin::Describe(platform::Fields<Skin>& f) {
    f.Field("headUIAnchor", &Skin::headUIAnchor);
    f.Field("body", &Skin::body);
    f.Field("head", &Skin::head);
    f.Field("misc", &Skin::misc);
    f.Field("wheelchair", &Skin::wheelchair);
    f.Field("wheelchairHeight", &Skin::wheelchairHeight);
}
