#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace platform {

class Node;
class Transform;
class Engine;
class Collider;
class Routine;
class RoutineHandle;
struct PointerEvent;

// Base of every behaviour. The hooks are called by the engine at the moments their names say:
// OnCreate once when the object is first active in the world, OnEnable/OnDisable whenever the
// component starts or stops being active and enabled, OnFirstFrame once before its first
// OnUpdate, OnDestroy once at the end of the frame of its destruction.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node& node() const { return *_node; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsShownAndEnabled() const;
    // The component's class name, for log lines.
    std::string TypeName() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    // The engine's per-frame walks drop a component the first time one of these reaches the
    // base version: only components that have the hook are visited from then on.
    virtual void OnUpdate() { _noHooks |= kUpdateHook; }
    virtual void OnLateUpdate() { _noHooks |= kLateUpdateHook; }
    virtual void OnPhysicsStep() { _noHooks |= kPhysicsStepHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFocusChanged(bool /*hasFocus*/) {}
    virtual void OnPauseChanged(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerEnter(const PointerEvent& /*e*/) {}
    virtual void OnPointerExit(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}

    // Routines started here belong to this component: they stop when its object is deactivated
    // or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls after a delay in game time, once or repeating; cancelled when the component goes.
    void Invoke(std::function<void()> fn, float delay);
    void InvokeEvery(std::function<void()> fn, float first, float every);
    void CancelInvoke();
    bool IsInvoking() const;

protected:
    // For components with no per-frame hooks (update, late update, physics step): the engine
    // then leaves them out of its per-frame walks from the start. Call it from the constructor.
    void SkipFrameCalls() { _noHooks = kUpdateHook | kLateUpdateHook | kPhysicsStepHook; }

private:
    friend class Node;
    friend class Engine;
    friend class RoutineScheduler;
    static constexpr unsigned char kUpdateHook = 1, kLateUpdateHook = 2, kPhysicsStepHook = 4;

    Node* _node = nullptr;
    bool _enabled = true;
    bool _created = false;        // OnCreate has run
    bool _enabledHooked = false;  // OnEnable ran without a matching OnDisable
    bool _startQueued = false;    // waiting for OnFirstFrame
    bool _started = false;        // OnFirstFrame has run
    bool _destroyRequested = false;
    int _routineCount = 0;       // routines of this component that still run
    std::uint64_t _order = 0;    // arrival in the engine's world
    unsigned char _noHooks = 0;  // per-frame hooks found to be the base's empty ones
};

}  // namespace platform
