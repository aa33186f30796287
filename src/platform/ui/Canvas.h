#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"

namespace platform {

class Node;

// A layer of screen elements. Elements are drawn, and hit, in the order of the layer they
// belong to, then in tree order (later siblings and children over earlier ones). An element
// belongs to the nearest canvas above it that sets its own draw order, or else to the outermost
// canvas above it, whose drawOrder always counts; elements under no canvas are in layer 0.
class Canvas : public Component {
public:
    // Placed data: nothing to do per frame.
    Canvas() { SkipFrameCalls(); }

public:
    bool ownDrawOrder = false;
    int drawOrder = 0;

    static void Describe(Fields<Canvas>& f);

    // The draw order of the layer `object` is drawn in.
    static int DrawOrderOf(const Node& object);
};

}  // namespace platform
