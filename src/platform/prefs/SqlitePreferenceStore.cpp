#include "platform/prefs/SqlitePreferenceStore.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The type column; the value column has no affinity, so SQLite keeps what was bound.
// Floats are kept as their bit pattern, so every float comes back exactly (NaN included,
// which SQLite would otherwise store as NULL).
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

// The last try at the close may wait longer for a lock: what it cannot write is lost.
constexpr int kLastTryTimeoutMs = 1000;

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS preferences ("
                                "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
                                // Values the game could not read, kept for whoever wants to recover them by hand.
                                "CREATE TABLE IF NOT EXISTS quarantine ("
                                "key TEXT NOT NULL, type, value, reason TEXT NOT NULL, at TEXT NOT NULL)";

StoreFileKind PrefsKind() {
    return {SqlitePreferenceStore::kFileName,
            "prefs-backup",
            "saved game",
            kSchema,
            "preferences",
            {"key TEXT 1", "type INTEGER 0", "value  0"}};
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    throw std::runtime_error("Could not find the home folder: HOME is not set");
}

}  // namespace

fs::path DefaultDataDir() {
    // A relative XDG_DATA_HOME would move the data with the working folder; XDG says to ignore it.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pellmora";
    return fs::path(HomeFolder()) / ".local" / "share" / "pellmora";
}

fs::path SqlitePreferenceStore::BackupPath(const fs::path& folder, int index) {
    return StoreFile::BackupPath(folder, PrefsKind(), index);
}

SqlitePreferenceStore::SqlitePreferenceStore(const fs::path& folder) : _file(folder, PrefsKind()) {
    try {
        Open();
        Load();
    } catch (...) {
        Close();
        throw;
    }
    // A restored start keeps the backups as they are: the one restored is still the newest.
    if (RecoveryNote().empty()) Backup();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (HasKeptWrites()) {
        sqlite3_busy_timeout(_db, kLastTryTimeoutMs);
        const std::size_t kept = _kept.size() + (_keptDeleteAll ? 1 : 0);
        std::string failure;
        try {
            failure = RunTransaction([] {});
        } catch (const PreferenceError&) {
            failure = _failure;
        }
        if (!failure.empty())
            Log::Error(fmt::format("Preference file {}: {} kept writes were lost as the game closed: {}",
                                   Path().string(), kept, failure));
    }
    Close();
}

bool SqlitePreferenceStore::Backup() {
    if (!_file.Backup(_db)) return false;
    _changedSinceBackup = false;
    return true;
}

void SqlitePreferenceStore::Open() {
    _db = _file.Connect();

    // Durability: every write runs in its own autocommit transaction, and in WAL mode a commit
    // has written its pages into the -wal file (write(2)) before sqlite3_step returns. From then
    // on the data is in the kernel's hands and survives this process being killed at any moment.
    // synchronous=NORMAL leaves out the fsync of each commit (the WAL is synced at checkpoints),
    // so only a power cut or an OS crash can lose the last few commits, and the file stays
    // consistent even then. FULL would sync on every write, which costs milliseconds a write on
    // a real disk; the game writes its balance many times a minute.
    sqlite3_stmt* mode = Prepare("PRAGMA journal_mode=WAL");
    int rc = sqlite3_step(mode);
    const unsigned char* answer = rc == SQLITE_ROW ? sqlite3_column_text(mode, 0) : nullptr;
    std::string journal = answer ? reinterpret_cast<const char*>(answer) : "";
    std::string failure = rc == SQLITE_ROW ? "" : StoreFile::Failure(_db, rc);
    sqlite3_finalize(mode);
    if (!failure.empty()) throw _file.OpenError(failure);
    // Without WAL (a file system without shared memory) the rollback journal still commits
    // before returning; it is only slower.
    if (journal != "wal")
        Log::Warning(fmt::format("Preference file {} runs in journal mode {}", Path().string(), journal));
    Exec("PRAGMA synchronous=NORMAL");
    Exec(kSchema);

    _upsert = Prepare("INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    _delete = Prepare("DELETE FROM preferences WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM preferences");
    _quarantine = Prepare("INSERT INTO quarantine (key, type, value, reason, at) "
                          "SELECT key, type, value, ?2, datetime('now') FROM preferences WHERE key = ?1");
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&_upsert, &_delete, &_deleteAll, &_quarantine}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(_db);
    _db = nullptr;
}

void SqlitePreferenceStore::Exec(const char* sql) {
    if (int rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        throw _file.OpenError(StoreFile::Failure(_db, rc));
}

sqlite3_stmt* SqlitePreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr); rc != SQLITE_OK)
        throw _file.OpenError(StoreFile::Failure(_db, rc));
    return statement;
}

void SqlitePreferenceStore::Load() {
    sqlite3_stmt* select = Prepare("SELECT key, type, value FROM preferences");
    std::vector<std::pair<std::string, std::string>> unreadable;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(text ? text : "", sqlite3_column_bytes(select, 0));
        const bool typeIsInt = sqlite3_column_type(select, 1) == SQLITE_INTEGER;
        const std::int64_t type = sqlite3_column_int64(select, 1);
        const bool valueIsInt = sqlite3_column_type(select, 2) == SQLITE_INTEGER;
        const std::int64_t number = sqlite3_column_int64(select, 2);
        std::string problem;
        if (!typeIsInt || type < kInt || type > kString) {
            const char* code = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            problem = "an unknown type code " + Log::Quote(code ? code : "");
        } else if (type == kInt) {
            if (!valueIsInt) problem = "an int stored as another kind of value";
            else if (number < INT_MIN || number > INT_MAX)
                problem = fmt::format("an int beyond the range of an int ({})", number);
            else _mirror.SetInt(key, static_cast<int>(number));
        } else if (type == kFloat) {
            if (!valueIsInt || number < 0 || number > UINT32_MAX) problem = "a float that is not the bits of a float";
            else _mirror.SetFloat(key, std::bit_cast<float>(static_cast<std::uint32_t>(number)));
        } else if (sqlite3_column_type(select, 2) != SQLITE_TEXT) {
            problem = "a text stored as another kind of value";
        } else {
            const char* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            _mirror.SetString(key, std::string(value ? value : "", sqlite3_column_bytes(select, 2)));
        }
        if (!problem.empty()) unreadable.emplace_back(std::move(key), std::move(problem));
    }
    const std::string failure = rc == SQLITE_DONE ? "" : StoreFile::Failure(_db, rc);
    sqlite3_finalize(select);
    if (!failure.empty()) throw _file.OpenError(failure);
    for (const auto& [key, problem] : unreadable) Quarantine(key, problem);
}

void SqlitePreferenceStore::Quarantine(const std::string& key, const std::string& reason) {
    Log::Warning(fmt::format("Preference file {}: key {} holds {}; it was moved to the quarantine table "
                             "and reads as missing",
                             Path().string(), Log::Quote(key), reason));
    _mirror.DeleteKey(key);
    // Both steps or neither: the value is never lost on the way.
    if (sqlite3_exec(_db, "SAVEPOINT quarantine", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(fmt::format("Preference file {}: could not quarantine key {}: {}", Path().string(), Log::Quote(key),
                               sqlite3_errmsg(_db)));
        return;
    }
    int rc = sqlite3_bind_text64(_quarantine, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text64(_quarantine, 2, reason.data(), reason.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_step(_quarantine);
    sqlite3_reset(_quarantine);
    if (rc == SQLITE_DONE) rc = Delete(key);
    if (rc != SQLITE_DONE) {
        Log::Error(fmt::format("Preference file {}: could not quarantine key {}: {}", Path().string(), Log::Quote(key),
                               StoreFile::Failure(_db, rc)));
        sqlite3_exec(_db, "ROLLBACK TO quarantine", nullptr, nullptr, nullptr);
    } else {
        _changedSinceBackup = true;
    }
    sqlite3_exec(_db, "RELEASE quarantine", nullptr, nullptr, nullptr);
}

std::string SqlitePreferenceStore::RunTransaction(const std::function<void()>& writes) {
    if (int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return StoreFile::Failure(_db, rc);
    MemoryPreferenceStore before = _mirror;
    _inTransaction = true;
    try {
        WriteKept();
        writes();
    } catch (...) {
        _inTransaction = false;
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _mirror = std::move(before);
        throw;
    }
    _inTransaction = false;
    if (int rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        std::string failure = StoreFile::Failure(_db, rc);
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _mirror = std::move(before);
        return failure;
    }
    _kept.clear();
    _keptDeleteAll = false;
    _writeProblem.clear();
    _changedSinceBackup = true;
    return "";
}

void SqlitePreferenceStore::WriteKept() {
    if (_keptDeleteAll && Step(_deleteAll, SQLITE_OK) != SQLITE_DONE) throw PreferenceError();
    for (const std::string& key : _kept) {
        const MemoryPreferenceStore::Value* value = _mirror.Find(key);
        if ((value ? Upsert(key, *value) : Delete(key)) != SQLITE_DONE) throw PreferenceError();
    }
}

void SqlitePreferenceStore::Transaction(const std::function<void()>& writes) {
    if (_inTransaction) {
        writes();
        return;
    }
    if (std::string failure = RunTransaction(writes); !failure.empty()) {
        Log::Error(fmt::format("Preference file {}: could not store a transaction: {}", Path().string(), failure));
        throw PreferenceError();
    }
}

bool SqlitePreferenceStore::StoreKeptWrites() {
    if (!HasKeptWrites()) return true;
    if (_inTransaction) return false;
    std::string failure;
    try {
        failure = RunTransaction([] {});
    } catch (const PreferenceError&) {
        failure = _failure;
    }
    if (!failure.empty()) return false;
    Log::Warning(fmt::format("Preference file {}: the writes kept back are stored", Path().string()));
    return true;
}

int SqlitePreferenceStore::Step(sqlite3_stmt* statement, int bindResult) {
    const int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    // Taken before the reset, which may set the connection's error afresh.
    if (rc != SQLITE_DONE) _failure = StoreFile::Failure(_db, rc);
    sqlite3_reset(statement);
    return rc;
}

int SqlitePreferenceStore::Upsert(const std::string& key, const MemoryPreferenceStore::Value& value) {
    int rc = sqlite3_bind_text64(_upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(_upsert, 2, kInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(_upsert, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(_upsert, 2, kFloat);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(_upsert, 3, std::bit_cast<std::uint32_t>(*real));
    } else {
        const std::string& text = std::get<std::string>(value);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(_upsert, 2, kString);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text64(_upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return Step(_upsert, rc);
}

int SqlitePreferenceStore::Delete(const std::string& key) {
    return Step(_delete, sqlite3_bind_text64(_delete, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8));
}

template <typename Sql, typename Apply>
void SqlitePreferenceStore::Write(const std::string* key, Sql sql, Apply apply) {
    // While values are kept the file is not asked again until the next retry: a lock held for
    // seconds would otherwise cost a busy wait on every write of every frame.
    if (_inTransaction || !HasKeptWrites()) {
        if (sql() == SQLITE_DONE) {
            apply();
            _changedSinceBackup = true;
            return;
        }
        const std::string what = key ? "key " + Log::Quote(*key) : "the deletion of every key";
        if (_inTransaction) {
            Log::Error(fmt::format("Preference file {}: could not write {}: {}", Path().string(), what, _failure));
            throw PreferenceError();
        }
        Log::Error(fmt::format("Preference file {}: could not write {}: {}; it is kept and written again later",
                               Path().string(), what, _failure));
        _writeProblem = _failure;
    }
    apply();
    if (key) {
        _kept.insert(*key);
    } else {
        _kept.clear();
        _keptDeleteAll = true;
    }
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    Write(
        &key, [&] { return Upsert(key, value); }, [&] { _mirror.SetInt(key, value); });
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    Write(
        &key, [&] { return Upsert(key, value); }, [&] { _mirror.SetFloat(key, value); });
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write(
        &key, [&] { return Upsert(key, value); }, [&] { _mirror.SetString(key, value); });
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    Write(
        &key, [&] { return Delete(key); }, [&] { _mirror.DeleteKey(key); });
}

void SqlitePreferenceStore::DeleteAll() {
    Write(
        nullptr, [&] { return Step(_deleteAll, SQLITE_OK); }, [&] { _mirror.DeleteAll(); });
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return _mirror.GetInt(key, defaultValue);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return _mirror.GetFloat(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return _mirror.GetString(key, defaultValue);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const { return _mirror.HasKey(key); }

}  // namespace platform
