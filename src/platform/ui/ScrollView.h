#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/UIRect.h"

namespace platform {

// A window (the viewport: its own rectangle unless another is named) onto taller content that
// scrolls vertically. Only the part of the content inside the viewport can be hit. Dragging
// anywhere on it moves the content with the pointer, held between its ends (no inertia, no
// overshoot).
//
// The position runs from 1 with the content's top at the viewport's top to 0 with its bottom
// at the viewport's bottom. Content no taller than the viewport does not scroll; its position
// then reads 1 when its bottom lies below the viewport's bottom, else 0.
//
// The content is held in place at all times, not only while dragged: when the view is shown and
// after every frame in which it is out of place (it, or the viewport, was moved or resized),
// taller content is moved to cover the viewport from end to end, by the least distance, and
// shorter content to the viewport's edge that its pivot names (the top for content hanging
// from its top). So content authored without a position opens at its top.
class ScrollView : public Component, public DragHandler {
public:
    Ref<UIRect> content;
    Ref<UIRect> viewport;
    bool vertical = true;

    static void Describe(Fields<ScrollView>& f);

    UIRect* Viewport() const;
    float VerticalNormalizedPosition() const;
    // Clamped to 0..1.
    void SetVerticalNormalizedPosition(float position);

    void OnDrag(const PointerEvent& e) override;
    void OnEnable() override { HoldInPlace(); }
    void OnLateUpdate() override { HoldInPlace(); }

private:
    struct Span {
        float viewMin, viewMax, contentMin, contentMax;
    };
    // The vertical extents of viewport and content in the viewport's space; false without both.
    bool Measure(Span& span) const;
    // Moves the content by dy in the viewport's space.
    void MoveContent(float dy);
    void HoldInPlace();
};

}  // namespace platform
