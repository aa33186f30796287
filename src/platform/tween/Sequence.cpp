/*
 * Runs a timeline as one tween whose value is the state of its items. Placing an item stretches
 * the duration to cover it; the base class turns elapsed time into a pass and a time within it,
 * and Render drives the items there through Play. Callbacks can stop the sequence or add items in
 * the middle of this, so the loops go by index and check IsAlive. The handle's methods forward to
 * the shared core and do nothing without one.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace platform {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

bool SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!tween || tween.get() == this) return false;
    if (tween->nested || tween->started || !tween->IsAlive()) {
        Log::Warning("A tween that is already playing, ended or in a sequence cannot be placed in a sequence");
        return false;
    }
    if (tween->loops < 0) {
        Log::Warning("An endless tween placed in a sequence plays once");
        // Must come before Length() is read below, which is -1 for an endless tween.
        tween->loops = 1;
    }
    // Makes a second placement of the same tween fail the check above.
    tween->nested = true;
    at = std::max(0.0, at);
    _items.push_back(Item{at, tween, nullptr, false});
    _lastAt = at;
    // Length is read once, so delay and repeats must be set before placing. A tween at 2 s with
    // delay 0.5, duration 1 and 3 loops ends at 2 + 3.5 = 5.5 s.
    duration = std::max(duration, static_cast<float>(at + tween->Length()));
    return true;
}

void SequenceCore::PlaceCallback(double at, std::function<void()> fn) {
    at = std::max(0.0, at);
    _items.push_back(Item{at, nullptr, std::move(fn), false});
    duration = std::max(duration, static_cast<float>(at));
}

// Finishes each pass that the time has left behind, so a long frame skips no items. With a
// duration of 1, going from 0.8 to 2.3 plays pass 0 to its end, rewinds, does the same for pass 1,
// then plays pass 2 to 0.3.
void SequenceCore::Render(int loop, double time) {
    while (_loop < loop) {
        Play(duration);
        if (!IsAlive()) return;
        ++_loop;
        RewindItems();
    }
    Play(time);
}

void SequenceCore::Play(double to) {
    // By index: a callback may place more items, which moves the vector.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].done || to + kTimeEpsilon < _items[i].at) continue;
        if (_items[i].tween) {
            // An own reference, since callbacks run by GoTo may grow the vector and move the item.
            std::shared_ptr<TweenCore> tween = _items[i].tween;
            tween->GoTo(to - _items[i].at);
            if (!tween->IsAlive()) _items[i].done = true;
        } else {
            // Marked before the call, so that a callback leading back into Play does not run
            // again.
            _items[i].done = true;
            auto fn = _items[i].callback;
            if (fn) fn();
        }
        if (!IsAlive()) return;
    }
}

void SequenceCore::RewindItems() {
    // Backwards, so that where two tweens drive the same value the earlier one shows last.
    for (std::size_t i = _items.size(); i-- > 0;) {
        _items[i].done = false;
        // A tween that was stopped by itself stays stopped in later passes.
        if (_items[i].tween) _items[i].tween->Rewind();
    }
}

void SequenceCore::ShowStart() {
    _loop = 0;
    RewindItems();
}

// Runs before the sequence's own onEnd, so the items' end callbacks come first; items that have
// already ended ignore the Stop.
void SequenceCore::OnStopped() {
    for (std::size_t i = 0; i < _items.size(); ++i)
        if (_items[i].tween) _items[i].tween->Stop(false);
}

// Ends the sequence and its items, nested sequences included, without running their callbacks.
void SequenceCore::Abandon() {
    TweenCore::Abandon();
    for (auto& item : _items)
        if (item.tween) item.tween->Abandon();
}

Sequence& Sequence::Place(double at, const std::shared_ptr<TweenCore>& tween) {
    if (_core) _core->Place(at, tween);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Place(Duration(), tween.Core()); }

Sequence& Sequence::Append(const Sequence& sequence) { return Place(Duration(), sequence.Core()); }

// Only placed tweens and sequences move LastAt: after a 1 s tween at 0 and an interval, Join still
// starts at 0.
Sequence& Sequence::Join(const Tween& tween) { return _core ? Place(_core->LastAt(), tween.Core()) : *this; }

Sequence& Sequence::Insert(float at, const Tween& tween) { return Place(at, tween.Core()); }

Sequence& Sequence::AppendInterval(float seconds) {
    if (_core && seconds > 0.0f) _core->Extend(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // An item appended next gets the same time but plays after this callback, because items run in
    // placing order.
    if (_core) _core->PlaceCallback(_core->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (_core) _core->PlaceCallback(at, std::move(fn));
    return *this;
}

Sequence& Sequence::StartAfter(float seconds) {
    if (_core) _core->delay = std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::Repeat(int count) {
    if (_core) _core->loops = count < 0 ? -1 : std::max(count, 1);
    return *this;
}

Sequence& Sequence::UseUnscaledTime(bool unscaled) {
    if (_core) _core->unscaled = unscaled;
    return *this;
}

Sequence& Sequence::BelongTo(const void* target) {
    if (_core) _core->target = target;
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> fn) {
    if (_core) _core->onUpdate = std::move(fn);
    return *this;
}

Sequence& Sequence::OnFinish(std::function<void()> fn) {
    if (_core) _core->onFinish = std::move(fn);
    return *this;
}

Sequence& Sequence::OnEnd(std::function<void()> fn) {
    if (_core) _core->onEnd = std::move(fn);
    return *this;
}

void Sequence::Stop(bool complete) {
    if (_core) _core->Stop(complete);
}

}  // namespace platform
