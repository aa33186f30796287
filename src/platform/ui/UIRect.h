#pragma once
#include <glm/vec2.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"

namespace platform {

// An axis-aligned rectangle: its lowest and highest corner.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The rectangle of a screen element, placed against the rectangle of its parent: the parent
// object's UIRect, or the screen overlay (0,0)-(Screen::Width, Screen::Height) for an element
// whose parent has none. World units on the overlay are pixels, y up.
//
// The object's transform places the element's pivot, as for any object: a child's local
// position is the pivot's offset from the parent rectangle's pivot, a top element's world
// position is the pivot in screen pixels. The anchors (fractions of the parent rectangle) give
// the anchor reference point, the pivot's point between them, and the anchored position is the
// pivot's offset from that point. When the parent rectangle, the anchors or the pivot change,
// the element keeps its anchored position: the transform follows the next time the rectangle
// is read (the hit test reads every element under the pointer each frame). A move to another
// parent keeps the transform as the move left it.
//
// Size = (anchorMax - anchorMin) * parent size + sizeOffset, so with equal anchors sizeOffset is
// the size, and with anchors (0,0)-(1,1) it is how much larger than the parent the element is.
class UIRect : public Component {
public:
    // Placed data: nothing to do per frame.
    UIRect() { SkipFrameCalls(); }

public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeOffset{100.0f};

    static void Describe(Fields<UIRect>& f);

    void OnCreate() override;

    glm::vec2 Size() const;
    // Sets sizeOffset so that the size becomes `size`.
    void SetSize(glm::vec2 size);
    glm::vec2 AnchoredPosition();
    void SetAnchoredPosition(glm::vec2 position);

    // The rectangle around the pivot in the element's own local space.
    Rect LocalRect() const;
    // The rectangle's bounds in screen pixels (rotations and scales of the tree included).
    Rect ScreenRect();
    // Whether a screen point lies on the rectangle; an element scaled to nothing has no area.
    bool Contains(glm::vec2 screenPoint);

    // The parent object's rectangle; null for a top element (its parent is the screen).
    UIRect* ParentRect() const;

private:
    glm::vec2 ParentSize() const;
    glm::vec2 AnchorReference() const;  // in the parent's space
    glm::vec2 PivotInParent() const;
    void SetPivotInParent(glm::vec2 p);
    // Moves the transform after a change of the parent size, anchors or pivot.
    void Sync();
    // Syncs every rectangle from the top of the tree down to this one.
    void SyncChain();

    glm::vec2 _lastReference{0.0f};
    const Node* _lastParent = nullptr;
    bool _placed = false;
};

}  // namespace platform
