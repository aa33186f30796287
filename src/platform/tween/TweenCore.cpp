#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Frame lengths such as 1/40 s do not add up exactly; a point within this much of a boundary
// counts as reached (the same tolerance as routine waits).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void TweenCore::Advance(double dt) {
    if (dt <= 0.0) {
        if (started) return;  // time stands still: nothing to show
        dt = 0.0;
    }
    GoTo(elapsed + dt);
}

bool TweenCore::Start() {
    if (!started) {
        started = true;
        status = Status::Playing;
        Begin();
    }
    return IsAlive();
}

int TweenCore::LoopAt(double time) const {
    if (duration <= 0.0f) return 0;
    return static_cast<int>(std::floor((time + kTimeEpsilon) / duration));
}

void TweenCore::GoTo(double time) {
    if (!IsAlive()) return;
    elapsed = time;
    if (time + kTimeEpsilon < delay) return;
    if (!Start()) return;
    const double t = std::max(0.0, time - delay);
    const bool done = duration <= 0.0f || (loops > 0 && t + kTimeEpsilon >= static_cast<double>(duration) * loops);
    if (done) {
        Render(std::max(loops, 1) - 1, duration);
    } else {
        const int loop = LoopAt(t);
        Render(loop, std::clamp(t - static_cast<double>(loop) * duration, 0.0, static_cast<double>(duration)));
    }
    if (!IsAlive()) return;
    if (onUpdate) onUpdate();
    if (done && status == Status::Playing) Finish(Status::Complete);
}

void TweenCore::Stop(bool complete) {
    if (!IsAlive()) return;
    if (!complete) {
        OnStopped();
        Finish(Status::Stopped);
        return;
    }
    if (!Start()) return;
    // An endless tween ends with the loop it is in.
    const int last = loops > 0 ? loops - 1 : LoopAt(std::max(0.0, elapsed - delay));
    Render(last, duration);
    if (!IsAlive()) return;
    if (onUpdate) onUpdate();
    if (status == Status::Playing) Finish(Status::Complete);
}

void TweenCore::Abandon() { status = Status::Stopped; }

void TweenCore::Rewind() {
    elapsed = 0.0;
    if (status == Status::Stopped) return;
    status = started ? Status::Playing : Status::Waiting;
    if (started) ShowStart();
}

double TweenCore::Length() const {
    if (loops < 0) return -1.0;
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

void TweenCore::Finish(Status how) {
    status = how;
    // Copies: a callback may replace the callbacks of its own tween.
    if (how == Status::Complete && onFinish) {
        auto fn = onFinish;
        fn();
    }
    if (onEnd) {
        auto fn = onEnd;
        fn();
    }
}

}  // namespace platform
