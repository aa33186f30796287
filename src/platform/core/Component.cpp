/*
 * Links a component to its node and engine. Enabling goes through the node, which runs the hooks,
 * while routines and delayed calls go to the engine's scheduler with this component as their
 * owner. Both need an engine: the node's own, or else the current one.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return _node->transform(); }

Engine& Component::engine() const {
    Engine* e = _node ? _node->GetEngine() : nullptr;
    return e ? *e : Engine::Current();
}

bool Component::IsShownAndEnabled() const { return _enabled && _node && _node->IsShownInTree() && !_destroyRequested; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already stored, so a detached or hidden node only remembers the choice and no
    // hook runs.
    if (!_node || !_node->InWorld() || !_node->IsShownInTree()) return;
    if (enabled) {
        _node->ActivateComponent(this);
    } else {
        _node->DeactivateComponent(this);
    }
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Copied before the buffer is freed; a failed demangle falls back to the raw name.
    std::string out = status == 0 && name ? name : mangled;
    std::free(name);
    if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
    return out;
}

RoutineHandle Component::StartRoutine(Routine routine) { return engine().Routines().Start(std::move(routine), this); }

void Component::StopRoutine(RoutineHandle& handle) {
    // An empty handle, or one for another component's routine, is ignored.
    if (handle.State() && handle.State()->owner == this) engine().Routines().Stop(handle.State());
}

void Component::StopAllRoutines() { engine().Routines().StopOwnedBy(this); }

void Component::Invoke(std::function<void()> fn, float delay) {
    // The -1.0 takes the place of InvokeEvery's period: no repeat.
    engine().Routines().Invoke(this, std::move(fn), delay, -1.0);
}

void Component::InvokeEvery(std::function<void()> fn, float first, float every) {
    engine().Routines().Invoke(this, std::move(fn), first, every);
}

void Component::CancelInvoke() { engine().Routines().CancelInvokes(this); }

bool Component::IsInvoking() const { return engine().Routines().IsInvoking(this); }

}  // namespace platform
