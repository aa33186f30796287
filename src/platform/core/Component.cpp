#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }

Engine& Component::engine() const {
    Engine* e = _gameObject ? _gameObject->GetEngine() : nullptr;
    return e ? *e : Engine::Current();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && !_destroyRequested;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_gameObject || !_gameObject->InWorld() || !_gameObject->ActiveInHierarchy()) return;
    if (enabled) {
        _gameObject->ActivateComponent(this);
    } else {
        _gameObject->DeactivateComponent(this);
    }
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : mangled;
    std::free(name);
    if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
    return out;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.State() && handle.State()->owner == this) engine().Routines().Stop(handle.State());
}

void Component::StopAllRoutines() { engine().Routines().StopOwnedBy(this); }

void Component::Invoke(std::function<void()> fn, float delay) {
    engine().Routines().Invoke(this, std::move(fn), delay, -1.0);
}

void Component::InvokeRepeating(std::function<void()> fn, float first, float every) {
    engine().Routines().Invoke(this, std::move(fn), first, every);
}

void Component::CancelInvoke() { engine().Routines().CancelInvokes(this); }

bool Component::IsInvoking() const { return engine().Routines().IsInvoking(this); }

}  // namespace platform
