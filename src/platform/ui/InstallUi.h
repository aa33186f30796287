#pragma once

namespace platform {

class Engine;

// Gives an engine its screen-element hit test and pointer dispatch (UiInput) and its
// ViewManager; installing twice is harmless. Install it after the pointer input.
void InstallUi(Engine& engine);

}  // namespace platform
