#pragma once

namespace platform {

// Lets a test end the process at a named step of a change that must survive a kill, the way a
// kill or a power cut would: at once, with nothing after the step run (no destructor, no
// flush). The step is named in the environment variable PELLMORA_KILL_AT; without it nothing
// happens.
class KillSwitch {
public:
    static constexpr const char* kVariable = "PELLMORA_KILL_AT";
    // The exit code of a process ended here, so a test can tell it from any other end.
    static constexpr int kExitCode = 86;

    static void At(const char* step);
};

}  // namespace platform
