#include "platform/services/purchases/PurchaseLedger.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace platform::purchases {

namespace fs = std::filesystem;

namespace {

std::runtime_error LedgerError(const fs::path& path, const std::string& detail) {
    return std::runtime_error(fmt::format("Purchase ledger {}: {}", path.string(), detail));
}

}  // namespace

PurchaseLedger::PurchaseLedger(const fs::path& folder) : _path(folder / kFileName) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    int fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw LedgerError(_path, std::strerror(errno));
    ::close(fd);
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string detail = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw LedgerError(_path, detail);
    }
    try {
        sqlite3_busy_timeout(_db, 100);
        // As with the preferences: a commit is in the WAL before the call returns, so it survives
        // the process being killed; only a power cut can lose the last commits.
        // The ledger has one writer and no reader but this process: holding the lock spares
        // every commit its shared-memory locking.
        Exec("PRAGMA locking_mode=EXCLUSIVE");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS transactions ("
             "id INTEGER PRIMARY KEY AUTOINCREMENT, product TEXT NOT NULL, state INTEGER NOT NULL)");
        // An id is never handed out twice, even after the file was put back from an older copy:
        // the game remembers the ids it granted, so a new purchase under an old id would go
        // unpaid. Ids follow the clock in microseconds, and always rise within the file.
        _insert = Prepare("INSERT INTO transactions (id, product, state) VALUES "
                          "(max(?2, coalesce((SELECT max(id) FROM transactions), 0) + 1), ?1, 0)");
        _finish = Prepare("UPDATE transactions SET state = 1 WHERE id = ?1");
        _select = Prepare("SELECT id, product, state FROM transactions ORDER BY id");
    } catch (...) {
        Close();
        throw;
    }
}

PurchaseLedger::~PurchaseLedger() { Close(); }

void PurchaseLedger::Close() {
    for (sqlite3_stmt** s : {&_insert, &_finish, &_select}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

void PurchaseLedger::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string detail = error ? error : "failed";
        sqlite3_free(error);
        throw LedgerError(_path, detail);
    }
}

sqlite3_stmt* PurchaseLedger::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw LedgerError(_path, sqlite3_errmsg(_db));
    return statement;
}

void PurchaseLedger::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) throw LedgerError(_path, sqlite3_errstr(rc));
}

std::int64_t PurchaseLedger::Deliver(const std::string& product) {
    sqlite3_bind_text(_insert, 1, product.c_str(), static_cast<int>(product.size()), SQLITE_TRANSIENT);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    sqlite3_bind_int64(_insert, 2, std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    Step(_insert);
    return sqlite3_last_insert_rowid(_db);
}

void PurchaseLedger::Finish(std::int64_t id) {
    sqlite3_bind_int64(_finish, 1, id);
    Step(_finish);
}

std::vector<PurchaseLedger::Entry> PurchaseLedger::Entries() const {
    std::vector<Entry> entries;
    while (sqlite3_step(_select) == SQLITE_ROW) {
        Entry e;
        e.id = sqlite3_column_int64(_select, 0);
        e.product = reinterpret_cast<const char*>(sqlite3_column_text(_select, 1));
        e.state = sqlite3_column_int(_select, 2) == 1 ? State::Finished : State::Delivered;
        entries.push_back(std::move(e));
    }
    sqlite3_reset(_select);
    return entries;
}

std::vector<PurchaseLedger::Entry> PurchaseLedger::Unfinished() const {
    std::vector<Entry> entries = Entries();
    std::erase_if(entries, [](const Entry& e) { return e.state != State::Delivered; });
    return entries;
}

bool PurchaseLedger::Owns(const std::string& product) const {
    for (const Entry& e : Entries())
        if (e.product == product) return true;
    return false;
}

}  // namespace platform::purchases
