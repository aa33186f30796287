#pragma once
#include <string>

// General helpers kept beside the game's own code. The game does not call them yet.
class ExtensionMethods {
public:
    // Flags straight in the preference store, in the same form as PrefsUtility's bools:
    // int 1 for true, 0 for false, and only 1 reads as true.
    class PrefsBool {
    public:
        // i_Default when the store does not hold the key.
        static bool GetBool(const std::string& key, bool i_Default);
        static void SetBool(const std::string& key, bool state);
    };
};
