/*
 * Parameters are id and value pairs searched in order, with ids hashed from names; an id that
 * isn't found reads as false or zero.
 */
#include "platform/render/Animator.h"

#include <cstdint>

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<Animator>("Animator");

// FNV-1a: stable across runs, so ids may be kept in constants.
int Animator::ParameterId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Hashes above INT_MAX become negative ids: the empty name gives -2128831035.
    return static_cast<int>(hash);
}

bool Animator::GetBool(int id) const {
    for (const auto& [key, value] : _bools)
        if (key == id) return value;
    return false;
}

float Animator::GetFloat(int id) const {
    for (const auto& [key, value] : _floats)
        if (key == id) return value;
    return 0.0f;
}

void Animator::Play(std::string_view state) {
    _state = state;
    // Counted even when the state stays the same, so a replay can be told apart.
    ++_plays;
}

void Animator::Describe(Fields<Animator>& f) { f.Field("entryState", &Animator::entryState); }

}  // namespace platform
