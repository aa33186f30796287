#pragma once
#include <glm/vec2.hpp>

#include "platform/content/FieldsFwd.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

// How much of an image is drawn: all of it, a strip growing from one side, or a pie growing
// round the centre.
enum class FillMethod { None, Horizontal, Radial };

// A sprite (or a plain rectangle of its colour) filling the element's rectangle, optionally
// only in part. `fillOrigin` is the side the fill starts from: for Horizontal 0 left, 1 right;
// for Radial 0 bottom, 1 right, 2 top, 3 left, sweeping clockwise or counter-clockwise.
class Image : public Graphic {
public:
    Sprite* sprite = nullptr;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;

    static void Describe(Fields<Image>& f);

    // From 0 to 1; values outside are clamped.
    float FillAmount() const;
    void SetFillAmount(float amount);

    // Whether the point `uv` of the rectangle ((0,0) bottom left, (1,1) top right) is drawn.
    bool FillCovers(glm::vec2 uv) const;

private:
    float _fillAmount = 1.0f;
};

}  // namespace platform
