/*
 * Runs coroutines and delayed actions against the engine's clock. Start runs a routine up to its
 * first wait; ResumeWaiting, ResumeEndOfFrame and RunTimed later continue whatever is due. Each
 * resume goes through Step, which records the new wait or passes an ended routine to Finish.
 * Stopping, failing or finishing can happen while a list is being walked, so Finish marks the list
 * and Compact removes the entries once no walk is under way.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
// Frame lengths such as 1/40 s do not add up exactly; a wait that ends within this much of a
// frame's time counts as over in that frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Stores only the request. Step turns it into a deadline once the coroutine has suspended, because
// the awaiter has no access to the clock.
void Wait::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    s->wait = kind;
    s->waitAmount = amount;
    s->condition = std::move(condition);
    s->waitArmed = false;
}

void RoutineHandle::Stop() {
    if (!_state || _state->status != RoutineState::Status::Running) return;
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->Routines().Stop(_state);
    } else {
        // Without an engine there is no scheduler to call, so only the status changes here.
        _state->status = RoutineState::Status::Stopped;
    }
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// The first step runs before this returns, so the handle may already report the routine as
// finished or failed. An empty routine counts as finished and is never listed.
RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
    auto state = std::make_shared<RoutineState>();
    state->id = _nextId++;
    if (!routine.Valid()) {
        state->status = RoutineState::Status::Finished;
        return RoutineHandle(state);
    }
    auto handle = routine.Release();
    // The promise holds a plain pointer, and nested routines copy it from their parent. The shared
    // state must therefore outlive the coroutine frames.
    handle.promise().state = state.get();
    state->root = handle;
    state->leaf = handle;
    if (owner) {
        state->hasOwner = true;
        state->owner = owner;
        state->ownerToken = owner->Token();
        state->ownerName = owner->node().Name() + " (" + owner->TypeName() + ")";
        const_cast<Component*>(owner)->_routineCount++;
    } else {
        state->ownerName = "routine service";
    }
    // Listed before the first step, so that a stop request made by that step can find it.
    _routines.push_back(state);
    Step(state);
    return RoutineHandle(state);
}

// Runs the innermost routine of the chain up to its next suspension. The caller must hold its own
// reference to the state, because the list entry may move or go meanwhile.
void RoutineScheduler::Step(const std::shared_ptr<RoutineState>& state) {
    state->wait = RoutineState::WaitKind::None;
    state->resuming = true;
    state->leaf.resume();
    state->resuming = false;
    // An exception in a nested routine ends the whole chain; it is not passed on to the routine
    // awaiting it.
    if (state->error) {
        try {
            std::rethrow_exception(state->error);
        } catch (const std::exception& e) {
            Log::Error("Routine of " + state->ownerName + " failed: " + e.what());
        } catch (...) {
            Log::Error("Routine of " + state->ownerName + " failed with an unknown error");
        }
        state->status = RoutineState::Status::Failed;
    }
    // Also reached when the step stopped its own routine: Finish had to leave the running frame
    // alone and does its work now.
    if (state->status != RoutineState::Status::Running) {
        Finish(state);
        return;
    }
    if (state->wait == RoutineState::WaitKind::EndOfFrame) _endOfFrameWaits = true;
    // Deadlines count from the clock of the frame in which the wait began: two seconds asked at
    // time 5 end at 7.
    if (!state->waitArmed) {
        state->waitArmed = true;
        // An end-of-frame wait that begins during the end of a frame waits for the next one.
        state->waitFrame =
            _clock.frameCount + (_inEndOfFrame && state->wait == RoutineState::WaitKind::EndOfFrame ? 1 : 0);
        if (state->wait == RoutineState::WaitKind::Seconds) state->waitUntil = _clock.time + state->waitAmount;
        if (state->wait == RoutineState::WaitKind::RealSeconds)
            state->waitUntil = _clock.realTimeSinceStart + state->waitAmount;
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->resuming) return;  // the running step ends first; Step finishes it then
    if (state->root) {
        // Cleared before the frame is destroyed, because destructors in the frame can call back
        // into the scheduler and must not destroy it twice. Nested routines are held by their
        // parent's frame and go with the root.
        auto root = std::exchange(state->root, {});
        state->leaf = {};
        root.destroy();
    }
    state->condition = nullptr;
    if (state->hasOwner) {
        state->hasOwner = false;
        // The owner may be gone already; its token tells whether the pointer can still be used.
        if (!state->ownerToken.expired())
            const_cast<Component*>(static_cast<const Component*>(state->owner))->_routineCount--;
    }
    _compactDue = true;
    // During a walk, erasing would shift the entries under the walker's index, so the walker
    // compacts at its end.
    if (_walking == 0) Compact();
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->status != RoutineState::Status::Running) return;
    state->status = RoutineState::Status::Stopped;
    Finish(state);
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    // Start and Finish keep this count, which spares components without routines a search of the
    // list.
    if (owner->_routineCount == 0) return;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        auto state = _routines[i];
        if (state->hasOwner && state->owner == owner) Stop(state);
    }
}

void RoutineScheduler::StopAll() {
    ++_walking;
    for (std::size_t i = 0; i < _routines.size(); ++i) Stop(_routines[i]);
    --_walking;
    Compact();
    _timed.clear();
}

void RoutineScheduler::Compact() {
    if (!_compactDue) return;
    _compactDue = false;
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) {
        // A routine stopped by its own step stays until that step ends; Step then calls Finish,
        // which asks for another compaction.
        return s->status != RoutineState::Status::Running && !s->resuming;
    });
}

bool RoutineScheduler::WaitIsOver(RoutineState& s) const {
    if (s.waitFrame >= _clock.frameCount) return false;  // never in the frame the wait began
    switch (s.wait) {
        case RoutineState::WaitKind::None: return true;
        case RoutineState::WaitKind::Seconds: return _clock.time + kTimeEpsilon >= s.waitUntil;
        case RoutineState::WaitKind::RealSeconds: return _clock.realTimeSinceStart + kTimeEpsilon >= s.waitUntil;
        case RoutineState::WaitKind::Frames:
            // Three frames asked in frame 10 end in frame 13. Zero behaves like one, because of
            // the check at the top.
            return _clock.frameCount - s.waitFrame >= static_cast<std::int64_t>(s.waitAmount);
        case RoutineState::WaitKind::Until: return !s.condition || s.condition();
        case RoutineState::WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeWaiting() {
    ++_walking;
    // Routines started during this walk already ran their first step; their waits began now.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        RoutineState* s = _routines[i].get();
        if (s->status != RoutineState::Status::Running || s->wait == RoutineState::WaitKind::EndOfFrame) continue;
        // A routine must not run on after its component is destroyed, since its frame may refer to
        // that component.
        if (s->hasOwner && s->ownerToken.expired()) {
            Stop(_routines[i]);
            continue;
        }
        bool over = false;
        try {
            over = WaitIsOver(*s);
        } catch (const std::exception& e) {
            // Conditions run outside the coroutine, so its promise does not catch what they throw.
            // Only this routine fails; the walk goes on.
            Log::Error("Routine of " + s->ownerName + " failed: " + e.what());
            s->status = RoutineState::Status::Failed;
            Finish(_routines[i]);
            continue;
        }
        if (over) {
            auto keep = _routines[i];  // the list may grow while the step runs
            Step(keep);
        }
    }
    --_walking;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Nothing waits: the list was compacted when its last routine finished outside a walk.
    if (!_endOfFrameWaits) return;
    // Cleared before the walk, so that a step which waits for the end of a frame again can set it
    // for the next one.
    _endOfFrameWaits = false;
    ++_walking;
    // Makes Step stamp new end-of-frame waits with the next frame: one begun at the end of frame 7
    // gets 8 and is resumed at the end of frame 8.
    _inEndOfFrame = true;
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        const RoutineState& s = *_routines[i];
        if (s.status != RoutineState::Status::Running || s.wait != RoutineState::WaitKind::EndOfFrame) continue;
        // Waits that began between frames (a routine started from outside the frame) end at
        // the end of the next frame.
        if (s.waitFrame > _clock.frameCount) {
            _endOfFrameWaits = true;
            continue;
        }
        auto keep = _routines[i];  // the list may grow while the step runs
        Step(keep);
    }
    _inEndOfFrame = false;
    --_walking;
    Compact();
}

void RoutineScheduler::RunAfterFrames(int frames, std::function<void()> action) {
    Timed t;
    t.byFrames = true;
    t.frame = _clock.frameCount;
    // Zero or negative counts mean the next frame.
    t.frames = std::max(frames, 1);
    t.action = std::move(action);
    _timed.push_back(std::move(t));
}

void RoutineScheduler::RunAfterSeconds(double seconds, std::function<void()> action) {
    Timed t;
    t.frame = _clock.frameCount;
    t.due = _clock.time + seconds;
    t.action = std::move(action);
    _timed.push_back(std::move(t));
}

// The owner must not be null, as its token is taken here. The action first runs after `delay` and
// then repeats if `every` is above zero; otherwise it runs once.
void RoutineScheduler::Invoke(const Component* owner, std::function<void()> fn, double delay, double every) {
    Timed t;
    t.frame = _clock.frameCount;
    t.due = _clock.time + delay;
    t.action = std::move(fn);
    t.owner = owner;
    t.ownerToken = owner->Token();
    t.every = every;
    _timed.push_back(std::move(t));
}

void RoutineScheduler::CancelInvokes(const Component* owner) {
    // Marks entries instead of erasing them, so an action may cancel invokes while RunTimed walks
    // the list.
    for (auto& t : _timed)
        if (t.owner == owner) t.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner) const {
    for (auto& t : _timed)
        if (t.owner == owner && !t.cancelled) return true;
    return false;
}

// Runs each due action at most once a call, so a repeating action that fell behind catches up one
// run a frame.
void RoutineScheduler::RunTimed() {
    // Actions scheduled while running go to the end and wait for a later frame.
    const std::size_t count = _timed.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timed& t = _timed[i];
        if (t.cancelled || t.frame >= _clock.frameCount) continue;
        if (t.owner && t.ownerToken.expired()) {
            t.cancelled = true;
            continue;
        }
        bool due = t.byFrames ? _clock.frameCount - t.frame >= t.frames : _clock.time + kTimeEpsilon >= t.due;
        if (!due) continue;
        auto action = t.action;  // the vector may grow while it runs
        if (_timed[i].every > 0) {
            // Due at 1.0 and repeating every 0.5, an action that runs late at 1.3 is next due at
            // 1.5, not 1.8. This is settled before the action runs, so the action can still cancel
            // itself.
            _timed[i].due += _timed[i].every;  // keep the schedule: no drift from late frames
        } else {
            _timed[i].cancelled = true;
        }
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("Timed action failed: ") + e.what());
        }
    }
    std::erase_if(_timed, [](const Timed& t) { return t.cancelled; });
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    // Counts by status, because ended routines can remain listed until the next compaction.
    for (auto& s : _routines) n += s->status == RoutineState::Status::Running;
    return n;
}

RoutineHandle RoutineService::Start(Routine routine) {
    // No owner is given, so no component's destruction ends the routine.
    return Engine::Current().Routines().Start(std::move(routine), nullptr);
}
void RoutineService::Stop(RoutineHandle& handle) { handle.Stop(); }
void RoutineService::RunAfterFrames(int frames, std::function<void()> action) {
    Engine::Current().Routines().RunAfterFrames(frames, std::move(action));
}
void RoutineService::RunAfterSeconds(double seconds, std::function<void()> action) {
    Engine::Current().Routines().RunAfterSeconds(seconds, std::move(action));
}

}  // namespace platform
