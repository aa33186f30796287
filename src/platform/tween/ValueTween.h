#pragma once
#include <functional>
#include <utility>

#include "platform/tween/TweenCore.h"

namespace platform {

// Drives one value (float or a glm vector) through a getter and a setter. The start value is
// read from the getter when the delay is over, so a tween queued behind others starts from
// wherever they left the value.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {}

protected:
    void Begin() override {
        _start = _getter ? _getter() : T{};
        _to = relative ? _start + _end : _end;
        _change = _to - _start;
    }

    void Render(int loop, double time) override {
        float f = duration > 0.0f ? static_cast<float>(time / duration) : 1.0f;
        if (loopType == RepeatKind::PingPong && (loop & 1)) f = 1.0f - f;
        const float e = EaseValue(ease, f);
        // Written as a blend of the two ends so that 0 and 1 give them exactly.
        if (loopType == RepeatKind::Incremental && loop > 0) {
            const T shift = _change * static_cast<float>(loop);
            Set((_start + shift) * (1.0f - e) + (_to + shift) * e);
        } else {
            Set(_start * (1.0f - e) + _to * e);
        }
    }

    void ShowStart() override { Set(_start); }

private:
    void Set(const T& value) {
        if (_setter) _setter(value);
    }

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _end;
    T _start{};
    T _to{};
    T _change{};
};

}  // namespace platform
