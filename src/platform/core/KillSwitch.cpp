/*
 * Reads the variable on each call and compares whole step names, so a partial match does nothing.
 */
#include "platform/core/KillSwitch.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {

void KillSwitch::At(const char* step) {
    const char* wanted = std::getenv(kVariable);
    if (wanted && std::strcmp(wanted, step) == 0) ::_exit(kExitCode);
}

}  // namespace platform
