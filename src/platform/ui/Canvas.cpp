#include "platform/ui/Canvas.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<Canvas>("Canvas");

void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("sortingOverride", &Canvas::sortingOverride);
    f.Field("sortingOrder", &Canvas::sortingOrder);
}

int Canvas::SortingOrderOf(const Node& object) {
    const Canvas* outermost = nullptr;
    for (const Node* o = &object; o; o = o->Parent()) {
        const Canvas* canvas = o->Get<Canvas>();
        if (!canvas || !canvas->enabled()) continue;
        if (canvas->sortingOverride) return canvas->sortingOrder;
        outermost = canvas;
    }
    return outermost ? outermost->sortingOrder : 0;
}

}  // namespace platform
