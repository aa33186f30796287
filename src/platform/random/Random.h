#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

namespace platform {

// The game's random numbers. The generator (xoshiro256**, seeded through splitmix64) and every
// conversion are our own integer code, so a seed gives the same sequence on every machine and
// library version; nothing here goes through std:: distributions or transcendental functions.
class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5EEDu;

    explicit Random(std::uint64_t seed = kDefaultSeed) { InitState(seed); }

    // Starts the sequence of this seed over.
    void InitState(std::uint64_t seed);

    // Between the two ends, both included. The order of the ends does not matter:
    // Range(5, 1) draws from [1, 5] exactly as Range(1, 5) does.
    float Range(float min, float max);
    // From min up to but excluding max; min when max <= min. Unbiased over the whole span.
    int Range(int min, int max);
    // From 0 to 1, both included.
    float Value();
    // A point of the disc of radius 1 (edge included), uniform over its area.
    glm::vec2 InsideUnitCircle();

    // The next raw 64 bits of the sequence.
    std::uint64_t NextBits();

    // The generator the game draws from: the one set by SetCurrent, else a shared default.
    static Random& Current();
    // Puts a generator in place (not owned); null restores the default.
    static void SetCurrent(Random* random);
    // Restores the default generator and reseeds it with kDefaultSeed.
    static void ResetStatics();

private:
    std::uint64_t _s[4];
};

}  // namespace platform
