#include "platform/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/log/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The type column; the value column has no affinity, so SQLite keeps what was bound.
// Floats are kept as their bit pattern, so every float comes back exactly (NaN included,
// which SQLite would otherwise store as NULL).
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

// Long enough to ride out another connection's short transaction (a tool reading the file),
// short enough that the main thread never stalls noticeably before the write gives up.
constexpr int kBusyTimeoutMs = 100;

std::runtime_error OpenError(const fs::path& path, const std::string& detail) {
    return std::runtime_error(
        fmt::format("Could not open preference file {}: {}", path.string(), detail));
}

// mkdir -p, except that every folder we make is the owner's alone.
void CreateFolder(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    fs::path current;
    for (const fs::path& part : folder) {
        current /= part;
        if (part.empty()) continue;  // a trailing separator
        if (::mkdir(current.c_str(), 0700) == 0) continue;
        int error = errno;
        if (error == EEXIST) {
            if (::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
            error = ENOTDIR;
        }
        throw std::runtime_error(fmt::format("Could not create preference folder {}: {}",
                                             folder.string(), std::strerror(error)));
    }
}

// Makes the file ourselves so that it is born 0600: SQLite gives its -wal and -shm files the
// mode of the database file. A file that is already there is tightened to the same mode.
void CreateFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw OpenError(path, std::strerror(errno));
    if (::fchmod(fd, 0600) != 0)
        Log::Warning(fmt::format("Could not restrict {} to its owner: {}", path.string(),
                                 std::strerror(errno)));
    ::close(fd);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    throw std::runtime_error("Could not find the home folder: HOME is not set");
}

}  // namespace

fs::path DefaultDataDir() {
    // A relative XDG_DATA_HOME would move the data with the working folder; XDG says to ignore it.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pellmora";
    return fs::path(HomeFolder()) / ".local" / "share" / "pellmora";
}

SqlitePreferenceStore::SqlitePreferenceStore(const fs::path& folder) : _path(folder / kFileName) {
    CreateFolder(folder);
    CreateFile(_path);
    try {
        Open();
        Load();
    } catch (...) {
        Close();
        throw;
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

void SqlitePreferenceStore::Open() {
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        throw OpenError(_path, _db ? sqlite3_errmsg(_db) : "out of memory");
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);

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
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) throw OpenError(_path, sqlite3_errstr(rc));
    // Without WAL (a file system without shared memory) the rollback journal still commits
    // before returning; it is only slower.
    if (journal != "wal")
        Log::Warning(
            fmt::format("Preference file {} runs in journal mode {}", _path.string(), journal));
    Exec("PRAGMA synchronous=NORMAL");
    Exec(
        "CREATE TABLE IF NOT EXISTS preferences ("
        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID");

    _upsert = Prepare(
        "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    _delete = Prepare("DELETE FROM preferences WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM preferences");
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(_db);
    _db = nullptr;
}

void SqlitePreferenceStore::Exec(const char* sql) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw OpenError(_path, sqlite3_errmsg(_db));
}

sqlite3_stmt* SqlitePreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK)
        throw OpenError(_path, sqlite3_errmsg(_db));
    return statement;
}

void SqlitePreferenceStore::Load() {
    sqlite3_stmt* select = Prepare("SELECT key, type, value FROM preferences");
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(text ? text : "", sqlite3_column_bytes(select, 0));
        switch (sqlite3_column_int(select, 1)) {
            case kInt:
                _mirror.SetInt(key, static_cast<int>(sqlite3_column_int64(select, 2)));
                break;
            case kFloat:
                _mirror.SetFloat(key, std::bit_cast<float>(static_cast<std::uint32_t>(
                                          sqlite3_column_int64(select, 2))));
                break;
            case kString: {
                const char* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                _mirror.SetString(key,
                                  std::string(value ? value : "", sqlite3_column_bytes(select, 2)));
                break;
            }
            default:
                Log::Warning(fmt::format("Preference file {}: key \"{}\" has an unknown type",
                                         _path.string(), key));
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) throw OpenError(_path, sqlite3_errstr(rc));
}

void SqlitePreferenceStore::Commit(sqlite3_stmt* statement, int bindResult,
                                   const std::string* key) {
    int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    std::string detail = rc == SQLITE_DONE ? "" : sqlite3_errmsg(_db);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) return;
    std::string what = key ? fmt::format("key \"{}\"", *key) : "the deletion of every key";
    Log::Error(
        fmt::format("Preference file {}: could not write {}: {}", _path.string(), what, detail));
    throw PreferenceError();
}

template <typename BindValue>
void SqlitePreferenceStore::Upsert(const std::string& key, int type, BindValue bindValue) {
    int rc = sqlite3_bind_text64(_upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(_upsert, 2, type);
    if (rc == SQLITE_OK) rc = bindValue(_upsert, 3);
    Commit(_upsert, rc, &key);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    Upsert(key, kInt, [&](sqlite3_stmt* s, int i) { return sqlite3_bind_int64(s, i, value); });
    _mirror.SetInt(key, value);
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    Upsert(key, kFloat, [&](sqlite3_stmt* s, int i) {
        return sqlite3_bind_int64(s, i, std::bit_cast<std::uint32_t>(value));
    });
    _mirror.SetFloat(key, value);
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Upsert(key, kString, [&](sqlite3_stmt* s, int i) {
        return sqlite3_bind_text64(s, i, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
    _mirror.SetString(key, value);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    Commit(_delete,
           sqlite3_bind_text64(_delete, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8),
           &key);
    _mirror.DeleteKey(key);
}

void SqlitePreferenceStore::DeleteAll() {
    Commit(_deleteAll, SQLITE_OK, nullptr);
    _mirror.DeleteAll();
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return _mirror.GetInt(key, defaultValue);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return _mirror.GetFloat(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key,
                                             const std::string& defaultValue) const {
    return _mirror.GetString(key, defaultValue);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const { return _mirror.HasKey(key); }

}  // namespace platform
