/*
 * Every call here looks up the current runner afresh, so no state is kept between calls. A new
 * tween is set up on its core first, then shared with the runner, then wrapped in the handle that
 * the caller gets.
 */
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

Tween Tweens::CallAfter(float seconds, std::function<void()> fn, bool unscaled) {
    auto core = std::make_shared<IntervalTween>();
    // Negative seconds, and NaN, which fails the comparison, count as zero.
    core->duration = seconds > 0.0f ? seconds : 0.0f;
    core->unscaled = unscaled;
    core->onFinish = std::move(fn);
    // Passes a copy of the pointer, because the handle below takes this one by move.
    Runner().Add(core);
    return Tween(std::move(core));
}

int Tweens::Stop(const void* target, bool complete) { return Runner().Stop(target, complete); }

int Tweens::StopAll(bool complete) { return Runner().StopAll(complete); }

bool Tweens::IsTweening(const void* target) { return Runner().IsTweening(target); }

}  // namespace platform
