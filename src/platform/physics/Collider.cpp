/*
 * Ties a collider's enabling, moving and disabling to its physics world.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/Physics.h"

namespace platform {

void Collider::OnEnable() { Physics::Of(engine()).Register(*this); }

void Collider::TransformMoved(Transform&) {
    for (Collider* c = this; c; c = c->_nextOnObject) c->_world->QueueMoved(*c);
}

void Collider::OnDisable() {
    // A collider never registered has no world to leave.
    if (_world) _world->Unregister(*this);
}

}  // namespace platform
