#include "platform/tween/Tweens.h"

#include <stdexcept>

namespace platform {

namespace {

// A stretch of time with nothing to show: the body of a delayed call.
class IntervalTween final : public TweenCore {
protected:
    void Render(int, double) override {}
    void ShowStart() override {}
};

}  // namespace

TweenRunner& Tweens::Runner() {
    TweenRunner* runner = TweenRunner::Current();
    if (!runner) throw std::logic_error("no tween runner is running");
    return *runner;
}

platform::Sequence Tweens::Sequence() {
    auto core = std::make_shared<SequenceCore>();
    Runner().Add(core);
    return platform::Sequence(std::move(core));
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
    auto core = std::make_shared<IntervalTween>();
    core->duration = seconds > 0.0f ? seconds : 0.0f;
    core->unscaled = unscaled;
    core->onComplete = std::move(fn);
    Runner().Add(core);
    return Tween(std::move(core));
}

int Tweens::Kill(const void* target, bool complete) { return Runner().Kill(target, complete); }

int Tweens::KillAll(bool complete) { return Runner().KillAll(complete); }

bool Tweens::IsTweening(const void* target) { return Runner().IsTweening(target); }

}  // namespace platform
