/*
 * Tries the SQLite store on real files: writes that must outlive a SIGKILL, file modes, errors at
 * open, and writes refused while another connection holds the lock. Tests check the outcome by
 * opening the folder again or by reading with a separate connection, because the open store also
 * answers with values the file has not taken. In the lock tests a refused write is kept in memory,
 * answers reads, and reaches the file later.
 */
#include "platform/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include "KilledChild.h"
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The mask drops the file type and leaves the permission bits with set-uid, set-gid and sticky.
// When stat fails the test is marked failed and the answer is 0, since info starts zeroed.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The child writes, tells the parent the calls have returned, and is killed before it can
// close the store or leave by itself.
TEST(PrefsSqliteTest, WritesSurviveTheProcessBeingKilled) {
    pellmora::test::TempDir dir;
    const test::KilledChild child = test::KillAtMoment([&](const std::function<void()>& moment) {
        // Opened inside the child, because an SQLite connection must not be carried across a fork.
        SqlitePreferenceStore store(dir.path());
        store.SetInt("Diamond", 41);
        store.SetFloat("TotalTime", 12.5f);
        store.SetString("Money", "1.5E+20");
        store.SetInt("Diamond", 42);
        moment();
    });
    ASSERT_TRUE(child.reachedTheMoment) << "the child did not finish its writes (exit status " << child.status << ")";
    // Proves that the child did not leave by itself, so no destructor can have saved the values on
    // the way out.
    ASSERT_TRUE(child.killedBySignal());

    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.GetInt("Diamond", 0), 42);
    EXPECT_EQ(store.GetFloat("TotalTime", 0.0f), 12.5f);
    EXPECT_EQ(store.GetString("Money", ""), "1.5E+20");
}

TEST(PrefsSqliteTest, FilesAndFoldersAreTheOwnersOnly) {
    pellmora::test::TempDir dir;
    // Neither level exists yet, so the store has to create both, and both modes are checked.
    fs::path folder = dir.path() / "share" / "pellmora";
    SqlitePreferenceStore store(folder);
    store.SetInt("Diamond", 1);
    EXPECT_EQ(store.Path(), folder / "prefs.db");
    EXPECT_EQ(Mode(dir.path() / "share"), 0700u);
    EXPECT_EQ(Mode(folder), 0700u);
    // The store has to be still open and already written to here: SQLite normally removes the -wal
    // and -shm files when the last connection closes.
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(Mode(store.Path().string() + suffix), 0600u) << suffix;
}

// A file found in place may be the player's own copy, with the mode the player gave it.
TEST(PrefsSqliteTest, AFileFoundInPlaceKeepsItsMode) {
    pellmora::test::TempDir dir;
    fs::path path = dir.path() / "prefs.db";
    { SqlitePreferenceStore(dir.path()).SetInt("Diamond", 1); }
    ::chmod(path.c_str(), 0644);
    // The first store closed at the end of its block, so this one meets an existing file with mode
    // 0644, and neither opening nor writing may narrow it to 0600.
    SqlitePreferenceStore store(dir.path());
    store.SetInt("Diamond", 2);
    EXPECT_EQ(Mode(path), 0644u);
}

TEST(PrefsSqliteTest, OpenErrorsNameThePath) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> prepare;  // returns the folder to open
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const fs::path& root) {
             std::ofstream file(root / "prefs.db");
             // Twenty lines make 960 bytes, more than SQLite's 100-byte header, so the file is not
             // merely too short: its content is wrong.
             for (int i = 0; i < 20; ++i) file << "These are notes about the game, not a database.\n";
             return root;
         }},
        {"folder under a regular file",
         [](const fs::path& root) {
             // A regular file cannot hold entries, so the folder below it cannot be created.
             std::ofstream(root / "blocker").close();
             return root / "blocker" / "pellmora";
         }},
        {"prefs.db is a folder",
         [](const fs::path& root) {
             fs::create_directory(root / "prefs.db");
             return root;
         }},
    };
    for (const Case& c : cases) {
        pellmora::test::TempDir dir;
        fs::path folder = c.prepare(dir.path());
        try {
            SqlitePreferenceStore store(folder);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const std::runtime_error& error) {
            // The message has to name the folder. An exception that is not a runtime_error is not
            // caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

// Another connection holding the write lock (a backup tool, a sync client) past our short busy
// wait makes SQLite refuse our writes.
class WriteLock {
public:
    // BEGIN IMMEDIATE takes the write lock at once, while a plain BEGIN would take none until the
    // first write.
    explicit WriteLock(const fs::path& path, const char* begin = "BEGIN IMMEDIATE") {
        EXPECT_EQ(sqlite3_open(path.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, begin, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() {
        // This connection changed nothing, so the rollback only gives the lock back.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }

private:
    sqlite3* _db = nullptr;
};

// What the file itself holds under a key, read past the store's mirror.
std::string FileValueOf(const fs::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &statement, nullptr);
    // The length -1 makes SQLite read up to the first zero byte, so keys with a zero byte inside
    // cannot be looked up with this helper.
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string value = "<missing>";
    // The text belongs to the statement, so it is copied before the finalize. Numbers come back as
    // their digits: a stored 7 reads as "7".
    if (sqlite3_step(statement) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

TEST(PrefsSqliteTest, WritesALockedFileRefusesAreKeptAndStoredOnceTheLockGoes) {
    // The text and the integer written below share the digits 7731, so one search of the log for
    // them finds either value.
    const std::string secret = "secret-value-7731";
    for (const char* begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(begin);
        pellmora::test::TempDir dir;
        {
            SqlitePreferenceStore store(dir.path());
            store.SetInt("Diamond", 7);
            store.SetString("UserName", "Ann");
            store.SetString("Money", "10");

            Log::SetStderr(false);
            LogCapture log;
            // Held by pointer so that the lock can be dropped in the middle of the block while the
            // store stays open.
            auto lock = std::make_unique<WriteLock>(store.Path(), begin);
            EXPECT_NO_THROW({
                store.SetString("Fresh", secret);
                store.SetInt("Diamond", 7731);
                store.SetFloat("TotalTime", 77.31f);
                store.SetString("UserName", secret);
                store.DeleteKey("Money");
            });
            EXPECT_TRUE(store.HasKeptWrites());
            EXPECT_EQ(store.GetInt("Diamond", 0), 7731) << "reads answer the kept values";
            EXPECT_EQ(store.GetString("UserName", ""), secret);
            EXPECT_FALSE(store.HasKey("Money"));
            EXPECT_EQ(FileValueOf(store.Path(), "Diamond"), "7") << "the file has not taken them";

            // A transaction is never kept: it is refused whole, and the kept values stay kept.
            EXPECT_THROW(store.Transaction([&] { store.SetInt("Diamond", 1); }), PreferenceError);
            EXPECT_EQ(store.GetInt("Diamond", 0), 7731);
            // The lock is still held, so the retry fails, and it must not lose what it could not
            // write.
            EXPECT_FALSE(store.StoreKeptWrites());
            EXPECT_TRUE(store.HasKeptWrites());
            lock.reset();
            Log::SetStderr(true);
            // Five refused writes, a refused transaction and a failed retry together leave a
            // single error line.
            EXPECT_EQ(log.CountContaining("could not write", LogLevel::Error), 1) << "one line, not one a write";
            EXPECT_FALSE(log.Contains(secret));
            EXPECT_FALSE(log.Contains("7731"));

            EXPECT_TRUE(store.StoreKeptWrites());
            EXPECT_FALSE(store.HasKeptWrites());
            EXPECT_EQ(FileValueOf(store.Path(), "Diamond"), "7731");
        }
        SqlitePreferenceStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("Diamond", 0), 7731);
        EXPECT_EQ(reopened.GetFloat("TotalTime", 0.0f), 77.31f);
        EXPECT_EQ(reopened.GetString("Fresh", ""), secret);
        EXPECT_FALSE(reopened.HasKey("Money"));
    }
}

// Kept values reach the file with whichever comes first: a retry, the next transaction (before
// its own writes), or the store's close. A kept deletion of every key comes before the values
// kept after it.
TEST(PrefsSqliteTest, KeptWritesGoWithARetryTheNextTransactionOrTheClose) {
    const std::vector<std::pair<const char*, std::function<void(SqlitePreferenceStore&)>>> ways = {
        {"retry", [](SqlitePreferenceStore& s) { EXPECT_TRUE(s.StoreKeptWrites()); }},
        {"transaction", [](SqlitePreferenceStore& s) { s.Transaction([&] { s.SetInt("Diamond", 3); }); }},
        {"close", [](SqlitePreferenceStore&) {}},
    };
    // Here `store` is the action that should bring the kept values to the file, and `file` is the
    // preference store. The close case does nothing, as the destructor at the end of the block
    // does the work.
    for (const auto& [name, store] : ways) {
        SCOPED_TRACE(name);
        pellmora::test::TempDir dir;
        {
            SqlitePreferenceStore file(dir.path());
            file.SetString("UserName", "Ann");
            Log::SetStderr(false);
            {
                WriteLock lock(file.Path());
                // UserName is already in the file and has to vanish, while Diamond and After, set
                // after this call, have to stay. Replaying the deletion last would lose them.
                file.DeleteAll();
                file.SetInt("Diamond", 2);
                file.SetString("After", "yes");
            }
            Log::SetStderr(true);
            store(file);
        }
        SqlitePreferenceStore reopened(dir.path());
        EXPECT_FALSE(reopened.HasKey("UserName"));
        // The transaction writes 3 over the kept 2. If the kept values went in after the
        // transaction's own, 2 would be left.
        EXPECT_EQ(reopened.GetInt("Diamond", 0), std::string(name) == "transaction" ? 3 : 2);
        EXPECT_EQ(reopened.GetString("After", ""), "yes");
    }
}

}  // namespace
}  // namespace platform
