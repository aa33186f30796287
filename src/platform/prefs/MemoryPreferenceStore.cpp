/*
 * Keeps all values in one hash map from key to variant, so setting a key with another type
 * replaces the old value. The typed getters share one lookup that falls back to the caller's
 * default. Transaction restores a copy of the map when the writes throw.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

#include "platform/log/Log.h"

namespace platform {

template <typename T>
T MemoryPreferenceStore::Get(const std::string& key, const T& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // Null when the key holds another type, as nothing is converted: after SetInt("a", 1),
    // GetFloat("a", 2.5f) answers 2.5.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { _values[key] = value; }

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const { return Get(key, defaultValue); }

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) { _values[key] = value; }

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Get(key, defaultValue);
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { _values[key] = value; }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get(key, defaultValue);
}

// The pointer leads into the map, so it dangles once the key is deleted or a failed Transaction
// puts the old map back.
const MemoryPreferenceStore::Value* MemoryPreferenceStore::Find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return _values.contains(key); }

void MemoryPreferenceStore::DeleteKey(const std::string& key) { _values.erase(key); }

void MemoryPreferenceStore::DeleteAll() { _values.clear(); }

void MemoryPreferenceStore::Transaction(const std::function<void()>& writes) {
    // A full copy, so the cost grows with the number of stored values, even when nothing is
    // written.
    auto before = _values;
    try {
        writes();
    } catch (...) {
        _values = std::move(before);
        throw;
    }
}

void MemoryPreferenceStore::Quarantine(const std::string& key, const std::string& reason) {
    Log::Warning("Preference key " + Log::Quote(key) + " holds " + reason + "; it was set aside and reads as missing");
    _values.erase(key);
}

}  // namespace platform
