#pragma once
#include <filesystem>
#include <set>
#include <string>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The folder that holds the player's data: $XDG_DATA_HOME/pellmora, or
// $HOME/.local/share/pellmora when XDG_DATA_HOME is unset, empty or not an absolute path.
std::filesystem::path DefaultDataDir();

// The preferences of the installed game: one SQLite file, kFileName in the folder given to the
// constructor, opened, checked, backed up and restored from its backups as StoreFile tells. The
// whole table is read into memory at open and reads are answered from there, which holds because
// this process is the file's only writer.
//
// A write outside a transaction is in the file when the call returns, unless the file cannot
// take it just then (another program holds its write lock past a short wait, the disk is full):
// the value is then kept in memory, reads answer it, and it is written with the next successful
// StoreKeptWrites or transaction. While values are kept, further writes join them without asking
// the file, so a long lock costs the main thread one short wait per retry, not one per write. A
// transaction never keeps anything back: it is in the file when it returns, or it throws
// PreferenceError and changes nothing.
//
// A stored value that is not a value of its type (a type code we do not know, an int beyond
// the range of an int, a blob where text belongs) is moved to the quarantine table at open,
// logged once with its key, and its key reads as missing.
class SqlitePreferenceStore : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.db";
    static constexpr int kBackups = StoreFile::kBackups;
    static std::filesystem::path BackupPath(const std::filesystem::path& folder, int index);

    explicit SqlitePreferenceStore(const std::filesystem::path& folder);
    // Makes one last try at writing what is kept, waiting a little longer for the lock.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    const std::filesystem::path& Path() const { return _file.Path(); }
    // What the open did about a damaged file, for the player; empty when the file was good.
    const std::string& RecoveryNote() const { return _file.RecoveryNote(); }
    // Whether this open made the file: a first run.
    bool MadeNew() const { return _file.MadeNew(); }

    // A backup of the store as it is now (see StoreFile::Backup); taken at every open of a good
    // file, and by the game at other moments.
    bool Backup();
    // Whether anything was written to the file since the last backup.
    bool ChangedSinceBackup() const { return _changedSinceBackup; }

    // Writes the kept values in one transaction; true when nothing is kept any more.
    bool StoreKeptWrites();
    bool HasKeptWrites() const { return _keptDeleteAll || !_kept.empty(); }
    // Why the first of the kept values could not be written; empty when nothing is kept.
    const std::string& WriteProblem() const { return _writeProblem; }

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
    // Runs `writes` between BEGIN IMMEDIATE and COMMIT, the kept values first; "" when it was
    // committed, else why not (the file and the mirror are then as they were before).
    std::string RunTransaction(const std::function<void()>& writes);
    // Writes every kept value from the mirror; throws PreferenceError. Only inside a transaction.
    void WriteKept();
    // One write of one key: `sql` runs it and answers SQLite's code, `apply` puts it in the mirror.
    template <typename Sql, typename Apply>
    void Write(const std::string* key, Sql sql, Apply apply);
    int Upsert(const std::string& key, const MemoryPreferenceStore::Value& value);
    int Delete(const std::string& key);
    // Runs a bound statement and resets it; answers SQLite's code.
    int Step(sqlite3_stmt* statement, int bindResult);

    StoreFile _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _quarantine = nullptr;
    MemoryPreferenceStore _mirror;
    bool _inTransaction = false;
    bool _changedSinceBackup = false;
    // The keys whose value in the mirror is not yet in the file; a DeleteAll not yet in the file
    // comes before them.
    std::set<std::string> _kept;
    bool _keptDeleteAll = false;
    std::string _writeProblem;
    std::string _failure;  // SQLite's words for the last statement that failed
};

}  // namespace platform
