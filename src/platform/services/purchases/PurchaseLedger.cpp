#include "platform/services/purchases/PurchaseLedger.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <utility>

#include "platform/log/Log.h"

namespace platform::purchases {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS transactions ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, product TEXT NOT NULL, state INTEGER NOT NULL);"
    // Rows the ledger could not read, kept for whoever wants to look at them.
    "CREATE TABLE IF NOT EXISTS set_aside (id INTEGER, product, state, reason TEXT NOT NULL, at TEXT NOT NULL)";

StoreFileKind LedgerKind() {
    return {PurchaseLedger::kFileName,
            "purchases-backup",
            "purchase ledger",
            kSchema,
            "transactions",
            {"id INTEGER 1", "product TEXT 0", "state INTEGER 0"}};
}

std::runtime_error LedgerError(const fs::path& path, const std::string& detail) {
    return std::runtime_error(fmt::format("Purchase ledger {}: {}", path.string(), detail));
}

}  // namespace

fs::path PurchaseLedger::BackupPath(const fs::path& folder, int index) {
    return StoreFile::BackupPath(folder, LedgerKind(), index);
}

PurchaseLedger::PurchaseLedger(const fs::path& folder) : _file(folder, LedgerKind()) {
    try {
        _db = _file.Connect();
        // As with the preferences: a commit is in the WAL before the call returns, so it survives
        // the process being killed; only a power cut can lose the last commits.
        // The ledger has one writer and no reader but this process: holding the lock spares
        // every commit its shared-memory locking.
        Exec("PRAGMA locking_mode=EXCLUSIVE");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec(kSchema);
        SetAsideUnreadable();
        RequireValues();
        // An id is never handed out twice, even after the file was put back from an older copy:
        // the game remembers the ids it granted, so a new purchase under an old id would go
        // unpaid. Ids follow the clock in microseconds, and always rise within the file.
        // The file's own sequence also remembers the ids of rows that were set aside.
        _insert = Prepare("INSERT INTO transactions (id, product, state) VALUES (max(?2, "
                          "coalesce((SELECT max(id) FROM transactions), 0) + 1, "
                          "coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'transactions'), 0) + 1), ?1, 0)");
        _finish = Prepare("UPDATE transactions SET state = 1 WHERE id = ?1");
        _select = Prepare("SELECT id, product, state FROM transactions ORDER BY id");
    } catch (...) {
        Close();
        throw;
    }
    // A restored start keeps the backups as they are: the one restored is still the newest.
    if (RecoveryNote().empty()) _file.Backup(_db);
}

PurchaseLedger::~PurchaseLedger() { Close(); }

void PurchaseLedger::Close() {
    for (sqlite3_stmt** s : {&_insert, &_finish, &_select}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close_v2(_db);
    _db = nullptr;
}

// Every row that the game could not take for a transaction goes, whole, to set_aside.
void PurchaseLedger::SetAsideUnreadable() {
    sqlite3_stmt* select = Prepare(
        "SELECT id, reason FROM (SELECT id, CASE "
        "WHEN product IS NULL THEN 'no product' "
        "WHEN typeof(product) <> 'text' OR product = '' THEN 'a product that is not a product id' "
        "WHEN state IS NULL THEN 'no state' "
        "WHEN typeof(state) <> 'integer' OR state NOT IN (0, 1) THEN 'a state that is neither delivered nor finished' "
        "END AS reason FROM transactions) WHERE reason IS NOT NULL");
    std::vector<std::pair<std::int64_t, std::string>> unreadable;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
        unreadable.emplace_back(sqlite3_column_int64(select, 0),
                                reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) throw _file.OpenError(StoreFile::Failure(_db, rc));
    if (unreadable.empty()) return;

    Exec("BEGIN IMMEDIATE");
    for (const auto& [id, reason] : unreadable) {
        Log::Warning(fmt::format("Purchase ledger {}: transaction {} has {}; it was moved to the set_aside table",
                                 Path().string(), id, reason));
        const std::string move =
            fmt::format("INSERT INTO set_aside (id, product, state, reason, at) "
                        "SELECT id, product, state, '{}', datetime('now') FROM transactions WHERE id = {};"
                        "DELETE FROM transactions WHERE id = {}",
                        reason, id, id);
        if (int failed = sqlite3_exec(_db, move.c_str(), nullptr, nullptr, nullptr); failed != SQLITE_OK) {
            const std::string failure = StoreFile::Failure(_db, failed);
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw _file.OpenError(failure);
        }
    }
    Exec("COMMIT");
}

// A table made by hand or by another program may let its columns hold nothing, or hand out the
// id of a deleted row again; it is rebuilt in our shape with its rows and the highest id it used.
void PurchaseLedger::RequireValues() {
    sqlite3_stmt* query = Prepare(
        "SELECT (SELECT count(*) FROM pragma_table_info('transactions') "
        "        WHERE name IN ('product', 'state') AND \"notnull\" = 0) "
        "     + (SELECT instr(upper(sql), 'AUTOINCREMENT') = 0 FROM sqlite_master WHERE name = 'transactions')");
    const int rc = sqlite3_step(query);
    const bool rebuild = rc == SQLITE_ROW && sqlite3_column_int(query, 0) > 0;
    const std::string failure = rc == SQLITE_ROW ? "" : StoreFile::Failure(_db, rc);
    sqlite3_finalize(query);
    if (!failure.empty()) throw _file.OpenError(failure);
    if (!rebuild) return;

    Log::Warning(fmt::format("Purchase ledger {}: its table is rebuilt with every column required", Path().string()));
    Exec("BEGIN IMMEDIATE");
    try {
        Exec("CREATE TABLE transactions_required ("
             "id INTEGER PRIMARY KEY AUTOINCREMENT, product TEXT NOT NULL, state INTEGER NOT NULL);"
             "INSERT INTO transactions_required (id, product, state) SELECT id, product, state FROM transactions;");
        // Once the new table exists, so does sqlite_sequence.
        Exec("DELETE FROM sqlite_sequence WHERE name = 'transactions_required';"
             "INSERT INTO sqlite_sequence (name, seq) VALUES ('transactions_required', max("
             "ifnull((SELECT max(seq) FROM sqlite_sequence WHERE name = 'transactions'), 0), "
             "ifnull((SELECT max(id) FROM transactions), 0), ifnull((SELECT max(id) FROM set_aside), 0)));"
             "DROP TABLE transactions;"
             "ALTER TABLE transactions_required RENAME TO transactions;"
             "COMMIT");
    } catch (...) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void PurchaseLedger::Exec(const char* sql) {
    if (int rc = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        throw LedgerError(Path(), StoreFile::Failure(_db, rc));
}

sqlite3_stmt* PurchaseLedger::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr); rc != SQLITE_OK)
        throw LedgerError(Path(), StoreFile::Failure(_db, rc));
    return statement;
}

void PurchaseLedger::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    const std::string failure = rc == SQLITE_DONE ? "" : StoreFile::Failure(_db, rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!failure.empty()) throw LedgerError(Path(), failure);
    // The newest backup is the ledger as it is now: a restore loses no purchase.
    _file.Backup(_db);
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
        // Rows were checked at open; one that went bad since is passed over, never read.
        const unsigned char* product = sqlite3_column_text(_select, 1);
        if (!product) continue;
        Entry e;
        e.id = sqlite3_column_int64(_select, 0);
        e.product = reinterpret_cast<const char*>(product);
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
