/*
 * Keeps flags as ints in the preference store; the key is looked up first, so a missing one yields
 * the caller's default.
 */
#include "core/essentials/ExtensionMethods.h"

#include "platform/prefs/Preferences.h"

using platform::Preferences;

bool ExtensionMethods::PrefsBool::GetBool(const std::string& key, bool i_Default) {
    if (!Preferences::Store().HasKey(key)) return i_Default;
    return Preferences::Store().GetInt(key, 0) == 1;
}

void ExtensionMethods::PrefsBool::SetBool(const std::string& key, bool state) {
    Preferences::Store().SetInt(key, state ? 1 : 0);
}
