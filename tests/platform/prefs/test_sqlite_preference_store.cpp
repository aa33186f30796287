/*
 * Exercises the SQLite-backed preference store against real files in temporary folders: writes
 * that outlive a killed process, file modes, failed opens and refused writes. Where durability
 * matters, values are read back through another store opened on the same folder, so the file is
 * judged and not what the first store holds. The refused-write test keeps its store open while
 * WriteLock blocks it from a connection of its own, and a log capture checks what those failures
 * report.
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
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Keeps the twelve permission bits and drops the file type, so the result compares directly with
// values such as 0600. When stat fails, the expectation reports the path and the zeroed struct
// gives 0.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The child writes, tells the parent the calls have returned, and is killed before it can
// close the store or leave by itself.
TEST(PrefsSqliteTest, WritesSurviveTheProcessBeingKilled) {
    test::TempDir dir;
    const test::KilledChild child = test::KillAtMoment([&](const std::function<void()>& moment) {
        SqlitePreferenceStore store(dir.path);
        store.SetInt("Diamond", 41);
        store.SetFloat("TotalTime", 12.5f);
        store.SetString("Money", "1.5E+20");
        // Overwrites the 41 above, so reading 42 back shows that the last write survived and not
        // just the first.
        store.SetInt("Diamond", 42);
        moment();
    });
    ASSERT_TRUE(child.reachedTheMoment) << "the child did not finish its writes (exit status " << child.status << ")";
    ASSERT_TRUE(child.killedBySignal());

    SqlitePreferenceStore store(dir.path);
    EXPECT_EQ(store.GetInt("Diamond", 0), 42);
    EXPECT_EQ(store.GetFloat("TotalTime", 0.0f), 12.5f);
    EXPECT_EQ(store.GetString("Money", ""), "1.5E+20");
}

TEST(PrefsSqliteTest, FilesAndFoldersAreTheOwnersOnly) {
    test::TempDir dir;
    // Neither level exists yet, so opening the store has to create both, and both modes are
    // checked below.
    fs::path folder = dir.path / "share" / "pellmora";
    SqlitePreferenceStore store(folder);
    // The store writes and stays open while the modes are read, because SQLite removes the -wal
    // and -shm files when the last connection closes.
    store.SetInt("Diamond", 1);
    EXPECT_EQ(store.Path(), folder / "prefs.db");
    EXPECT_EQ(Mode(dir.path / "share"), 0700u);
    EXPECT_EQ(Mode(folder), 0700u);
    // The empty suffix stands for prefs.db itself.
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(Mode(store.Path().string() + suffix), 0600u) << suffix;
}

// A file found in place may be the player's own copy, with the mode the player gave it.
TEST(PrefsSqliteTest, AFileFoundInPlaceKeepsItsMode) {
    test::TempDir dir;
    fs::path path = dir.path / "prefs.db";
    { SqlitePreferenceStore(dir.path).SetInt("Diamond", 1); }
    ::chmod(path.c_str(), 0644);
    SqlitePreferenceStore store(dir.path);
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
             // Twenty lines make 960 bytes, more than the 100-byte header an SQLite file starts
             // with, so there is a full header to reject.
             for (int i = 0; i < 20; ++i)
                 file << "These are notes about the game, not a database.\n";
             return root;
         }},
        {"folder under a regular file",
         [](const fs::path& root) {
             // A regular file cannot have children, so the folder returned here can be neither
             // found nor created.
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
        test::TempDir dir;
        fs::path folder = c.prepare(dir.path);
        try {
            SqlitePreferenceStore store(folder);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const std::runtime_error& error) {
            // The folder is looked for, not the file name, since that is what every case returns.
            // An exception of a type outside runtime_error passes this handler and fails the test.
            EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

// Another connection holding the write lock makes SQLite refuse our writes (SQLITE_BUSY once
// the busy wait runs out), which is what a second copy of the game on the same file would do.
class WriteLock {
public:
    explicit WriteLock(const fs::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &_db), SQLITE_OK);
        // IMMEDIATE takes the write lock at once, without a write of its own. Readers of a WAL
        // database are not blocked by it, which lets the test read the store while the lock is
        // held.
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }

private:
    sqlite3* _db = nullptr;
};

TEST(PrefsSqliteTest, ARefusedWriteThrowsAndChangesNothing) {
    const std::string secret = "secret-value-7731";
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> write;
    };
    const std::vector<Case> cases = {
        {"new key", [&](PreferenceStore& s) { s.SetString("Fresh", secret); }},
        {"int", [](PreferenceStore& s) { s.SetInt("Diamond", 7731); }},
        {"float", [](PreferenceStore& s) { s.SetFloat("TotalTime", 77.31f); }},
        {"string", [&](PreferenceStore& s) { s.SetString("UserName", secret); }},
        {"type change", [&](PreferenceStore& s) { s.SetString("Diamond", secret); }},
        {"delete", [](PreferenceStore& s) { s.DeleteKey("Diamond"); }},
        {"delete all", [](PreferenceStore& s) { s.DeleteAll(); }},
    };
    // Compares the three stored values and the absence of the new key. It runs after each refused
    // write, so a change that slipped through is reported under the case that caused it.
    auto expectUnchanged = [](const PreferenceStore& s, const char* when) {
        EXPECT_EQ(s.GetInt("Diamond", 0), 7) << when;
        EXPECT_EQ(s.GetFloat("TotalTime", 0.0f), 1.5f) << when;
        EXPECT_EQ(s.GetString("UserName", ""), "Ann") << when;
        EXPECT_FALSE(s.HasKey("Fresh")) << when;
    };

    test::TempDir dir;
    SqlitePreferenceStore store(dir.path);
    store.SetInt("Diamond", 7);
    store.SetFloat("TotalTime", 1.5f);
    store.SetString("UserName", "Ann");

    Log::SetStderr(false);
    LogCapture log;
    {
        WriteLock lock(store.Path());
        for (const Case& c : cases) {
            try {
                c.write(store);
                ADD_FAILURE() << c.name << ": the write went through";
            } catch (const PreferenceError& error) {
                // The text is the same for every kind of write and carries neither key nor value.
                EXPECT_STREQ(error.what(), "Could not store preference value") << c.name;
            }
            expectUnchanged(store, c.name);
        }
    }
    Log::SetStderr(true);
    // One error line for each refused write: seven cases, seven lines.
    EXPECT_EQ(log.CountContaining("could not write", LogLevel::Error),
              static_cast<int>(cases.size()));
    EXPECT_FALSE(log.Contains(secret));
    // These digits occur in the refused int and in the secret string, so neither may show up in a
    // log line.
    EXPECT_FALSE(log.Contains("7731"));

    // Opened after the lock's block has ended. A second store has to load from the file, so this
    // also rules out a refused write that reached the disk unnoticed.
    expectUnchanged(SqlitePreferenceStore(dir.path), "reopened");
    // The lock is gone: the same store writes again.
    store.SetInt("Diamond", 8);
    EXPECT_EQ(SqlitePreferenceStore(dir.path).GetInt("Diamond", 0), 8);
}

}  // namespace
}  // namespace platform
