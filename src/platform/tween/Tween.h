#pragma once
#include <functional>
#include <memory>

#include "platform/tween/TweenCore.h"

namespace platform {

// A handle to one tween: cheap to copy, all copies see the same tween. Setters return the
// handle so they chain; set them in the frame the tween is made (it starts moving next frame).
// An empty handle, or one whose tween has ended, takes every call harmlessly.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    Tween& Easing(Ease ease);
    Tween& StartAfter(float seconds);
    // count -1 loops forever; 0 and 1 both mean a single pass.
    Tween& Repeat(int count, RepeatKind type = RepeatKind::Restart);
    // true: counts unscaled time (goes on while the game's time scale is 0).
    Tween& UseUnscaledTime(bool unscaled);
    // The object the tween belongs to, for Tweens::Stop(target) and Tweens::IsTweening.
    Tween& BelongTo(const void* target);
    // The end value is an offset from the start value.
    Tween& AsOffset(bool relative = true);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnFinish(std::function<void()> fn);
    // Runs once when the tween ends, completed or stopped.
    Tween& OnEnd(std::function<void()> fn);

    // Waiting for its delay or playing.
    bool IsActive() const { return _core && _core->IsAlive(); }
    // Past its delay and not yet ended.
    bool IsPlaying() const { return _core && _core->status == TweenCore::Status::Playing; }
    bool IsComplete() const { return _core && _core->status == TweenCore::Status::Complete; }
    // Seconds counted so far, delay included.
    float Elapsed() const { return _core ? static_cast<float>(_core->elapsed) : 0.0f; }
    // With complete, jumps to the end value and runs the completion first.
    void Stop(bool complete = false);

    const std::shared_ptr<TweenCore>& Core() const { return _core; }

private:
    std::shared_ptr<TweenCore> _core;
};

}  // namespace platform
