#include "platform/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// Long enough to ride out another connection's short transaction (a tool reading the file),
// short enough that the main thread never stalls noticeably before the write gives up.
constexpr int kBusyTimeoutMs = 100;

std::runtime_error OpenError(const fs::path& path, const std::string& detail) {
    return std::runtime_error(
        fmt::format("Could not open preference file {}: {}", path.string(), detail));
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

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
    // Values the game could not read, kept for whoever wants to recover them by hand.
    "CREATE TABLE IF NOT EXISTS quarantine ("
    "key TEXT NOT NULL, type, value, reason TEXT NOT NULL, at TEXT NOT NULL)";

// Closes a connection of our own on every way out.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(db); }
};

void OpenConnection(Connection& c, const fs::path& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &c.db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        throw OpenError(path, c.db ? sqlite3_errmsg(c.db) : "out of memory");
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) { return path.string() + suffix; }

void RemoveWithCompanions(const fs::path& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(WithSuffix(path, suffix), ignored);
}

// A new store is made in full under a temporary name and then renamed, so that a process
// killed half-way leaves either nothing or a whole store under the real name.
void CreateNewStore(const fs::path& path) {
    const fs::path temporary = WithSuffix(path, ".new");
    RemoveWithCompanions(temporary);
    CreateFile(temporary);
    {
        Connection c;
        OpenConnection(c, temporary, SQLITE_OPEN_READWRITE);
        if (sqlite3_exec(c.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw OpenError(path, sqlite3_errmsg(c.db));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) throw OpenError(path, std::strerror(errno));
}

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// What is wrong with the store at `path`, or "" when it passes SQLite's quick check and has our
// table in its shape. Anything that is not damage (a lock, no permission) throws OpenError.
std::string CheckFile(const fs::path& path) {
    Connection c;
    OpenConnection(c, path, SQLITE_OPEN_READWRITE);
    auto rows = [&](const char* sql, std::vector<std::string>& out) -> int {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(c.db, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                row += (i ? " " : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    auto failed = [&](int rc) -> std::string {
        if (IsDamage(rc)) return sqlite3_errstr(rc);
        throw OpenError(path, sqlite3_errstr(rc));
    };

    std::vector<std::string> check;
    if (int rc = rows("PRAGMA quick_check", check); rc != SQLITE_OK) return failed(rc);
    if (check.size() != 1 || check[0] != "ok")
        return "the quick check found " + Log::Quote(check.empty() ? "nothing" : check[0]);
    std::vector<std::string> columns;
    if (int rc = rows("SELECT name, type, pk FROM pragma_table_info('preferences') ORDER BY cid", columns);
        rc != SQLITE_OK)
        return failed(rc);
    if (columns.empty()) return "the preferences table is missing";
    if (columns != std::vector<std::string>{"key TEXT 1", "type INTEGER 0", "value  0"})
        return "the preferences table has another shape";
    return "";
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    throw std::runtime_error("Could not find the home folder: HOME is not set");
}

}  // namespace

// mkdir -p, except that every folder we make is the owner's alone.
void CreatePrivateFolder(const fs::path& folder) {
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

fs::path DefaultDataDir() {
    // A relative XDG_DATA_HOME would move the data with the working folder; XDG says to ignore it.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pellmora";
    return fs::path(HomeFolder()) / ".local" / "share" / "pellmora";
}

fs::path SqlitePreferenceStore::BackupPath(const fs::path& folder, int index) {
    return folder / fmt::format("prefs-backup-{}.db", index);
}

SqlitePreferenceStore::SqlitePreferenceStore(const fs::path& folder) : _path(folder / kFileName) {
    CreatePrivateFolder(folder);
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(_path, missing))) CreateNewStore(_path);
    CreateFile(_path);
    if (std::string problem = CheckFile(_path); !problem.empty()) Recover(problem);
    try {
        Open();
        Load();
    } catch (...) {
        Close();
        throw;
    }
    // A restored start keeps the backups as they are: the one restored is still the newest.
    if (_recoveryNote.empty()) Backup();
}

void SqlitePreferenceStore::Recover(const std::string& problem) {
    const fs::path folder = _path.parent_path();
    fs::path good;
    for (int i = 1; i <= kBackups && good.empty(); ++i) {
        const fs::path backup = BackupPath(folder, i);
        std::error_code ignored;
        if (!fs::is_regular_file(backup, ignored)) continue;
        try {
            if (CheckFile(backup).empty()) good = backup;
        } catch (const std::runtime_error&) {
            // An unreadable backup is no better than none; try the next.
        }
    }
    if (good.empty())
        throw PreferenceFileDamaged(fmt::format(
            "The saved game {} is damaged ({}) and there is no good backup of it; it was left as it is",
            _path.string(), problem));

    fs::path aside = WithSuffix(_path, ".damaged-" + UtcStamp());
    for (int n = 2; fs::exists(aside); ++n) aside = WithSuffix(_path, fmt::format(".damaged-{}-{}", UtcStamp(), n));
    try {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path from = WithSuffix(_path, suffix);
            if (fs::exists(from)) fs::rename(from, WithSuffix(aside, suffix));
        }
        const fs::path temporary = WithSuffix(_path, ".new");
        RemoveWithCompanions(temporary);
        fs::copy_file(good, temporary);
        CreateFile(temporary);  // the copy's mode
        fs::rename(temporary, _path);
    } catch (const fs::filesystem_error& error) {
        throw OpenError(_path, error.what());
    }
    _recoveryNote = fmt::format(
        "The saved game {} was damaged ({}); it was moved to {} and the backup {} was restored",
        _path.string(), problem, aside.string(), good.string());
    Log::Warning(_recoveryNote);
}

void SqlitePreferenceStore::Backup() {
    const fs::path folder = _path.parent_path();
    const fs::path temporary = folder / "prefs-backup.db.new";
    RemoveWithCompanions(temporary);
    std::string error;
    try {
        CreateFile(temporary);
        Connection copy;
        OpenConnection(copy, temporary, SQLITE_OPEN_READWRITE);
        sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", _db, "main");
        if (backup) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        if (sqlite3_errcode(copy.db) != SQLITE_OK) error = sqlite3_errmsg(copy.db);
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    std::error_code failed;
    if (error.empty()) {
        fs::remove(BackupPath(folder, kBackups), failed);
        for (int i = kBackups - 1; i >= 1 && !failed; --i)
            if (fs::exists(BackupPath(folder, i))) fs::rename(BackupPath(folder, i), BackupPath(folder, i + 1), failed);
        if (!failed) fs::rename(temporary, BackupPath(folder, 1), failed);
        if (failed) error = failed.message();
    }
    if (!error.empty()) {
        // The game plays on without a fresh backup; the older ones are still there.
        Log::Warning(fmt::format("Could not back up the saved game {}: {}", _path.string(), error));
        RemoveWithCompanions(temporary);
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
    Exec(kSchema);

    _upsert = Prepare(
        "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    _delete = Prepare("DELETE FROM preferences WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM preferences");
    _quarantine = Prepare(
        "INSERT INTO quarantine (key, type, value, reason, at) "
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
            else if (number < INT_MIN || number > INT_MAX) problem = fmt::format("an int beyond the range of an int ({})", number);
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
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) throw OpenError(_path, sqlite3_errstr(rc));
    for (const auto& [key, problem] : unreadable) Quarantine(key, problem);
}

void SqlitePreferenceStore::Quarantine(const std::string& key, const std::string& reason) {
    Log::Warning(fmt::format("Preference file {}: key {} holds {}; it was moved to the quarantine table "
                             "and reads as missing",
                             _path.string(), Log::Quote(key), reason));
    _mirror.DeleteKey(key);
    // Both steps or neither: the value is never lost on the way.
    if (sqlite3_exec(_db, "SAVEPOINT quarantine", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(fmt::format("Preference file {}: could not quarantine key {}: {}", _path.string(),
                               Log::Quote(key), sqlite3_errmsg(_db)));
        return;
    }
    int rc = sqlite3_bind_text64(_quarantine, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text64(_quarantine, 2, reason.data(), reason.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_step(_quarantine);
    sqlite3_reset(_quarantine);
    if (rc == SQLITE_DONE) {
        rc = sqlite3_bind_text64(_delete, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK) rc = sqlite3_step(_delete);
        sqlite3_reset(_delete);
    }
    if (rc != SQLITE_DONE) {
        Log::Error(fmt::format("Preference file {}: could not quarantine key {}: {}", _path.string(),
                               Log::Quote(key), sqlite3_errmsg(_db)));
        sqlite3_exec(_db, "ROLLBACK TO quarantine", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(_db, "RELEASE quarantine", nullptr, nullptr, nullptr);
}

void SqlitePreferenceStore::Transaction(const std::function<void()>& writes) {
    if (_inTransaction) {
        writes();
        return;
    }
    auto fail = [&](const char* what) {
        Log::Error(fmt::format("Preference file {}: could not {} a transaction: {}", _path.string(), what,
                               sqlite3_errmsg(_db)));
        throw PreferenceError();
    };
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail("start");
    MemoryPreferenceStore before = _mirror;
    _inTransaction = true;
    try {
        writes();
    } catch (...) {
        _inTransaction = false;
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _mirror = std::move(before);
        throw;
    }
    _inTransaction = false;
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _mirror = std::move(before);
        fail("commit");
    }
}

void SqlitePreferenceStore::Commit(sqlite3_stmt* statement, int bindResult,
                                   const std::string* key) {
    int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    std::string detail = rc == SQLITE_DONE ? "" : sqlite3_errmsg(_db);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) return;
    std::string what = key ? "key " + Log::Quote(*key) : "the deletion of every key";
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
