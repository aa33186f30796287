#include "platform/prefs/StoreFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/device/RegularFile.h"
#include "platform/log/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out another connection's short transaction (a tool reading the file),
// short enough that the main thread never stalls noticeably before a write gives up.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& path, const std::string& suffix) { return path.string() + suffix; }

bool IsFull(int error) { return error == ENOSPC || error == EDQUOT; }

std::string SystemFailure(int error) { return IsFull(error) ? "the disk is full" : std::strerror(error); }

std::runtime_error OpenFailure(const char* title, const fs::path& path, const std::string& detail) {
    return std::runtime_error(fmt::format("Could not open the {} {}: {}", title, path.string(), detail));
}

// Closes a connection of our own on every way out.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    explicit Connection(sqlite3* opened) : db(opened) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(db); }
};

sqlite3* OpenDatabase(const char* title, const fs::path& path) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string detail = db ? StoreFile::Failure(db, rc) : "out of memory";
        sqlite3_close_v2(db);
        throw OpenFailure(title, path, detail);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// Whether there is a file at `path`. A link, or anything but a regular file, is refused: the
// game neither writes through a link nor changes a file it did not make.
bool RegularFileAt(const char* title, const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return false;
        throw OpenFailure(title, path, SystemFailure(errno));
    }
    if (S_ISLNK(info.st_mode))
        throw StoreFileRefused(fmt::format(
            "The {} {} is a symbolic link; the game opens its files only where they are, never through a link", title,
            path.string()));
    if (!S_ISREG(info.st_mode))
        throw StoreFileRefused(fmt::format("The {} {} is not a regular file", title, path.string()));
    return true;
}

// Makes a file that is ours alone; a file already there is an error, never taken over.
void CreateOwnFile(const char* title, const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw OpenFailure(title, path, SystemFailure(errno));
    // SQLite gives its -wal and -shm files the mode of the database file, whatever the umask.
    ::fchmod(fd, 0600);
    ::close(fd);
}

void RemoveWithCompanions(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    for (const char* suffix : kCompanions) fs::remove(WithSuffix(path, suffix), ignored);
}

// A new store is made in full under a temporary name and then renamed, so that a process
// killed half-way leaves either nothing or a whole store under the real name.
void CreateNewStore(const StoreFileKind& kind, const fs::path& path) {
    const fs::path temporary = WithSuffix(path, ".new");
    RemoveWithCompanions(temporary);
    CreateOwnFile(kind.title, temporary);
    std::string failure;
    {
        Connection c(OpenDatabase(kind.title, temporary));
        if (int rc = sqlite3_exec(c.db, kind.schema, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            failure = StoreFile::Failure(c.db, rc);
    }
    if (failure.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) failure = SystemFailure(errno);
    if (!failure.empty()) {
        RemoveWithCompanions(temporary);
        throw OpenFailure(kind.title, path, failure);
    }
}

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// What is wrong with the store at `path`, or "" when it passes SQLite's quick check and has its
// table in its shape. Anything that is not damage (a lock, no permission, a full disk) throws.
std::string CheckFile(const StoreFileKind& kind, const fs::path& path) {
    Connection c(OpenDatabase(kind.title, path));
    auto rows = [&](const std::string& sql, std::vector<std::string>& out) -> int {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(c.db, sql.c_str(), -1, &statement, nullptr);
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
        throw OpenFailure(kind.title, path, StoreFile::Failure(c.db, rc));
    };

    std::vector<std::string> check;
    if (int rc = rows("PRAGMA quick_check", check); rc != SQLITE_OK) return failed(rc);
    if (check.size() != 1 || check[0] != "ok")
        return "the quick check found " + Log::Quote(check.empty() ? "nothing" : check[0]);
    std::vector<std::string> columns;
    const std::string shape =
        fmt::format("SELECT name, type, pk FROM pragma_table_info('{}') ORDER BY cid", kind.table);
    if (int rc = rows(shape, columns); rc != SQLITE_OK) return failed(rc);
    if (columns.empty()) return fmt::format("the {} table is missing", kind.table);
    if (columns != kind.columns) return fmt::format("the {} table has another shape", kind.table);
    return "";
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
        throw std::runtime_error(
            fmt::format("Could not create the data folder {}: {}", folder.string(), SystemFailure(error)));
    }
}

fs::path StoreFile::BackupPath(const fs::path& folder, const StoreFileKind& kind, int index) {
    return folder / fmt::format("{}-{}.db", kind.backupStem, index);
}

std::string StoreFile::Failure(sqlite3* db, int rc) {
    if ((rc & 0xff) == SQLITE_FULL || (db && IsFull(sqlite3_system_errno(db)))) return "the disk is full";
    return db && sqlite3_extended_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

std::runtime_error StoreFile::OpenError(const std::string& detail) const {
    return OpenFailure(_kind.title, _path, detail);
}

StoreFile::StoreFile(const fs::path& folder, StoreFileKind kind)
    : _kind(std::move(kind)), _folder(folder), _path(folder / _kind.fileName) {
    CreatePrivateFolder(folder);
    const bool present = RegularFileAt(_kind.title, _path);
    for (const char* suffix : kCompanions) RegularFileAt(_kind.title, WithSuffix(_path, suffix));
    if (!present) {
        CreateNewStore(_kind, _path);
        _madeNew = true;
    }
    if (std::string problem = CheckFile(_kind, _path); !problem.empty()) Recover(problem);
}

sqlite3* StoreFile::Connect() const { return OpenDatabase(_kind.title, _path); }

void StoreFile::Recover(const std::string& problem) {
    fs::path good;
    for (int i = 1; i <= kBackups && good.empty(); ++i) {
        const fs::path backup = BackupPath(_folder, _kind, i);
        try {
            if (RegularFileAt(_kind.title, backup) && CheckFile(_kind, backup).empty()) good = backup;
        } catch (const std::runtime_error& error) {
            // An unreadable backup, or a link in its place, is no better than none; try the next.
            Log::Warning(fmt::format("The backup {} was not used: {}", backup.string(), error.what()));
        }
    }
    if (good.empty())
        throw StoreFileRefused(
            fmt::format("The {} {} is damaged ({}) and there is no good backup of it; it was left as it is",
                        _kind.title, _path.string(), problem));

    const fs::path aside = RegularFile::AsideName(_path, "damaged");
    try {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path from = WithSuffix(_path, suffix);
            if (fs::exists(fs::symlink_status(from))) fs::rename(from, WithSuffix(aside, suffix));
        }
        const fs::path temporary = WithSuffix(_path, ".new");
        RemoveWithCompanions(temporary);
        fs::copy_file(good, temporary);
        // The copy is a file of our own making: the owner's alone, whatever the backup's mode.
        fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        fs::rename(temporary, _path);
    } catch (const fs::filesystem_error& error) {
        throw OpenError(IsFull(error.code().value()) ? "the disk is full" : error.what());
    }
    _recoveryNote = fmt::format("The {} {} was damaged ({}); it was moved to {} and the backup {} was restored",
                                _kind.title, _path.string(), problem, aside.string(), good.string());
    Log::Warning(_recoveryNote);
}

bool StoreFile::Backup(sqlite3* db) const {
    const fs::path temporary = _folder / fmt::format("{}.db.new", _kind.backupStem);
    RemoveWithCompanions(temporary);
    std::string error;
    try {
        CreateOwnFile(_kind.title, temporary);
        {
            Connection copy(OpenDatabase(_kind.title, temporary));
            sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", db, "main");
            if (backup) {
                sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
            }
            if (int rc = sqlite3_errcode(copy.db); rc != SQLITE_OK) error = Failure(copy.db, rc);
        }
        if (error.empty()) {
            if (std::string problem = CheckFile(_kind, temporary); !problem.empty())
                error = "the copy failed its check: " + problem;
        }
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    std::error_code failed;
    if (error.empty()) {
        fs::remove(BackupPath(_folder, _kind, kBackups), failed);
        for (int i = kBackups - 1; i >= 1 && !failed; --i) {
            const fs::path from = BackupPath(_folder, _kind, i);
            std::error_code missing;
            if (fs::exists(fs::symlink_status(from, missing)))
                fs::rename(from, BackupPath(_folder, _kind, i + 1), failed);
        }
        if (!failed) fs::rename(temporary, BackupPath(_folder, _kind, 1), failed);
        if (failed) error = IsFull(failed.value()) ? "the disk is full" : failed.message();
    }
    if (error.empty()) return true;
    // The game plays on without a fresh backup; the older ones are still there.
    Log::Warning(fmt::format("Could not back up the {} {}: {}", _kind.title, _path.string(), error));
    RemoveWithCompanions(temporary);
    return false;
}

}  // namespace platform
