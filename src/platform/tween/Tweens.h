#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/ValueTween.h"

namespace platform {

// Makes tweens on TweenRunner::Current(). A shorthand for one kind of value is one line over
// To: read and write the value, and name its owner as the target, e.g.
//   return Tweens::To<float>([t] { return t->Alpha(); }, [t](float a) { t->SetAlpha(a); },
//                            alpha, seconds).BelongTo(t);
class Tweens {
public:
    // Drives a value from what the getter reads when the tween starts (after its delay) to
    // endValue over `duration` seconds of game time. T is float or a glm vector (vec2, vec3,
    // vec4 for colours); it is taken from endValue.
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue);
        core->duration = duration > 0.0f ? duration : 0.0f;
        Runner().Add(core);
        return Tween(std::move(core));
    }

    static platform::Sequence Sequence();
    // Calls fn once `seconds` have passed; counts unscaled time unless told otherwise, so the
    // game's time scale does not hold it back. Stopping the handle cancels the call.
    static Tween CallAfter(float seconds, std::function<void()> fn, bool unscaled = true);

    // See TweenRunner. Tweens inside a sequence answer to the sequence, not to their target.
    static int Stop(const void* target, bool complete = false);
    static int StopAll(bool complete = false);
    static bool IsTweening(const void* target);

    // The current runner; throws std::logic_error when there is none.
    static TweenRunner& Runner();
};

}  // namespace platform
