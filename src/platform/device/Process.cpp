/*
 * Launches a program with posix_spawn from a list of arguments and returns without waiting for it.
 */
#include "platform/device/Process.h"

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace platform {

bool StartDetached(std::vector<std::string> args) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    // These pointers reach into the strings of args, which must stay unchanged until the spawn
    // returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path.
    const bool started = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

}  // namespace platform
