#pragma once
#include "platform/ui/PointerEvent.h"

namespace platform {

// A component that follows drags starting on its object or on any element below it (a scroll
// view under its list items). A drag begins once a held pointer has moved kDragThreshold pixels
// from where it was pressed; the press then stops counting as a click, and when the drag
// handler sits on another object than the pressed one, that object gets its OnPointerUp at once.
class DragHandler {
public:
    static constexpr float kDragThreshold = 10.0f;

    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& e) = 0;
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}
};

}  // namespace platform
