/*
 * Answers the store set by Use or, when that is null, a memory store owned by the function-local
 * state.
 */
#include "platform/prefs/Preferences.h"

#include <memory>

#include "platform/core/Statics.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace platform {

namespace {

struct State {
    std::unique_ptr<MemoryPreferenceStore> owned = std::make_unique<MemoryPreferenceStore>();
    PreferenceStore* current = nullptr;
};

// Function-local, so that a static initializer elsewhere may already read preferences.
State& Current() {
    static State state;
    return state;
}

const bool kStatics = Statics::Register(&Preferences::ResetStatics);

}  // namespace

PreferenceStore& Preferences::Store() {
    State& state = Current();
    return state.current ? *state.current : *state.owned;
}

void Preferences::Use(PreferenceStore* store) { Current().current = store; }

// Destroys the previous memory store, so a reference to it from an earlier Store() call must not
// be used afterwards; a store given to Use is only forgotten.
void Preferences::ResetStatics() {
    State& state = Current();
    state.owned = std::make_unique<MemoryPreferenceStore>();
    state.current = nullptr;
}

}  // namespace platform
