/*
 * Combines the group settings that apply to an element, reading them from the parent chain on
 * every call. The alphas multiply, while the two permissions share one walk that needs every
 * enabled group to agree. The element's own group takes part, and a disabled one has no say.
 */
#include "platform/ui/ElementGroup.h"

#include <algorithm>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<ElementGroup>("ElementGroup");

void ElementGroup::Describe(Fields<ElementGroup>& f) {
    f.Field("alpha", &ElementGroup::alpha);
    f.Field("interactable", &ElementGroup::interactable);
    f.Field("blocksPointer", &ElementGroup::blocksPointer);
}

namespace {
template <class Fn>
bool AllGroups(const Node& object, Fn allows) {
    for (const Node* o = &object; o; o = o->Parent())
        if (const ElementGroup* g = o->Get<ElementGroup>(); g && g->enabled() && !allows(*g)) return false;
    // Also reached when there is no group at all, so ungrouped elements are allowed.
    return true;
}
}  // namespace

float ElementGroup::AlphaOf(const Node& object) {
    float a = 1.0f;
    for (const Node* o = &object; o; o = o->Parent())
        if (const ElementGroup* g = o->Get<ElementGroup>(); g && g->enabled()) a *= std::clamp(g->alpha, 0.0f, 1.0f);
    return a;
}

bool ElementGroup::InteractableOf(const Node& object) {
    return AllGroups(object, [](const ElementGroup& g) { return g.interactable; });
}

bool ElementGroup::BlocksPointerOf(const Node& object) {
    return AllGroups(object, [](const ElementGroup& g) { return g.blocksPointer; });
}

}  // namespace platform
