#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenCore.h"

namespace platform {

// The timeline behind a Sequence: tweens and callbacks placed at fixed times. Each pass plays
// its items forward in the order they were placed; a looping sequence shows its tweens' start
// values again before the next pass. Tweens placed in it keep their own delay, ease and
// loops (an endless one plays once) but count the sequence's time.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        double at = 0.0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
        bool done = false;  // in the current pass
    };

    // Places a tween that has not begun at `at`; returns false (and logs) when it cannot.
    bool Place(double at, const std::shared_ptr<TweenCore>& tween);
    void PlaceCallback(double at, std::function<void()> fn);
    void Extend(double seconds) { duration += static_cast<float>(seconds); }
    double LastAt() const { return _lastAt; }
    void Abandon() override;

protected:
    void Render(int loop, double time) override;
    void ShowStart() override;
    void OnStopped() override;

private:
    void Play(double to);
    void RewindItems();

    std::vector<Item> _items;
    int _loop = 0;
    double _lastAt = 0.0;
};

// A handle to a sequence: Append places an item at the current end, Join beside the item
// placed last, Insert at a given time. Build it in the frame it is made; it starts playing in
// the next one, like any tween.
class Sequence {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : _core(std::move(core)) {}

    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    Sequence& StartAfter(float seconds);
    // Passes of the whole timeline, each from the start; -1 forever.
    Sequence& Repeat(int count);
    Sequence& UseUnscaledTime(bool unscaled);
    Sequence& BelongTo(const void* target);
    Sequence& OnUpdate(std::function<void()> fn);
    Sequence& OnFinish(std::function<void()> fn);
    Sequence& OnEnd(std::function<void()> fn);

    bool IsActive() const { return _core && _core->IsAlive(); }
    bool IsPlaying() const { return _core && _core->status == TweenCore::Status::Playing; }
    bool IsComplete() const { return _core && _core->status == TweenCore::Status::Complete; }
    float Elapsed() const { return _core ? static_cast<float>(_core->elapsed) : 0.0f; }
    // One pass of the timeline.
    float Duration() const { return _core ? _core->duration : 0.0f; }
    // With complete, plays every remaining item to its end (callbacks included) first.
    void Stop(bool complete = false);

    const std::shared_ptr<SequenceCore>& Core() const { return _core; }

private:
    Sequence& Place(double at, const std::shared_ptr<TweenCore>& tween);

    std::shared_ptr<SequenceCore> _core;
};

}  // namespace platform
