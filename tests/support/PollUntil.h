#pragma once
#include <chrono>
#include <functional>

namespace pellmora::test {

// Checks `done` until it holds, in real time: for what other processes, sockets and files do,
// which no engine clock drives. Checks at once, then every `every`, and once more after
// `deadline` has passed; false when it never held. Deadlines only bound a test that fails, so
// keep them generous. Waits on the engine's own clock use EngineTest::RunUntil.
bool PollUntil(const std::function<bool()>& done, std::chrono::duration<double> deadline,
               std::chrono::milliseconds every = std::chrono::milliseconds(5));

}  // namespace pellmora::test
