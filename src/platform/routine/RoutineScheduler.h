#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace platform {

struct FrameClock;
class Component;

// Runs every routine of an engine, in the order they were started, plus the timed actions and
// the delayed calls of components.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock) : _clock(clock) {}
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait. With an owner, the routine belongs to it.
    RoutineHandle Start(Routine routine, const Component* owner);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopOwnedBy(const Component* owner);
    void StopAll();

    // Phase 6: routines whose wait for seconds, frames or a condition is over.
    void ResumeWaiting();
    // Phase 10: routines that wait for the end of the frame.
    void ResumeEndOfFrame();
    // Phase 7: timed actions and components' delayed calls that are due.
    void RunTimed();

    void RunAfterFrames(int frames, std::function<void()> action);
    void RunAfterSeconds(double seconds, std::function<void()> action);

    void Invoke(const Component* owner, std::function<void()> fn, double delay, double every);
    void CancelInvokes(const Component* owner);
    bool IsInvoking(const Component* owner) const;

    std::size_t RunningCount() const;

private:
    struct Timed {
        std::int64_t frame = 0;  // run in the first frame after this one ...
        int frames = 0;          // ... that is this many frames later
        double due = 0.0;        // or at this game time
        bool byFrames = false;
        std::function<void()> action;
        const Component* owner = nullptr;
        std::weak_ptr<const int> ownerToken;
        double every = -1.0;  // repeating interval, or negative for once
        bool cancelled = false;
    };

    void Step(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    bool WaitIsOver(RoutineState& s) const;
    void Compact();

    const FrameClock& _clock;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::vector<Timed> _timed;
    std::uint64_t _nextId = 1;
    int _walking = 0;
    bool _inEndOfFrame = false;
    // Some routine may wait for the end of a frame; most frames none does.
    bool _endOfFrameWaits = false;
    // A routine finished since the list was last compacted.
    bool _compactDue = false;
};

// The routine service: routines on a persistent host that outlive whoever started them, and
// actions run after a number of frames or seconds. Works on the current engine.
class RoutineService {
public:
    static RoutineHandle Start(Routine routine);
    static void Stop(RoutineHandle& handle);
    static void RunAfterFrames(int frames, std::function<void()> action);
    static void RunAfterSeconds(double seconds, std::function<void()> action);
};

}  // namespace platform
