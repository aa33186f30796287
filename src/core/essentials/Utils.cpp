/*
 * Draws random list items and box points and interpolates doubles. List picks go through NextIndex
 * to a private generator, while box points use the engine's current one, so Seed and ResetStatics
 * affect the picks only.
 */
#include "core/essentials/Utils.h"

#include <random>

#include "platform/core/Statics.h"

namespace {
const bool kStatics = platform::Statics::Register(&Utils::ResetStatics);

// Two draws fill the upper and lower halves of the 64-bit seed.
std::uint64_t SeedFromSystem() {
    std::random_device source;
    return (static_cast<std::uint64_t>(source()) << 32) ^ source();
}
}  // namespace

platform::Random& Utils::Generator() {
    // Built at the first call, so it is ready even for code that runs during static
    // initialisation.
    static platform::Random random(SeedFromSystem());
    return random;
}

void Utils::Seed(std::uint64_t seed) { Generator().InitState(seed); }

void Utils::ResetStatics() { Generator().InitState(SeedFromSystem()); }

void Utils::ThrowEmpty() { throw std::logic_error("List is null or empty."); }

int Utils::NextIndex(std::size_t count) {
    // The check comes before the draw, so an empty list leaves the sequence where it was.
    if (count == 0) ThrowEmpty();
    return Generator().Range(0, static_cast<int>(count));
}

int Utils::GetRandomItem(const std::vector<int>& list) {
    return list[static_cast<std::size_t>(NextIndex(list.size()))];
}

glm::vec3 Utils::GetRandomPointInCollider(const platform::Bounds& bounds) {
    const glm::vec3 c = bounds.center;
    const glm::vec3 e = bounds.extents;
    platform::Random& random = platform::Random::Current();
    // Separate statements: the draws must happen in x, y, z order.
    const float x = random.Range(c.x - e.x, c.x + e.x);
    const float y = random.Range(c.y - e.y, c.y + e.y);
    const float z = random.Range(c.z - e.z, c.z + e.z);
    return {x, y, z};
}

glm::vec3 Utils::GetRandomPointInCollider(const platform::Bounds* bounds) {
    if (!bounds) throw std::logic_error("Collider is null.");
    return GetRandomPointInCollider(*bounds);
}

double Utils::Lerp(double startValue, double endValue, double t) { return (endValue - startValue) * t + startValue; }
