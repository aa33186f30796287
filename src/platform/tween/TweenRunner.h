#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace platform {

struct FrameClock;

// Owns and plays every tween of a world. The engine calls Update once per frame, in phase 7.
//
// A tween counts from the frame in which it was made: it first moves in the next frame's
// Update and completes in the first Update at or after its end. With a frame clock the runner
// reads the frame number from it, so a tween made earlier in the same frame (in OnUpdate, say)
// waits for the next frame; without one each Update call counts as a new frame.
//
// Callbacks may make and stop tweens while Update runs: new ones wait for the next Update,
// stopped ones are skipped and dropped at the end.
class TweenRunner {
public:
    explicit TweenRunner(const FrameClock* clock = nullptr);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // The runner that Tweens works on; the engine sets its own.
    static TweenRunner* Current();
    static void SetCurrent(TweenRunner* runner);
    static void ResetStatics();

    void Add(std::shared_ptr<TweenCore> tween);
    void Update(float scaledDt, float unscaledDt);

    // Tweens (and sequences) with this target; returns how many were live.
    int Stop(const void* target, bool complete = false);
    // Every live tween; without complete the values stay where they are.
    int StopAll(bool complete = false);
    bool IsTweening(const void* target) const;
    std::size_t ActiveCount() const;

private:
    std::int64_t FrameNow() const;
    template <class Pred>
    int StopWhere(Pred pred, bool complete);
    void Compact();

    const FrameClock* _clock;
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    std::int64_t _updates = 0;
    int _walking = 0;
};

}  // namespace platform
