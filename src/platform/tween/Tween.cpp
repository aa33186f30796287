#include "platform/tween/Tween.h"

namespace platform {

Tween& Tween::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core) _core->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::Repeat(int count, RepeatKind type) {
    if (_core) {
        _core->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::UseUnscaledTime(bool unscaled) {
    if (_core) _core->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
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

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (_core) _core->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnEnd(std::function<void()> fn) {
    if (_core) _core->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (_core) _core->Kill(complete);
}

}  // namespace platform
