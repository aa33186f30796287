#pragma once
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace platform {

// How a tween with more than one loop plays the passes after the first: from the start again,
// back and forth, or each pass continuing from where the last one ended.
enum class RepeatKind { Restart, PingPong, Incremental };

// The state of one tween, shared by the runner and every handle to it. The timing lives here;
// a subclass only says what a point of its timeline looks like.
//
// Time is kept as the seconds since the tween began counting, delay included, and every point
// is worked out from that total. Leftover time therefore carries into the next loop or the
// next item of a sequence by construction, and nothing drifts however long a loop runs.
class TweenCore {
public:
    enum class Status : std::uint8_t { Waiting, Playing, Complete, Stopped };

    virtual ~TweenCore() = default;

    // Moves the clock on by dt seconds and shows the new point; completes at the end.
    void Advance(double dt);
    // Shows the point `time` seconds after the tween began counting, its delay included.
    void GoTo(double time);
    // Ends the tween; with complete it first jumps to its end and runs its completion.
    // Harmless on a tween that has already ended.
    void Stop(bool complete);
    // Ends the tween without showing or calling anything (its runner is going away).
    virtual void Abandon();
    // Back to the beginning for another pass of a looping sequence; start values are kept.
    void Rewind();
    // Delay plus every loop; negative when it loops forever.
    double Length() const;
    bool IsAlive() const { return status == Status::Waiting || status == Status::Playing; }

    // Frequently read fields first: the runner touches these for every tween every frame.
    Status status = Status::Waiting;
    bool started = false;   // the delay is over and the start values were read
    bool unscaled = false;  // counts unscaled time instead of game time
    bool nested = false;    // a sequence plays it now, not the runner
    std::int64_t createdFrame = 0;
    double elapsed = 0.0;

    float duration = 0.0f;  // one loop
    float delay = 0.0f;
    int loops = 1;  // -1: forever
    RepeatKind loopType = RepeatKind::Restart;
    Ease ease = Ease::Default;
    bool relative = false;  // the end value is an offset from the start value
    const void* target = nullptr;
    std::function<void()> onUpdate;
    std::function<void()> onFinish;
    std::function<void()> onEnd;  // on every ending: completed or stopped

protected:
    // Reads the start values; runs once, when the delay is over.
    virtual void Begin() {}
    // Shows the point `time` seconds (within [0, duration]) into loop `loop`, counted from 0.
    virtual void Render(int loop, double time) = 0;
    // Shows the start again (Rewind).
    virtual void ShowStart() = 0;
    virtual void OnStopped() {}

private:
    bool Start();
    int LoopAt(double time) const;
    void Finish(Status how);
};

}  // namespace platform
