#pragma once

namespace platform {

class Engine;

// Gives an engine its physics world and pointer input; installing twice is harmless.
void InstallPhysicsAndInput(Engine& engine);

}  // namespace platform
