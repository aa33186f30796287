#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The folder that holds the player's data: $XDG_DATA_HOME/pellmora, or
// $HOME/.local/share/pellmora when XDG_DATA_HOME is unset, empty or not an absolute path.
std::filesystem::path DefaultDataDir();
// mkdir -p, except that every folder made is the owner's alone (0700). Throws
// std::runtime_error naming the folder.
void CreatePrivateFolder(const std::filesystem::path& folder);

// A preference file that failed its check at open with no good backup to restore. The file was
// left exactly as it was found; the text names it.
class PreferenceFileDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The preferences of the installed game: one SQLite file, kFileName in the folder given to the
// constructor. Every write is committed before the call returns. The whole table is read into
// memory at open and reads are answered from there, which holds because this process is the
// file's only writer; a write reaches SQLite first and the in-memory copy only once SQLite took it.
//
// The folder is created (owner only, 0700) when missing; the file and SQLite's -wal and -shm
// files beside it are readable and writable by their owner only (0600). A folder that cannot be
// created or a file that cannot be opened throws std::runtime_error naming the path.
//
// A new file is made whole (its table in place) before it takes its name, so a file found under
// that name is never taken for a new player. At every open the file is checked (SQLite's quick
// check and the table's shape). After a good check it is copied with SQLite's online backup to
// prefs-backup-1.db, the older copies moving to -2 and -3. A file that fails is moved aside as
// prefs.db.damaged-<UTC time> (never deleted) and the newest backup that passes the same check
// takes its place, with a warning in the log; with no good backup the open throws
// PreferenceFileDamaged and touches nothing.
//
// A stored value that is not a value of its type (a type code we do not know, an int beyond
// the range of an int, a blob where text belongs) is moved to the quarantine table at open,
// logged once with its key, and its key reads as missing.
class SqlitePreferenceStore : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.db";
    static constexpr int kBackups = 3;
    static std::filesystem::path BackupPath(const std::filesystem::path& folder, int index);

    explicit SqlitePreferenceStore(const std::filesystem::path& folder);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // What the open did about a damaged file, for the player; empty when the file was good.
    const std::string& RecoveryNote() const { return _recoveryNote; }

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
    void Quarantine(const std::string& key, const std::string& reason) override;

private:
    void Open();
    void Close();
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    void Load();
    // Replaces a file that failed its check by the newest good backup, or throws.
    void Recover(const std::string& problem);
    void Backup();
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
    sqlite3_stmt* _quarantine = nullptr;
    MemoryPreferenceStore _mirror;
    bool _inTransaction = false;
    std::string _recoveryNote;
};

}  // namespace platform
