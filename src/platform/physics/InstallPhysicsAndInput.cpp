/*
 * Calls each module's Of, which for Physics adds the module when missing.
 */
#include "platform/physics/InstallPhysicsAndInput.h"

#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace platform {

void InstallPhysicsAndInput(Engine& engine) {
    Input::Of(engine);
    Physics::Of(engine);
}

}  // namespace platform
