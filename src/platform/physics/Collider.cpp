#include "platform/physics/Collider.h"

#include "platform/physics/Physics.h"

namespace platform {

void Collider::OnEnable() { Physics::Of(engine()).Register(*this); }

void Collider::OnDisable() { Physics::Of(engine()).Unregister(*this); }

}  // namespace platform
