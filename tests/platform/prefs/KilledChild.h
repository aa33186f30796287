#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace platform::test {

// How a child killed at a chosen moment ended: whether it reached that moment, and its status.
struct KilledChild {
    bool reachedTheMoment = false;
    int status = 0;
    bool killedBySignal() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

// Forks a child that runs `body`; the body calls `moment()` where it wants to be killed. The
// parent waits (up to 10 s) for that moment and then kills the child with SIGKILL, so nothing
// after the moment runs: no destructor, no close, no exit handler.
inline KilledChild KillAtMoment(const std::function<void(const std::function<void()>& moment)>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(pipeFds[0]);
        try {
            body([&] {
                char done = 1;
                if (::write(pipeFds[1], &done, 1) != 1) ::_exit(2);
                for (;;) ::pause();
            });
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(4);
    }
    ::close(pipeFds[1]);
    pollfd ready{pipeFds[0], POLLIN, 0};
    char done = 0;
    KilledChild result;
    result.reachedTheMoment = ::poll(&ready, 1, 10000) == 1 && ::read(pipeFds[0], &done, 1) == 1;
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, &result.status, 0);
    return result;
}

}  // namespace platform::test
