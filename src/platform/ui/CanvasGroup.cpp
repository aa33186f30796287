/*
 * Answers questions about an element by walking from it up to the root, so a group on the element
 * itself counts too. Disabled groups are passed over, and without any group the alpha is 1 and
 * both permissions are true. Nothing is cached, so a changed field shows in the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksPointer", &CanvasGroup::blocksPointer);
}

namespace {
// Stops at the first enabled group that refuses.
template <class Fn>
bool AllGroups(const Node& object, Fn allows) {
    for (const Node* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->Get<CanvasGroup>(); g && g->enabled() && !allows(*g)) return false;
    return true;
}
}  // namespace

float CanvasGroup::AlphaOf(const Node& object) {
    float a = 1.0f;
    for (const Node* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->Get<CanvasGroup>(); g && g->enabled())
            a *= std::clamp(g->alpha, 0.0f, 1.0f);
    return a;
}

bool CanvasGroup::InteractableOf(const Node& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::BlocksPointerOf(const Node& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksPointer; });
}

}  // namespace platform
