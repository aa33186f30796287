/*
 * Forwards each setting to the shared core, where it is read as the tween plays, and skips the
 * call when the handle is empty.
 */
#include "platform/tween/Tween.h"

namespace platform {

Tween& Tween::Easing(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}

Tween& Tween::StartAfter(float seconds) {
    // The comparison also turns NaN into no delay.
    if (_core) _core->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::Repeat(int count, RepeatKind type) {
    if (_core) {
        // Any negative count becomes -1 and 0 becomes 1, so the core never holds a loop count of 0
        // from here.
        _core->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::UseUnscaledTime(bool unscaled) {
    if (_core) _core->unscaled = unscaled;
    return *this;
}

Tween& Tween::BelongTo(const void* target) {
    if (_core) _core->target = target;
    return *this;
}

Tween& Tween::AsOffset(bool relative) {
    if (_core) _core->relative = relative;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (_core) _core->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnFinish(std::function<void()> fn) {
    if (_core) _core->onFinish = std::move(fn);
    return *this;
}

Tween& Tween::OnEnd(std::function<void()> fn) {
    if (_core) _core->onEnd = std::move(fn);
    return *this;
}

void Tween::Stop(bool complete) {
    // Does nothing once the tween has ended, so its end callbacks do not run twice.
    if (_core) _core->Stop(complete);
}

}  // namespace platform
