#pragma once

namespace platform {

// The standard easing curves. `Default` is what a tween uses unless told otherwise.
enum class Ease {
    Default,  // OutQuad
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,  // overshoot 1.70158: about 10% past the ends
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for t in [0, 1]; t outside is clamped, so 0 and 1 map exactly to 0 and 1.
// Back and Elastic leave [0, 1] in between.
float EaseValue(Ease ease, float t);

}  // namespace platform
