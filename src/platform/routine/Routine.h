#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

class Routine;

// What the running step of a routine waits for. One per started routine, shared by every
// nested routine of its chain.
struct RoutineState {
    enum class WaitKind { None, Seconds, RealSeconds, Frames, Until, EndOfFrame };
    enum class Status { Running, Stopped, Finished, Failed };

    std::uint64_t id = 0;
    Status status = Status::Running;
    WaitKind wait = WaitKind::None;
    double waitAmount = 0.0;     // as asked: seconds or frames
    bool waitArmed = false;      // the scheduler has turned the amount into the two below
    double waitUntil = 0.0;      // clock value at which a seconds wait is over
    std::int64_t waitFrame = 0;  // frame in which the wait began
    std::function<bool()> condition;
    std::coroutine_handle<> root;  // owned: destroyed when the routine ends
    std::coroutine_handle<> leaf;  // the innermost routine of the chain, resumed next
    std::exception_ptr error;
    bool resuming = false;        // a step is running right now; destruction waits for it
    const void* owner = nullptr;  // the component that owns it, or null on the routine service
    std::weak_ptr<const int> ownerToken;
    bool hasOwner = false;
    std::string ownerName;
};

// A C++20 coroutine that the engine resumes once per frame. Start it with
// Component::StartRoutine or RoutineService::Start; inside, `co_await` a Wait or another
// Routine (which runs it to its end).
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation && p.state && !p.state->error) {
                    p.state->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.state && !p.state->error && !p.continuation) p.state->status = RoutineState::Status::Finished;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (state) state->error = std::current_exception();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    bool Valid() const { return static_cast<bool>(_handle); }

    // Hands the coroutine frame over to whoever runs it.
    Handle Release() { return std::exchange(_handle, {}); }

    // `co_await child;` runs the child inside this routine until the child ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& child = _handle.promise();
        child.state = parent.promise().state;
        child.continuation = parent;
        child.state->leaf = _handle;
        return _handle;
    }
    void await_resume() const noexcept {}

private:
    Handle _handle;
};

// Awaitable waits. Each names its clock.
struct Wait {
    struct Awaiter {
        RoutineState::WaitKind kind;
        double amount = 0.0;
        std::function<bool()> condition;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<Routine::promise_type> h);
        void await_resume() const noexcept {}
    };
    // Game (scaled) seconds; resumes at the first frame at or after the end.
    static Awaiter Seconds(double s) { return {RoutineState::WaitKind::Seconds, s, {}}; }
    // Real seconds, ignoring the time scale.
    static Awaiter RealSeconds(double s) { return {RoutineState::WaitKind::RealSeconds, s, {}}; }
    static Awaiter NextFrame() { return {RoutineState::WaitKind::Frames, 1, {}}; }
    static Awaiter Frames(int n) { return {RoutineState::WaitKind::Frames, static_cast<double>(n), {}}; }
    // Tested once per frame, first in the frame after the wait began.
    // g++ 12 destroys the temporaries of a co_await expression a second time when the routine
    // is stopped while it waits there. A lambda that captures by value anything with a
    // destructor (a shared pointer, a string, a handle) must therefore be named before the
    // co_await: `auto done = [req] { return req.IsDone(); }; co_await Wait::Until(done);`.
    // Lambdas that capture only `this` or references are safe inline.
    static Awaiter Until(std::function<bool()> pred) { return {RoutineState::WaitKind::Until, 0, std::move(pred)}; }
    static Awaiter While(std::function<bool()> pred) {
        return Until([p = std::move(pred)] { return !p(); });
    }
    static Awaiter EndOfFrame() { return {RoutineState::WaitKind::EndOfFrame, 0, {}}; }
};

// Answers what became of a started routine, and stops it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}

    bool Started() const { return static_cast<bool>(_state); }
    bool Stopped() const { return _state && _state->status == RoutineState::Status::Stopped; }
    bool Finished() const {
        return _state &&
               (_state->status == RoutineState::Status::Finished || _state->status == RoutineState::Status::Failed);
    }
    bool InProgress() const { return _state && _state->status == RoutineState::Status::Running; }
    explicit operator bool() const { return Started(); }
    void Stop();
    void Reset() { _state.reset(); }
    const std::shared_ptr<RoutineState>& State() const { return _state; }

private:
    std::shared_ptr<RoutineState> _state;
};

}  // namespace platform
