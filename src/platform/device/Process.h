#pragma once
#include <string>
#include <vector>

namespace platform {

// Starts a program directly (never through a shell) in a session of its own, with its standard
// streams on /dev/null, so that it goes on after this process ends. `args` starts with the
// program's path. Returns whether it started.
bool StartDetached(std::vector<std::string> args);

}  // namespace platform
