#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::purchases {

// The local store's own record of every transaction, an SQLite file of its own beside the
// preference store. A transaction is written as delivered before the game hears of it and
// marked finished once the game has answered Complete, so a purchase that the process did not
// live to finish is found again at the next start.
class PurchaseLedger {
public:
    static constexpr const char* kFileName = "purchases.db";

    enum class State { Delivered = 0, Finished = 1 };
    struct Entry {
        std::int64_t id = 0;
        std::string product;
        State state = State::Delivered;
    };

    // Creates the folder and the file (owner only) when missing; throws std::runtime_error
    // naming the path when the file cannot be opened.
    explicit PurchaseLedger(const std::filesystem::path& folder);
    ~PurchaseLedger();
    PurchaseLedger(const PurchaseLedger&) = delete;
    PurchaseLedger& operator=(const PurchaseLedger&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // A new transaction in the delivered state; its id is the transaction's id.
    std::int64_t Deliver(const std::string& product);
    void Finish(std::int64_t id);

    std::vector<Entry> Entries() const;  // in the order they were written
    std::vector<Entry> Unfinished() const;
    bool Owns(const std::string& product) const;

private:
    void Close();
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    void Step(sqlite3_stmt* statement);

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
    sqlite3_stmt* _finish = nullptr;
    sqlite3_stmt* _select = nullptr;
};

}  // namespace platform::purchases
