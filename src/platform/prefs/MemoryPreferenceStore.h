#pragma once
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/prefs/PreferenceStore.h"

namespace platform {

// A store that lives only as long as the object: the tests' store, and the read side of the
// SQLite store.
class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    void SetInt(const std::string& key, int value) override;
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetFloat(const std::string& key, float value) override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Transaction(const std::function<void()>& writes) override;
    // Logs and drops the key: a memory store has nothing to recover later.
    void Quarantine(const std::string& key, const std::string& reason) override;

    // The value under `key`, of whichever type; null when the key is missing.
    const Value* Find(const std::string& key) const;

private:
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const;

    std::unordered_map<std::string, Value> _values;
};

}  // namespace platform
