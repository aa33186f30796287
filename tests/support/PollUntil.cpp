/*
 * Polls a condition against a steady clock, so changes to the system time cannot stretch or cut
 * the wait.
 */
#include "PollUntil.h"

#include <thread>

namespace pellmora::test {

bool PollUntil(const std::function<bool()>& done, std::chrono::duration<double> deadline,
               std::chrono::milliseconds every) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(deadline);
    for (;;) {
        if (done()) return true;
        // Tested after `done`, so even a zero deadline gets one check.
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(every);
    }
}

}  // namespace pellmora::test
