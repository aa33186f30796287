#pragma once
#include <filesystem>
#include <string>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The folder that holds the player's data: $XDG_DATA_HOME/pellmora, or
// $HOME/.local/share/pellmora when XDG_DATA_HOME is unset, empty or not an absolute path.
std::filesystem::path DefaultDataDir();

// The preferences of the installed game: one SQLite file, kFileName in the folder given to the
// constructor. Every write is committed before the call returns. The whole table is read into
// memory at open and reads are answered from there, which holds because this process is the
// file's only writer; a write reaches SQLite first and the in-memory copy only once SQLite took it.
//
// The folder is created (owner only, 0700) when missing; the file and SQLite's -wal and -shm
// files beside it are readable and writable by their owner only (0600). A folder that cannot be
// created or a file that cannot be opened as a database throws std::runtime_error naming the path.
class SqlitePreferenceStore : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    explicit SqlitePreferenceStore(const std::filesystem::path& folder);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    void SetInt(const std::string& key, int value) override;
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetFloat(const std::string& key, float value) override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

private:
    void Open();
    void Close();
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    void Load();
    // Binds the key and, when there is one, the value's type; then the value binder runs.
    template <typename BindValue>
    void Upsert(const std::string& key, int type, BindValue bindValue);
    // Runs a bound write and resets the statement; throws PreferenceError when SQLite refuses.
    // The key only names the write in the log (null for DeleteAll).
    void Commit(sqlite3_stmt* statement, int bindResult, const std::string* key);

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    MemoryPreferenceStore _mirror;
};

}  // namespace platform
