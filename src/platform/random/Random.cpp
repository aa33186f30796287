#include "platform/random/Random.h"

#include <algorithm>

#include "platform/core/Statics.h"

namespace platform {

namespace {
// Function-local so that other files' static initializers may already draw from it.
Random& Default() {
    static Random random;
    return random;
}
Random* gCurrent = nullptr;
const bool kStatics = Statics::Register(&Random::ResetStatics);

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t kValueSteps = (1u << 24) - 1;  // a float holds 24 bits exactly
}  // namespace

void Random::InitState(std::uint64_t seed) {
    // splitmix64 never yields four zero words in a row, so the state is always valid.
    for (auto& word : _s) word = SplitMix64(seed);
}

std::uint64_t Random::NextBits() {
    const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

float Random::Value() {
    // Dividing by 2^24 - 1 rather than 2^24 is what makes 1 reachable.
    const auto steps = static_cast<std::uint32_t>(NextBits() >> 40);
    return static_cast<float>(steps) / static_cast<float>(kValueSteps);
}

float Random::Range(float min, float max) {
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    // In double so that wide spans (down to -FLT_MAX .. FLT_MAX) neither overflow nor round
    // past the ends.
    const double v = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * Value();
    return std::clamp(static_cast<float>(v), lo, hi);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejecting the low remainder keeps every result equally likely.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t bits;
    do {
        bits = NextBits();
    } while (bits < threshold);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(bits % span));
}

glm::vec2 Random::InsideUnitCircle() {
    // Rejection from the square keeps the draw uniform without sin, cos or sqrt.
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Random& Random::Current() { return gCurrent ? *gCurrent : Default(); }
void Random::SetCurrent(Random* random) { gCurrent = random; }

void Random::ResetStatics() {
    gCurrent = nullptr;
    Default().InitState(kDefaultSeed);
}

}  // namespace platform
