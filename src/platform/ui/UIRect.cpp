/*
 * Computes a screen element's rectangle from its parent's, and keeps the transform in step when
 * the parent, anchors or pivot change. Sizes are worked out on demand up the chain of parents.
 * Sync compares the anchor reference point with the one it saw last and shifts the pivot by the
 * difference, so the methods that read or set a position on screen or against the anchors sync
 * first.
 */
#include "platform/ui/UIRect.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<UIRect>("UIRect");

void UIRect::Describe(Fields<UIRect>& f) {
    f.Field("anchorMin", &UIRect::anchorMin);
    f.Field("anchorMax", &UIRect::anchorMax);
    f.Field("pivot", &UIRect::pivot);
    f.Field("sizeOffset", &UIRect::sizeOffset);
}

void UIRect::OnCreate() { Sync(); }

// Looks only at the direct parent: an object without a UIRect in between makes this a top element.
UIRect* UIRect::ParentRect() const {
    Node* parent = node().Parent();
    return parent ? parent->Get<UIRect>() : nullptr;
}

glm::vec2 UIRect::ParentSize() const {
    if (UIRect* parent = ParentRect()) return parent->Size();
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// With anchors 0 and 1, a parent 1080 wide and sizeOffset -40, the width is 1040.
glm::vec2 UIRect::Size() const { return (anchorMax - anchorMin) * ParentSize() + sizeOffset; }

void UIRect::SetSize(glm::vec2 size) { sizeOffset = size - (anchorMax - anchorMin) * ParentSize(); }

glm::vec2 UIRect::AnchorReference() const {
    UIRect* parent = ParentRect();
    const glm::vec2 parentSize = ParentSize();
    // A child's space has the parent's pivot at its origin; the screen's starts at its corner.
    const glm::vec2 parentMin = parent ? -parent->pivot * parentSize : glm::vec2(0.0f);
    const glm::vec2 low = parentMin + anchorMin * parentSize;
    const glm::vec2 high = parentMin + anchorMax * parentSize;
    // In a parent 1000 wide with its pivot in the middle, both anchors at 1 put this point at x =
    // 500.
    return low + (high - low) * pivot;
}

glm::vec2 UIRect::PivotInParent() const {
    if (ParentRect()) return glm::vec2(transform().LocalPosition());
    return glm::vec2(transform().Position());
}

void UIRect::SetPivotInParent(glm::vec2 p) {
    if (ParentRect()) {
        // The depth is kept; only x and y belong to the layout.
        transform().SetLocalPosition({p.x, p.y, transform().LocalPosition().z});
    } else {
        transform().SetPosition({p.x, p.y, transform().Position().z});
    }
}

void UIRect::Sync() {
    const glm::vec2 reference = AnchorReference();
    // After a change of parent the transform holds wherever the move left the element.
    const Node* parent = node().Parent();
    // The first call only records the reference, so the placement the element was created with
    // stands. Later, a reference moving from 500 to 600 shifts the pivot by 100.
    if (_placed && parent == _lastParent && reference != _lastReference)
        SetPivotInParent(PivotInParent() + reference - _lastReference);
    _lastReference = reference;
    _lastParent = parent;
    _placed = true;
}

void UIRect::SyncChain() {
    std::vector<UIRect*> chain;
    for (UIRect* r = this; r; r = r->ParentRect()) chain.push_back(r);
    // A screen position passes through the ancestors' transforms, so they are brought up to date
    // as well, top first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

glm::vec2 UIRect::AnchoredPosition() {
    Sync();
    return PivotInParent() - AnchorReference();
}

void UIRect::SetAnchoredPosition(glm::vec2 position) {
    // A pending shift must be applied before the new position is set, or the next Sync would add
    // it on top.
    Sync();
    SetPivotInParent(AnchorReference() + position);
}

Rect UIRect::LocalRect() const {
    const glm::vec2 size = Size();
    // A width of 200 with pivot.x 0.25 runs from -50 to 150.
    return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

Rect UIRect::ScreenRect() {
    SyncChain();
    const Rect local = LocalRect();
    // Under rotation any corner can be the outermost one, so all four are transformed.
    const std::array<glm::vec2, 4> corners{local.min, local.max, glm::vec2(local.min.x, local.max.y),
                                           glm::vec2(local.max.x, local.min.y)};
    Rect out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 p(transform().TransformPoint({corners[i], 0.0f}));
        // The first corner starts the bounds; the zeros in `out` would otherwise stretch them to
        // the origin.
        out.min = i == 0 ? p : glm::min(out.min, p);
        out.max = i == 0 ? p : glm::max(out.max, p);
    }
    return out;
}

bool UIRect::Contains(glm::vec2 screenPoint) {
    SyncChain();
    const glm::vec3 scale = transform().LossyScale();
    // A scale of zero cannot be inverted to bring the point into local space.
    if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f) return false;
    return LocalRect().Contains(glm::vec2(transform().InverseTransformPoint({screenPoint, 0.0f})));
}

}  // namespace platform
