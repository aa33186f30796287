#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"

namespace platform {

class Node;

// Settings for a whole subtree of screen elements (one group per object): the alphas of the
// enabled groups from an element up to the top multiply, and an element is interactable (or
// takes pointer hits) only while every enabled group above it allows it.
class ElementGroup : public Component {
public:
    // Placed data: nothing to do per frame.
    ElementGroup() { SkipFrameCalls(); }

public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;

    static void Describe(Fields<ElementGroup>& f);

    static float AlphaOf(const Node& object);
    static bool InteractableOf(const Node& object);
    static bool BlocksPointerOf(const Node& object);
};

}  // namespace platform
