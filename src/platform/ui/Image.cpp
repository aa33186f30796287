/*
 * Registers the image for content and decides, point by point, which part of the rectangle a
 * partial fill draws.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<Image>("Image");
static const bool kFillMethods =
    ContentRegistry::RegisterEnum<FillMethod>({{"None", 0}, {"Horizontal", 1}, {"Radial", 2}});

void Image::Describe(Fields<Image>& f) {
    DescribeGraphic(f);
    f.Field("sprite", &Image::sprite);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillAmount", &Image::_fillAmount);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillClockwise", &Image::fillClockwise);
}

// Clamped on reading as well, since content fills the field without going through the setter.
float Image::FillAmount() const { return std::clamp(_fillAmount, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

bool Image::FillCovers(glm::vec2 uv) const {
    const float fill = FillAmount();
    switch (fillMethod) {
        case FillMethod::None: return true;
        // With a fill of 0.25, origin 1 covers x from 0.75 up; any other origin covers x up to
        // 0.25.
        case FillMethod::Horizontal: return fillOrigin == 1 ? uv.x >= 1.0f - fill : uv.x <= fill;
        case FillMethod::Radial: {
            // A sweep just below zero can round to a whole turn below, which the strict comparison
            // would reject even for a full pie.
            if (fill >= 1.0f) return true;
            constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
            // Angles counter-clockwise from the +x axis of the bottom, right, top and left sides.
            constexpr float kOrigins[] = {-0.25f * kTurn, 0.0f, 0.25f * kTurn, 0.5f * kTurn};
            const float origin = kOrigins[std::clamp(fillOrigin, 0, 3)];
            const float angle = std::atan2(uv.y - 0.5f, uv.x - 0.5f);
            float sweep = std::fmod(fillClockwise ? origin - angle : angle - origin, kTurn);
            // fmod keeps the sign of its dividend, so negative sweeps are brought into the turn.
            // Clockwise from the top, the left side is 0.25 - 0.5 = -0.25, hence 0.75 of a turn.
            if (sweep < 0.0f) sweep += kTurn;
            return sweep < fill * kTurn;
        }
    }
    return true;
}

}  // namespace platform
