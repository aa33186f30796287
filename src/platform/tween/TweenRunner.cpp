#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"

namespace platform {

namespace {

TweenRunner* gCurrent = nullptr;

// A callback that throws ends its own tween only; the frame goes on.
template <class Fn>
void Guarded(TweenCore& tween, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("A tween callback failed: ") + e.what());
        tween.Abandon();
    } catch (...) {
        Log::Error("A tween callback failed with an unknown error");
        tween.Abandon();
    }
}

}  // namespace

static const bool kStatics = Statics::Register(&TweenRunner::ResetStatics);

TweenRunner::TweenRunner(const FrameClock* clock) : _clock(clock) {}

TweenRunner::~TweenRunner() {
    // Handles may outlive the runner; they should read as ended, with no callbacks run
    // against a world that is going away.
    for (auto& tween : _tweens) tween->Abandon();
    if (gCurrent == this) gCurrent = nullptr;
}

TweenRunner* TweenRunner::Current() { return gCurrent; }

void TweenRunner::SetCurrent(TweenRunner* runner) { gCurrent = runner; }

void TweenRunner::ResetStatics() { gCurrent = nullptr; }

std::int64_t TweenRunner::FrameNow() const { return _clock ? _clock->frameCount : _updates; }

void TweenRunner::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    tween->createdFrame = FrameNow();
    _tweens.push_back(std::move(tween));
}

void TweenRunner::Update(float scaledDt, float unscaledDt) {
    ++_updates;
    const std::int64_t frame = FrameNow();
    ++_walking;
    // By index and up to the count at the start: callbacks may add tweens, which move the
    // vector and wait for the next Update anyway.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* tween = _tweens[i].get();
        if (!tween->IsAlive() || tween->nested || tween->createdFrame >= frame) continue;
        const double dt = tween->unscaled ? unscaledDt : scaledDt;
        Guarded(*tween, [&] { tween->Advance(dt); });
    }
    --_walking;
    Compact();
}

template <class Pred>
int TweenRunner::StopWhere(Pred pred, bool complete) {
    int stopped = 0;
    ++_walking;
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* tween = _tweens[i].get();
        if (!tween->IsAlive() || tween->nested || !pred(*tween)) continue;
        ++stopped;
        Guarded(*tween, [&] { tween->Stop(complete); });
    }
    --_walking;
    Compact();
    return stopped;
}

int TweenRunner::Stop(const void* target, bool complete) {
    if (!target) return 0;
    return StopWhere([target](const TweenCore& t) { return t.target == target; }, complete);
}

int TweenRunner::StopAll(bool complete) {
    return StopWhere([](const TweenCore&) { return true; }, complete);
}

bool TweenRunner::IsTweening(const void* target) const {
    if (!target) return false;
    return std::any_of(_tweens.begin(), _tweens.end(), [target](const std::shared_ptr<TweenCore>& t) {
        return t->target == target && t->IsAlive() && !t->nested;
    });
}

std::size_t TweenRunner::ActiveCount() const {
    auto live = [](const std::shared_ptr<TweenCore>& t) { return t->IsAlive() && !t->nested; };
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), live));
}

void TweenRunner::Compact() {
    if (_walking > 0) return;  // a Stop from inside Update: the walk compacts when it ends
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return !t->IsAlive() || t->nested; });
}

}  // namespace platform
