/*
 * Finds the layer number of an element by walking up its parents, starting with the element
 * itself.
 */
#include "platform/ui/Canvas.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<Canvas>("Canvas");

void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("ownDrawOrder", &Canvas::ownDrawOrder);
    f.Field("drawOrder", &Canvas::drawOrder);
}

int Canvas::DrawOrderOf(const Node& object) {
    const Canvas* outermost = nullptr;
    for (const Node* o = &object; o; o = o->Parent()) {
        const Canvas* canvas = o->Get<Canvas>();
        if (!canvas || !canvas->enabled()) continue;
        if (canvas->ownDrawOrder) return canvas->drawOrder;
        // Overwritten on the way up, so the topmost enabled canvas remains: 5 below 2, neither
        // with its own order, gives 2.
        outermost = canvas;
    }
    return outermost ? outermost->drawOrder : 0;
}

}  // namespace platform
