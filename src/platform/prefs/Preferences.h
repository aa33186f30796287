#pragma once
#include "platform/prefs/PreferenceStore.h"

namespace platform {

// Where the game's static classes find the store. Until the application puts its file store in
// place, and after every Statics reset, this is a memory store owned here, so tests start empty
// and never touch the player's file.
class Preferences {
public:
    static PreferenceStore& Store();
    // Not owned: the caller keeps the store alive while it is in use. nullptr goes back to the
    // owned memory store (with whatever was written to it before).
    static void Use(PreferenceStore* store);
    // A fresh, empty memory store in use.
    static void ResetStatics();
};

}  // namespace platform
