// The store under the faults a player's machine can throw at it: a process killed inside a
// transaction, a file damaged on disk, values that are not of their key's type, two games on
// one folder.
#include <gtest/gtest.h>

#include "KilledChild.h"
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/log/Log.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps the bytes exact for the before-and-after comparisons. A file that cannot
    // be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // Replaces the whole content, so an empty string leaves a file of zero length in place rather
    // than removing it. The temporary stream closes at the end of the statement, before a store
    // opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file with a connection of its own, as a tool or a bad disk would.
void RawSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    // SQLite allocates the error text and the caller has to release it. Freeing null does nothing,
    // so success needs no branch.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives the first column of each row as text, bypassing the store's own reading. Integers arrive
// in decimal, so a count of 8 is compared as "8", and an SQL NULL becomes the word "NULL".
std::vector<std::string> RawColumn(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    // If the prepare failed, the statement is null: stepping it returns an error code, the loop is
    // skipped and the result is empty.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        // Copied at once, since SQLite's pointer is good only until the next step or the finalize.
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

// Keeps expected warnings off stderr while still capturing them for the checks. It has to be
// declared before the store whose opening is examined, or the lines logged by that constructor are
// missed. The destructor turns stderr on whatever its earlier setting.
class QuietLog {
public:
    QuietLog() { Log::SetStderr(false); }
    ~QuietLog() { Log::SetStderr(true); }
    LogCapture capture;
};

// ---- transactions ----

TEST(PrefsTransaction, AProcessKilledInsideKeepsNoneOfItsWrites) {
    test::TempDir dir;
    { SqlitePreferenceStore(dir.path).SetInt("Diamond", 3); }
    const test::KilledChild child = test::KillAtMoment([&](const std::function<void()>& moment) {
        SqlitePreferenceStore store(dir.path);
        store.Transaction([&] {
            store.SetString("UserName", "Player_1234");
            store.SetInt("Diamond", 4);
            // Called inside the transaction's function, so the kill comes before that function can
            // return and the writes be committed. One write adds a key and the other changes one,
            // which covers both kinds of undo.
            moment();
        });
    });
    ASSERT_TRUE(child.reachedTheMoment) << "the child did not reach its writes (exit status " << child.status << ")";

    SqlitePreferenceStore store(dir.path);
    EXPECT_FALSE(store.HasKey("UserName"));
    EXPECT_EQ(store.GetInt("Diamond", 0), 3);
}

TEST(PrefsTransaction, AThrowUndoesEveryWriteAndAReturnKeepsThemAll) {
    test::TempDir dir;
    SqlitePreferenceStore file(dir.path);
    MemoryPreferenceStore memory;
    // Both stores go through the same steps, which holds them to one contract. The casts give the
    // list a single element type, without which it could not be deduced.
    for (PreferenceStore* store : {static_cast<PreferenceStore*>(&file), static_cast<PreferenceStore*>(&memory)}) {
        store->SetInt("Diamond", 1);
        // The exception has to come out of Transaction after the undo, not be swallowed by it.
        // Diamond goes from 1 to 2, is then deleted by the inner transaction that returned
        // normally, and must still end as 1.
        EXPECT_THROW(store->Transaction([&] {
            store->SetInt("Diamond", 2);
            store->SetString("UserName", "Ann");
            // A transaction inside joins the outer one: its writes go with it.
            store->Transaction([&] { store->DeleteKey("Diamond"); });
            throw std::runtime_error("cut short");
        }),
                     std::runtime_error);
        EXPECT_EQ(store->GetInt("Diamond", 0), 1);
        EXPECT_FALSE(store->HasKey("UserName"));

        store->Transaction([&] {
            store->SetString("UserName", "Ann");
            store->Transaction([&] { store->SetInt("Diamond", 5); });
        });
        EXPECT_EQ(store->GetString("UserName", ""), "Ann");
        EXPECT_EQ(store->GetInt("Diamond", 0), 5);
    }
    // Only the file store can be checked this way: a second connection sees just what was
    // committed.
    SqlitePreferenceStore reopened(dir.path);
    EXPECT_EQ(reopened.GetString("UserName", ""), "Ann");
    EXPECT_EQ(reopened.GetInt("Diamond", 0), 5);
}

// ---- the check at open, backups and their restore ----

// A store with enough values to fill several pages, closed (so the file holds every page).
void FillStore(const fs::path& folder) {
    SqlitePreferenceStore store(folder);
    store.Transaction([&] {
        // 300 values of 60 letters are 18000 bytes, more than four pages of 4096, which the
        // damaged-page case relies on. The letter changes with the index: Key0 is all 'a', Key27
        // all 'b'.
        for (int i = 0; i < 300; ++i) store.SetString("Key" + std::to_string(i), std::string(60, 'a' + i % 26));
        store.SetString("UserName", "Ann");
        store.SetString("Money", "1234.5");
    });
}

// One way to spoil a database file. The function gets the path of a file no store has open, and
// the name labels failures in the tests that loop over the list.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"empty file", [](const fs::path& path) { WriteBytes(path, ""); }},
        {"cut short",
         [](const fs::path& path) {
             const std::string bytes = ReadBytes(path);
             WriteBytes(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"damaged table page",
         [](const fs::path& path) {
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 4096 to 12287, the second and third pages at a page size of 4096.
             // The first page with the file header stays intact, so looking at the header alone
             // would not reveal the damage.
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             WriteBytes(path, bytes);
         }},
        {"dropped table", [](const fs::path& path) { RawSql(path, "DROP TABLE preferences"); }},
        {"another table shape",
         [](const fs::path& path) {
             // The result is a sound SQLite database whose table lacks the type column, so the
             // store has to check the table's shape as well as the file's integrity.
             RawSql(path, "DROP TABLE preferences; CREATE TABLE preferences (key TEXT, value TEXT)");
         }},
    };
    return damages;
}

TEST(PrefsCheck, ADamagedFileWithoutBackupIsRefusedAndLeftAsItIs) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        test::TempDir dir;
        FillStore(dir.path);
        // Opening the store in FillStore can already leave a backup, and with one present the
        // store would restore instead of refusing. Removing a path that does not exist is no
        // error.
        for (int i = 1; i <= SqlitePreferenceStore::kBackups; ++i) fs::remove(SqlitePreferenceStore::BackupPath(dir.path, i));
        const fs::path path = dir.path / SqlitePreferenceStore::kFileName;
        damage.apply(path);
        // Taken after the damage and before the open, so the comparison at the end shows changes
        // made by the failed open alone.
        const std::string damaged = ReadBytes(path);
        try {
            SqlitePreferenceStore store(dir.path);
            ADD_FAILURE() << "opened as if new: " << store.GetString("UserName", "<none>");
        } catch (const PreferenceFileDamaged& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(ReadBytes(path), damaged) << "the damaged file was changed";
    }
}

TEST(PrefsCheck, ADamagedFileIsMovedAsideAndTheNewestGoodBackupRestored) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        test::TempDir dir;
        FillStore(dir.path);  // its open backed up the empty store made just before
        { SqlitePreferenceStore(dir.path).SetString("Money", "99"); }  // backs up the filled one
        const fs::path path = dir.path / SqlitePreferenceStore::kFileName;
        damage.apply(path);
        const std::string damaged = ReadBytes(path);

        QuietLog log;
        SqlitePreferenceStore store(dir.path);
        EXPECT_EQ(store.GetString("UserName", ""), "Ann");
        // The second open copied the store while Money was still 1234.5, and 99 was written after
        // that copy. The restore therefore loses the 99 but keeps everything from the earlier
        // session.
        EXPECT_EQ(store.GetString("Money", ""), "1234.5") << "the newest backup is of the start before";
        EXPECT_NE(store.RecoveryNote(), "");
        EXPECT_EQ(log.capture.CountContaining("was restored", LogLevel::Warning), 1);

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(dir.path))
            if (const std::string name = entry.path().filename().string();
                name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                aside.push_back(entry.path());
        // Exactly one file may carry the damaged name, leaving out the -wal and -shm files that
        // can go with it. Its bytes must equal the damaged ones, so nothing that might still be
        // recovered by hand is lost.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
        EXPECT_NE(store.RecoveryNote().find(aside[0].string()), std::string::npos);
    }
}

TEST(PrefsCheck, BackupsOfTheLastThreeGoodStartsAreKept) {
    test::TempDir dir;
    // The store closes at the end of each turn, so every turn counts as a separate start.
    for (int start = 1; start <= 5; ++start) {
        SqlitePreferenceStore store(dir.path);
        store.SetInt("Start", start);
    }
    // Each start copied the store as it opened, before its own write.
    for (int i = 1; i <= 3; ++i) {
        const fs::path backup = SqlitePreferenceStore::BackupPath(dir.path, i);
        ASSERT_TRUE(fs::exists(backup)) << i;
        // The fifth start found 4 in the store, so backup 1 holds 4, backup 2 holds 3 and backup 3
        // holds 2. The copy from the second start, holding 1, has been pushed out.
        EXPECT_EQ(RawColumn(backup, "SELECT value FROM preferences WHERE key = 'Start'"),
                  std::vector<std::string>{std::to_string(5 - i)});
    }
    EXPECT_FALSE(fs::exists(SqlitePreferenceStore::BackupPath(dir.path, 4)));
}

TEST(PrefsCheck, ADamagedNewestBackupGivesWayToAnOlderOne) {
    test::TempDir dir;
    FillStore(dir.path);
    // Two more starts put the filled store into backups 1 and 2 and push the empty one from the
    // first open down to 3. With backup 1 spoiled next, number 2 is the newest that still has the
    // values.
    for (int i = 0; i < 2; ++i) SqlitePreferenceStore store(dir.path);
    WriteBytes(SqlitePreferenceStore::BackupPath(dir.path, 1), "not a database at all, just some bytes......");
    WriteBytes(dir.path / SqlitePreferenceStore::kFileName, "");

    QuietLog log;
    SqlitePreferenceStore store(dir.path);
    EXPECT_EQ(store.GetString("UserName", ""), "Ann");
    // The player's note has to name the backup really used, which also shows that the unreadable
    // first one was passed over.
    EXPECT_NE(store.RecoveryNote().find("prefs-backup-2.db"), std::string::npos) << store.RecoveryNote();
}

// ---- values that are not of their key's type ----

TEST(PrefsQuarantine, UnreadableStoredValuesAreSetAsideLoggedOnceAndReadAsMissing) {
    struct Case {
        const char* key;
        const char* row;  // (type, value) as SQL
        const char* reason;
    };
    // Each row breaks one rule. 99999999999 is above the 32-bit int maximum of 2147483647, and the
    // next value is the largest a 64-bit SQLite integer can hold. 4294967296 is 2 to the power 32,
    // one more than 32 bits can carry.
    const Case cases[] = {
        {"Big", "0, 99999999999", "beyond the range"},
        {"Huge", "0, 9223372036854775807", "beyond the range"},
        {"IntAsText", "0, '12'", "another kind"},
        {"FloatAsText", "1, 'abc'", "not the bits"},
        {"FloatTooWide", "1, 4294967296", "not the bits"},
        {"Blob", "2, x'00ff'", "another kind"},
        {"Code", "7, 'x'", "unknown type code \"7\""},
        {"TextCode", "'int', 1", "unknown type code \"int\""},
    };
    test::TempDir dir;
    { SqlitePreferenceStore(dir.path).SetInt("Diamond", 9); }
    const fs::path path = dir.path / SqlitePreferenceStore::kFileName;
    for (const Case& c : cases)
        RawSql(path, std::string("INSERT INTO preferences (key, type, value) VALUES ('") + c.key + "', " + c.row + ")");

    {
        QuietLog log;
        SqlitePreferenceStore store(dir.path);
        EXPECT_EQ(store.GetInt("Diamond", 0), 9);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_FALSE(store.HasKey(c.key));
            // None of the rows holds -3, so getting it back means the default was used and not a
            // clipped or converted value.
            EXPECT_EQ(store.GetInt(c.key, -3), -3);
            // Counted after two lookups of the key and still exactly one, so reading a key that
            // was set aside does not log it again.
            EXPECT_EQ(log.capture.CountContaining(std::string("key \"") + c.key + "\" holds", LogLevel::Warning), 1);
            // At least one rather than exactly one, because several rows share a reason: both Big
            // and Huge are "beyond the range".
            EXPECT_EQ(log.capture.CountContaining(c.reason, LogLevel::Warning) >= 1, true);
        }
    }
    // All eight bad rows were moved, not deleted: the original value can still be read there, and
    // the preferences table is left with the one good key.
    EXPECT_EQ(RawColumn(path, "SELECT count(*) FROM quarantine"), std::vector<std::string>{"8"});
    EXPECT_EQ(RawColumn(path, "SELECT value FROM quarantine WHERE key = 'Big'"), std::vector<std::string>{"99999999999"});
    EXPECT_EQ(RawColumn(path, "SELECT key FROM preferences"), std::vector<std::string>{"Diamond"});

    // The capture has to exist before the store opens. With the bad rows out of the preferences
    // table, this start finds nothing to report and no line of any level is expected.
    QuietLog again;
    SqlitePreferenceStore store(dir.path);
    EXPECT_TRUE(again.capture.lines.empty()) << "logged once, not at every start";
}

// ---- one game per folder ----

TEST(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    // The folder does not exist yet, so taking the lock has to work on a fresh installation too.
    const fs::path folder = dir.path / "data";
    {
        DataFolderLock first(folder);
        // The refusal holds even within one process, where both holders live here. The attempt is
        // then repeated in a try block to check that the message names the folder.
        EXPECT_THROW(DataFolderLock second(folder), DataFolderInUse);
        try {
            DataFolderLock second(folder);
        } catch (const DataFolderInUse& error) {
            EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos);
        }
    }
    // The first holder was destroyed with its block, so the lock must be free again without any
    // other cleanup.
    EXPECT_NO_THROW(DataFolderLock again(folder));
}

}  // namespace
}  // namespace platform
