#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

// Raised by a store that could not make a write (set or delete). The text is fixed; the cause is
// in the log, and never carries the value that was being written.
class PreferenceError : public std::runtime_error {
public:
    PreferenceError() : std::runtime_error("Could not store preference value") {}
};

// The application's persistent key-value store: ints, floats and strings under string keys.
// A key holds one value of one type at a time. Reading a key that is missing, or that holds
// another type, answers the caller's default; writing a key with another type replaces it.
// Every write is done when the call returns, and reads answer it from then on. A write the
// store cannot make throws PreferenceError and leaves the store as it was, with one exception: a
// file store whose file cannot take a single write just then (locked by another program, a full
// disk) keeps it and writes it later (see SqlitePreferenceStore), so that no caller dies of a
// moment's lock. A transaction is never kept back.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    // Deleting a missing key does nothing.
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Runs `writes` as one change: once it returns, every write made inside is stored; when it
    // throws, or the process dies before it returns, none is (the exception passes through).
    // A transaction inside another one simply joins it.
    virtual void Transaction(const std::function<void()>& writes) = 0;
    // Takes a value the game cannot read out of its reach: the key then reads as missing. The
    // file store keeps the value aside for recovery; the reason goes to the log with the key.
    virtual void Quarantine(const std::string& key, const std::string& reason) = 0;
};

}  // namespace platform
