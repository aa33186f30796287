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
    return static_cast<int>(hash);
}

bool Animator::GetBool(int id) const {
    auto it = _bools.find(id);
    return it != _bools.end() && it->second;
}

float Animator::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

void Animator::Play(std::string_view state) {
    _state = state;
    ++_plays;
}

void Animator::Describe(Fields<Animator>& f) { f.Field("entryState", &Animator::entryState); }

}  // namespace platform
