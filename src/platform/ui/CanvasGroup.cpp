#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/content/ContentRegistry.h"
#include "platform/core/GameObject.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {
template <class Fn>
bool AllGroups(const GameObject& object, Fn allows) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !allows(*g)) return false;
    return true;
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.0f;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->enabled())
            a *= std::clamp(g->alpha, 0.0f, 1.0f);
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace platform
