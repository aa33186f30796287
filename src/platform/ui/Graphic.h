#pragma once
#include <glm/vec4.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class UIRect;

// A visible screen element (Image, Label): a colour and whether the element takes pointer hits.
// It needs a UIRect on its object and adds a default one when it is created without. While
// active and enabled it is known to the hit test of its engine.
class Graphic : public Component {
public:
    // Placed data: nothing to do per frame.
    Graphic() { SkipFrameCalls(); }

public:
    glm::vec4 colour{1.0f};
    bool pointerTarget = true;

    float Alpha() const { return colour.a; }
    void SetAlpha(float alpha) { colour.a = alpha; }
    // The alpha it is drawn with: its own times that of the canvas groups above it.
    float DrawnAlpha() const;

    UIRect* Rect() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    static void DescribeGraphic(auto& f) {
        f.Field("colour", &Graphic::colour);
        f.Field("pointerTarget", &Graphic::pointerTarget);
    }

private:
    mutable Ref<UIRect> _rect;
};

}  // namespace platform
