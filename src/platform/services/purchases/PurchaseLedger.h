#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/StoreFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::purchases {

// The local store's own record of every transaction, an SQLite file of its own beside the
// preference store. A transaction is written as delivered before the game hears of it and
// marked finished once the game has answered Complete, so a purchase that the process did not
// live to finish is found again at the next start.
//
// The file gets the care of the preference file (StoreFile): checked at open, refused as a link,
// a damaged one (an emptied file or a dropped table included) moved aside and the newest good
// backup restored, StoreFileRefused when there is none. It is backed up at open and after every
// change, so the newest backup is the ledger as it last was. A row that cannot be read (no
// product, a state that is neither delivered nor finished) is moved to the set_aside table at
// open with a log line and counts for nothing; a table whose columns may hold nothing is rebuilt
// with every column required, keeping its rows, and no id is ever handed out twice.
class PurchaseLedger {
public:
    static constexpr const char* kFileName = "purchases.db";
    static std::filesystem::path BackupPath(const std::filesystem::path& folder, int index);

    enum class State { Delivered = 0, Finished = 1 };
    struct Entry {
        std::int64_t id = 0;
        std::string product;
        State state = State::Delivered;
    };

    // Throws std::runtime_error naming the path when the file cannot be opened.
    explicit PurchaseLedger(const std::filesystem::path& folder);
    ~PurchaseLedger();
    PurchaseLedger(const PurchaseLedger&) = delete;
    PurchaseLedger& operator=(const PurchaseLedger&) = delete;

    const std::filesystem::path& Path() const { return _file.Path(); }
    // What the open did about a damaged file, for the player; empty when the file was good.
    const std::string& RecoveryNote() const { return _file.RecoveryNote(); }

    // A new transaction in the delivered state; its id is the transaction's id.
    std::int64_t Deliver(const std::string& product);
    void Finish(std::int64_t id);

    std::vector<Entry> Entries() const;  // in the order they were written
    std::vector<Entry> Unfinished() const;
    bool Owns(const std::string& product) const;

private:
    void Close();
    void SetAsideUnreadable();
    void RequireValues();
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    void Step(sqlite3_stmt* statement);

    StoreFile _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
    sqlite3_stmt* _finish = nullptr;
    sqlite3_stmt* _select = nullptr;
};

}  // namespace platform::purchases
