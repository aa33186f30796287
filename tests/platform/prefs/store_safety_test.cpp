// The store under the faults a player's machine can throw at it: a process killed inside a
// transaction, a file damaged on disk, values that are not of their key's type, two games on
// one folder.
#include <gtest/gtest.h>

#include "KilledChild.h"
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "platform/log/Log.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/StoreFile.h"
#include "platform/services/purchases/PurchaseLedger.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Binary mode and the whole content, so that two states of a file can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes have been handed over before the next step opens the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file with a connection of its own, as a tool or a bad disk would.
void RawSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the test that called it is marked failed but
    // runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    // The message was allocated by SQLite and has to be freed by it. A null pointer, as after
    // success, is allowed.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Returns the first column of every row as text, in the order the query gives. An SQL NULL becomes
// the word "NULL", which a stored text "NULL" would equal.
std::vector<std::string> RawColumn(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        // Copied at once, since SQLite may overwrite the text at the next step.
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

// Keeps expected warnings off stderr and collects them for counting. Because the destructor turns
// stderr back on, an ASSERT that leaves the test early does so too. It has to be created before
// the store under test, whose lines are logged while it opens.
class QuietLog {
public:
    QuietLog() { Log::SetStderr(false); }
    ~QuietLog() { Log::SetStderr(true); }
    LogCapture capture;
};

// ---- transactions ----

TEST(PrefsTransaction, AProcessKilledInsideKeepsNoneOfItsWrites) {
    pellmora::test::TempDir dir;
    { SqlitePreferenceStore(dir.path()).SetInt("Diamond", 3); }
    // moment() does not return in the child, so the kill falls after both writes but before the
    // transaction can end.
    const test::KilledChild child = test::KillAtMoment([&](const std::function<void()>& moment) {
        SqlitePreferenceStore store(dir.path());
        store.Transaction([&] {
            store.SetString("UserName", "Player_1234");
            store.SetInt("Diamond", 4);
            moment();
        });
    });
    ASSERT_TRUE(child.reachedTheMoment) << "the child did not reach its writes (exit status " << child.status << ")";

    SqlitePreferenceStore store(dir.path());
    EXPECT_FALSE(store.HasKey("UserName"));
    EXPECT_EQ(store.GetInt("Diamond", 0), 3);
}

TEST(PrefsTransaction, AThrowUndoesEveryWriteAndAReturnKeepsThemAll) {
    pellmora::test::TempDir dir;
    SqlitePreferenceStore file(dir.path());
    MemoryPreferenceStore memory;
    // One script runs on both stores, so the memory store has to undo and keep writes just as the
    // file does.
    for (PreferenceStore* store : {static_cast<PreferenceStore*>(&file), static_cast<PreferenceStore*>(&memory)}) {
        store->SetInt("Diamond", 1);
        EXPECT_THROW(store->Transaction([&] {
            store->SetInt("Diamond", 2);
            store->SetString("UserName", "Ann");
            // A transaction inside joins the outer one: its writes go with it.
            store->Transaction([&] { store->DeleteKey("Diamond"); });
            throw std::runtime_error("cut short");
        }),
                     std::runtime_error);
        // The value is back to 1 although the inner transaction, which deleted the key, had
        // returned normally: ending an inner one makes nothing final.
        EXPECT_EQ(store->GetInt("Diamond", 0), 1);
        EXPECT_FALSE(store->HasKey("UserName"));

        // Run on the same store after the throw, which also shows that the failed transaction left
        // nothing open behind it.
        store->Transaction([&] {
            store->SetString("UserName", "Ann");
            store->Transaction([&] { store->SetInt("Diamond", 5); });
        });
        EXPECT_EQ(store->GetString("UserName", ""), "Ann");
        EXPECT_EQ(store->GetInt("Diamond", 0), 5);
    }
    // A second connection, opened while the first is still there, sees only what was really
    // committed to the file.
    SqlitePreferenceStore reopened(dir.path());
    EXPECT_EQ(reopened.GetString("UserName", ""), "Ann");
    EXPECT_EQ(reopened.GetInt("Diamond", 0), 5);
}

// ---- the check at open, backups and their restore ----

// A store with enough values to fill several pages, closed (so the file holds every page).
void FillStore(const fs::path& folder) {
    SqlitePreferenceStore store(folder);
    store.Transaction([&] {
        // 300 values of 60 characters are 18,000 bytes, more than four pages of 4096, so the
        // damages below have table pages to hit. The letter follows the number: Key27 holds 60
        // times 'b'.
        for (int i = 0; i < 300; ++i) store.SetString("Key" + std::to_string(i), std::string(60, 'a' + i % 26));
        store.SetString("UserName", "Ann");
        store.SetString("Money", "1234.5");
    });
}

struct Damage {
    const char* name;
    // Gets the path of the store file itself, which must be closed, so that no open connection
    // works on the file while it is changed.
    std::function<void(const fs::path&)> apply;
};

// The same damages fit both store files; `table` is the one their check expects.
std::vector<Damage> Damages(const std::string& table) {
    // The lambdas capture `table` by value because they are called after this function has
    // returned and the reference may be gone.
    return {
        {"empty file", [](const fs::path& path) { WriteBytes(path, ""); }},
        {"cut short",
         [](const fs::path& path) {
             // Half the bytes leave the header in place, but it now promises more pages than the
             // file has.
             const std::string bytes = ReadBytes(path);
             WriteBytes(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"damaged table page",
         [](const fs::path& path) {
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 4096 to 12287, the second and third page at 4096 bytes a page. The
             // first page, with SQLite's header, stays whole, so the file still looks like a
             // database at first sight. The check above makes sure these bytes exist.
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             WriteBytes(path, bytes);
         }},
        {"dropped table", [table](const fs::path& path) { RawSql(path, "DROP TABLE " + table); }},
        {"another table shape",
         [table](const fs::path& path) {
             // The result is a sound SQLite database with a table of the right name, so a check
             // for the name alone would let it pass.
             RawSql(path, "DROP TABLE " + table + "; CREATE TABLE " + table + " (key TEXT, value TEXT)");
         }},
    };
}

TEST(PrefsCheck, ADamagedFileWithoutBackupIsRefusedAndLeftAsItIs) {
    for (const Damage& damage : Damages("preferences")) {
        SCOPED_TRACE(damage.name);
        pellmora::test::TempDir dir;
        FillStore(dir.path());
        // Opening the store in FillStore left a backup, and with one in place the damaged file
        // would be replaced and not refused.
        for (int i = 1; i <= SqlitePreferenceStore::kBackups; ++i)
            fs::remove(SqlitePreferenceStore::BackupPath(dir.path(), i));
        const fs::path path = dir.path() / SqlitePreferenceStore::kFileName;
        damage.apply(path);
        // Read after the damage, so the comparison at the end shows whether the refused open
        // itself touched the file.
        const std::string damaged = ReadBytes(path);
        try {
            SqlitePreferenceStore store(dir.path());
            // Reached only when no exception came. A new empty store in place of the damaged one
            // would hide the loss from the player, so opening at all is a failure.
            ADD_FAILURE() << "opened as if new: " << store.GetString("UserName", "<none>");
        } catch (const StoreFileRefused& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(ReadBytes(path), damaged) << "the damaged file was changed";
    }
}

TEST(PrefsCheck, ADamagedFileIsMovedAsideAndTheNewestGoodBackupRestored) {
    for (const Damage& damage : Damages("preferences")) {
        SCOPED_TRACE(damage.name);
        pellmora::test::TempDir dir;
        FillStore(dir.path());  // its open backed up the empty store made just before
        { SqlitePreferenceStore(dir.path()).SetString("Money", "99"); }  // backs up the filled one
        const fs::path path = dir.path() / SqlitePreferenceStore::kFileName;
        damage.apply(path);
        const std::string damaged = ReadBytes(path);

        QuietLog log;
        // The constructor does the whole recovery: it finds the damage, moves the file aside and
        // puts the backup in its place.
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(store.GetString("UserName", ""), "Ann");
        // 99 was written after the second start had made its backup, so the restored value is the
        // earlier 1234.5.
        EXPECT_EQ(store.GetString("Money", ""), "1234.5") << "the newest backup is of the start before";
        EXPECT_NE(store.RecoveryNote(), "");
        EXPECT_EQ(log.capture.CountContaining("was restored", LogLevel::Warning), 1);

        std::vector<fs::path> aside;
        // Counts only the moved database file; the -wal and -shm files that may have been moved
        // with it are left out.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (const std::string name = entry.path().filename().string();
                name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
        // The note has to give the full path, so that whoever reads it can find the damaged file.
        EXPECT_NE(store.RecoveryNote().find(aside[0].string()), std::string::npos);
    }
}

TEST(PrefsCheck, BackupsOfTheLastThreeGoodStartsAreKept) {
    pellmora::test::TempDir dir;
    for (int start = 1; start <= 5; ++start) {
        SqlitePreferenceStore store(dir.path());
        store.SetInt("Start", start);
    }
    // Each start copied the store as it opened, before its own write.
    for (int i = 1; i <= 3; ++i) {
        const fs::path backup = SqlitePreferenceStore::BackupPath(dir.path(), i);
        ASSERT_TRUE(fs::exists(backup)) << i;
        // Start 5 copied the value 4 into backup 1, start 4 copied 3 into backup 2, and start 3
        // copied 2 into backup 3, hence 5 - i.
        EXPECT_EQ(RawColumn(backup, "SELECT value FROM preferences WHERE key = 'Start'"),
                  std::vector<std::string>{std::to_string(5 - i)});
    }
    EXPECT_FALSE(fs::exists(SqlitePreferenceStore::BackupPath(dir.path(), 4)));
}

// A newest backup that is damaged, or a link in its place (even to a good store), gives way to
// the next one; what the link points at is left alone.
TEST(PrefsCheck, ADamagedOrLinkedNewestBackupGivesWayToAnOlderOne) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "damaged");
        pellmora::test::TempDir dir;
        FillStore(dir.path());
        // FillStore's own backup is of the empty store. Two more starts put the filled one into
        // backups 1 and 2, so the older one can still answer with "Ann" when the newest is passed
        // over.
        for (int i = 0; i < 2; ++i) SqlitePreferenceStore store(dir.path());
        const fs::path newest = SqlitePreferenceStore::BackupPath(dir.path(), 1);
        const fs::path elsewhere = dir.path() / "elsewhere.db";
        if (link) {
            // The good backup is moved and linked back, so its content is valid and only its being
            // a link can rule it out.
            fs::rename(newest, elsewhere);
            ::chmod(elsewhere.c_str(), 0644);
            fs::create_symlink(elsewhere, newest);
        } else {
            WriteBytes(newest, "not a database at all, just some bytes......");
        }
        // An empty main file forces the recovery that has to choose between the backups.
        WriteBytes(dir.path() / SqlitePreferenceStore::kFileName, "");

        QuietLog log;
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(store.GetString("UserName", ""), "Ann");
        EXPECT_NE(store.RecoveryNote().find("prefs-backup-2.db"), std::string::npos) << store.RecoveryNote();
        if (link) {
            EXPECT_EQ(log.capture.CountContaining("symbolic link", LogLevel::Warning), 1);
            struct stat info {};
            ASSERT_EQ(::stat(elsewhere.c_str(), &info), 0);
            // Store files get the mode 0600 when the game creates them; a 0644 here shows that no
            // change of mode went through the link.
            EXPECT_EQ(info.st_mode & 07777, 0644u);
        }
    }
}

// ---- the purchase ledger gets the same care ----

// A ledger of several pages, closed, with one purchase delivered and not finished that only the
// backup taken after each change holds.
void FillLedgerForDamage(const fs::path& folder) {
    { purchases::PurchaseLedger ledger(folder); }
    // Makes 300 rows whose products carry 32 random hex digits each, about 15,000 bytes in all,
    // which is enough for the page damage at bytes 4096 to 12287. They are written directly, with
    // a state that Unfinished() does not list. The ledger is opened and closed first so that the
    // table exists.
    RawSql(folder / purchases::PurchaseLedger::kFileName,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
           "INSERT INTO transactions (product, state) SELECT 'com.example.pack' || i || hex(randomblob(16)), 1 FROM n");
    purchases::PurchaseLedger ledger(folder);
    // Delivered last and never finished. The backup made at this open was taken before it, so only
    // one made after the delivery can bring it back.
    ledger.Deliver("gate");
}

TEST(LedgerCheck, ADamagedLedgerIsRestoredFromItsNewestBackupOrRefusedWithoutOne) {
    for (const Damage& damage : Damages("transactions")) {
        for (const bool backups : {true, false}) {
            SCOPED_TRACE(std::string(damage.name) + (backups ? ", with backups" : ", without backups"));
            pellmora::test::TempDir dir;
            FillLedgerForDamage(dir.path());
            // Leaves no backup to restore from, so the same damage must now lead to a refusal.
            if (!backups)
                for (int i = 1; i <= StoreFile::kBackups; ++i)
                    fs::remove(purchases::PurchaseLedger::BackupPath(dir.path(), i));
            const fs::path path = dir.path() / purchases::PurchaseLedger::kFileName;
            damage.apply(path);
            const std::string damaged = ReadBytes(path);

            QuietLog log;
            if (!backups) {
                try {
                    purchases::PurchaseLedger ledger(dir.path());
                    ADD_FAILURE() << "opened as if new, with " << ledger.Entries().size() << " transactions";
                } catch (const StoreFileRefused& error) {
                    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
                }
                EXPECT_EQ(ReadBytes(path), damaged) << "the damaged file was changed";
                continue;
            }
            purchases::PurchaseLedger ledger(dir.path());
            // The 300 inserted rows and the one delivered purchase.
            EXPECT_EQ(ledger.Entries().size(), 301u);
            // Stops the test on a wrong count, because the next line reads element 0.
            ASSERT_EQ(ledger.Unfinished().size(), 1u) << "the purchase not yet granted is delivered again";
            EXPECT_EQ(ledger.Unfinished()[0].product, "gate");
            EXPECT_EQ(log.capture.CountContaining("was restored", LogLevel::Warning), 1);
            const std::string& note = ledger.RecoveryNote();
            const std::size_t at = note.find("moved to ");
            ASSERT_NE(at, std::string::npos) << note;
            // Cuts the path out of the note: "moved to " has 9 characters, and the path runs to
            // the next space. From "moved to /tmp/a and" this takes "/tmp/a". It needs a path
            // without spaces, which a temp folder with a space in its name would break.
            const std::string aside = note.substr(at + 9, note.find(' ', at + 9) - at - 9);
            EXPECT_EQ(ReadBytes(aside), damaged) << aside;
        }
    }
}

// A table left by another program may let its columns hold nothing: the rows the game cannot
// read are set aside with a line each, the table is rebuilt with every column required, and the
// id of a row set aside is never handed out again.
TEST(LedgerRows, UnreadableRowsAreSetAsideAndALooseTableIsRebuiltWithoutReusingAnId) {
    pellmora::test::TempDir dir;
    const fs::path path = dir.path() / purchases::PurchaseLedger::kFileName;
    { purchases::PurchaseLedger ledger(dir.path()); }
    // Rebuilds the table without NOT NULL. Rows 1 and 3 are readable; 2 has no product, 4 an empty
    // one, 5 a state of 7, and the last no state. Its very large id lies far above the others, to
    // test the numbering.
    RawSql(path,
           "DROP TABLE transactions; CREATE TABLE transactions (id INTEGER PRIMARY KEY, product TEXT, state INTEGER);"
           "INSERT INTO transactions VALUES (1, 'gems', 1), (2, NULL, 0), (3, 'gate', 0), (4, '', 0), (5, 'gems', 7),"
           " (9000000000000006, 'gems', NULL)");
    {
        QuietLog log;
        purchases::PurchaseLedger ledger(dir.path());
        std::vector<std::string> entries;
        for (const auto& e : ledger.Entries()) entries.push_back(std::to_string(e.id) + " " + e.product);
        EXPECT_EQ(entries, (std::vector<std::string>{"1 gems", "3 gate"}));
        // The log has to name each row set aside by its id, once.
        for (std::int64_t id : {2LL, 4LL, 5LL, 9000000000000006LL})
            EXPECT_EQ(log.capture.CountContaining("transaction " + std::to_string(id) + " has", LogLevel::Warning), 1)
                << id;
        // Ids follow the clock, but never fall below one already handed out, set aside or not.
        EXPECT_EQ(ledger.Deliver("gems"), 9000000000000007LL);
    }
    // Asks SQLite for the NOT NULL flags of the two columns; "1,1" means that the rebuilt table
    // requires both.
    EXPECT_EQ(RawColumn(path, "SELECT group_concat(\"notnull\") FROM pragma_table_info('transactions') "
                              "WHERE name IN ('product', 'state')"),
              std::vector<std::string>{"1,1"});
    EXPECT_EQ(RawColumn(path, "SELECT group_concat(id) FROM set_aside"),
              std::vector<std::string>{"2,4,5,9000000000000006"});

    QuietLog again;
    purchases::PurchaseLedger ledger(dir.path());
    EXPECT_EQ(again.capture.CountContaining("set_aside", LogLevel::Warning), 0) << "once, not at every start";
    // Rows 1 and 3 and the purchase delivered before the reopening; the rows set aside have not
    // come back.
    EXPECT_EQ(ledger.Entries().size(), 3u);
}

// ---- files that are not what they seem ----

// A link in place of a store file, or of the -wal file beside it, is refused: the game writes
// nothing through it and leaves the mode of what it points at alone.
TEST(StoreFiles, ALinkInPlaceOfAStoreFileIsRefusedAndItsTargetLeftAlone) {
    // Wraps the two constructors in one signature. The store is destroyed before the lambda
    // returns, so what it opened is closed again.
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> stores = {
        {SqlitePreferenceStore::kFileName, [](const fs::path& folder) { SqlitePreferenceStore store(folder); }},
        {purchases::PurchaseLedger::kFileName,
         [](const fs::path& folder) { purchases::PurchaseLedger ledger(folder); }},
    };
    for (const auto& [fileName, open] : stores) {
        for (const char* suffix : {"", "-wal"}) {
            SCOPED_TRACE(std::string(fileName) + suffix);
            pellmora::test::TempDir dir;
            const fs::path folder = dir.path() / "data";
            const fs::path target = dir.path() / "notes.txt";
            WriteBytes(target, "the player's own notes");
            ::chmod(target.c_str(), 0644);
            // The store has closed by the time this returns, and SQLite has normally removed its
            // own -wal file by then, so the name is free for the link. If it were taken,
            // create_symlink would throw.
            if (*suffix) open(folder);  // a real store, with a link beside it
            fs::create_directories(folder);
            const fs::path link = folder / (std::string(fileName) + suffix);
            fs::create_symlink(target, link);
            try {
                open(folder);
                ADD_FAILURE() << "opened through the link";
            } catch (const StoreFileRefused& error) {
                // The message has to name the link itself, not the file it points at.
                EXPECT_NE(std::string(error.what()).find(link.string() + " is a symbolic link"), std::string::npos)
                    << error.what();
            }
            EXPECT_EQ(ReadBytes(target), "the player's own notes");
            struct stat info {};
            ASSERT_EQ(::stat(target.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0644u);
        }
    }
}

// A full disk at start is called one, whatever SQLite made of it (an I/O error at the shared
// memory file, a lock). The disk is a small tmpfs mounted in a mount namespace of a child of
// its own, so it goes with the child.
TEST(StoreFiles, AFullDiskAtStartIsCalledOne) {
    pellmora::test::TempDir dir;
    // The child sends its report through this pipe, because expectations that failed in a forked
    // child would never reach the parent's test result.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves only by _exit, so it neither runs the rest of the tests nor removes the
    // temp folder it shares with the parent. Its codes are 77 for no mount here, 0 for a report
    // sent and 1 for one that was not.
    if (child == 0) {
        ::close(fds[0]);
        // Read before the unshare, because in a new user namespace without a mapping the kernel
        // would answer with the overflow ids.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWNS) != 0) {
            // Without root, a user namespace of the child's own gives it the right to mount.
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
            auto put = [](const char* file, const std::string& text) { std::ofstream(file) << text; };
            // An unprivileged process may write its gid_map only after setgroups has been denied,
            // so this has to come first.
            put("/proc/self/setgroups", "deny");
            // The three numbers are the id inside, the id outside and the count: "0 1000 1" makes
            // user 1000 root within the namespace, and maps no one else.
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        // Mounts may be shared between namespaces. Making them all private first keeps the tmpfs
        // below from appearing in the parent's view as well.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
        if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=256k") != 0) ::_exit(77);
        Log::SetStderr(false);
        std::string report;
        // Turns each outcome into a line of the report, either "what: opened" or the error's text,
        // so that the parent can judge them one by one.
        auto tryOpen = [&](const char* what, const std::function<void()>& open) {
            try {
                open();
                report += std::string(what) + ": opened\n";
            } catch (const std::exception& error) {
                report += std::string(what) + ": " + error.what() + "\n";
            }
        };
        const fs::path old = dir.path() / "old";
        {
            // Created while there is still room, so that two of the three attempts meet files that
            // already exist.
            SqlitePreferenceStore store(old);
            purchases::PurchaseLedger ledger(old);
        }
        {
            std::ofstream filler(dir.path() / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            // 1000 blocks of 4096 bytes are about 4 MB, far more than the 256 KB of the tmpfs, so
            // the stream fails and ends the loop once the disk is full.
            for (int i = 0; i < 1000 && filler; ++i) filler << block;
        }
        tryOpen("saved game", [&] { SqlitePreferenceStore store(old); });
        tryOpen("ledger", [&] { purchases::PurchaseLedger ledger(old); });
        tryOpen("new player", [&] { SqlitePreferenceStore store(dir.path() / "new"); });
        const bool sent = ::write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    // Ends when the child exits, as the parent has closed its own writing end; with that still
    // open, read would wait forever. Reading comes before waitpid so that the child cannot block
    // on a full pipe.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Tested before the other exit codes, since 77 means that the system does not allow the mount
    // and says nothing about the store.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;

    std::istringstream lines(report);
    int failures = 0;
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        // An existing store may still manage to open on a full disk, which is fine. What does fail
        // has to say why.
        if (line.ends_with(": opened")) continue;
        ++failures;
        EXPECT_NE(line.find("the disk is full"), std::string::npos);
    }
    // At least two of the three attempts have to fail, or the disk was not really full and the
    // loop above has checked too little.
    EXPECT_GE(failures, 2) << report;
}

// ---- values that are not of their key's type ----

TEST(PrefsQuarantine, UnreadableStoredValuesAreSetAsideLoggedOnceAndReadAsMissing) {
    struct Case {
        const char* key;
        // Pasted into the INSERT as it stands, so quotes and the x'..' of a blob are part of the
        // text.
        const char* row;  // (type, value) as SQL
        const char* reason;
    };
    // 99999999999 is above the largest int, 2147483647. 4294967296 is 2 to the power of 32, one
    // more than the 32 bits of a float can show.
    const Case cases[] = {
        {"Big", "0, 99999999999", "beyond the range"},     {"Huge", "0, 9223372036854775807", "beyond the range"},
        {"IntAsText", "0, '12'", "another kind"},          {"FloatAsText", "1, 'abc'", "not the bits"},
        {"FloatTooWide", "1, 4294967296", "not the bits"}, {"Blob", "2, x'00ff'", "another kind"},
        {"Code", "7, 'x'", "unknown type code \"7\""},     {"TextCode", "'int', 1", "unknown type code \"int\""},
    };
    pellmora::test::TempDir dir;
    { SqlitePreferenceStore(dir.path()).SetInt("Diamond", 9); }
    const fs::path path = dir.path() / SqlitePreferenceStore::kFileName;
    for (const Case& c : cases)
        RawSql(path, std::string("INSERT INTO preferences (key, type, value) VALUES ('") + c.key + "', " + c.row + ")");

    {
        QuietLog log;
        SqlitePreferenceStore store(dir.path());
        // A readable value beside the bad ones has to come through unharmed.
        EXPECT_EQ(store.GetInt("Diamond", 0), 9);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_FALSE(store.HasKey(c.key));
            // The default -3 shows that the bad value is treated as missing, not cut down to
            // something that fits.
            EXPECT_EQ(store.GetInt(c.key, -3), -3);
            EXPECT_EQ(log.capture.CountContaining(std::string("key \"") + c.key + "\" holds", LogLevel::Warning), 1);
            // At least one and not exactly one, because several cases share a reason: Big and Huge
            // are both "beyond the range".
            EXPECT_EQ(log.capture.CountContaining(c.reason, LogLevel::Warning) >= 1, true);
        }
    }
    // One row for each of the eight cases. The next check shows that the value is kept as it was
    // stored, so nothing is lost by setting it aside.
    EXPECT_EQ(RawColumn(path, "SELECT count(*) FROM quarantine"), std::vector<std::string>{"8"});
    EXPECT_EQ(RawColumn(path, "SELECT value FROM quarantine WHERE key = 'Big'"),
              std::vector<std::string>{"99999999999"});
    EXPECT_EQ(RawColumn(path, "SELECT key FROM preferences"), std::vector<std::string>{"Diamond"});

    QuietLog again;
    SqlitePreferenceStore store(dir.path());
    // The bad rows left the preferences table at the first open, so the second finds nothing to
    // report.
    EXPECT_TRUE(again.capture.lines.empty()) << "logged once, not at every start";
}

// ---- one game per folder ----

TEST(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    pellmora::test::TempDir dir;
    const fs::path folder = dir.path() / "data";
    {
        DataFolderLock first(folder);
        // The refusal also holds within one process, so the test needs no second one.
        EXPECT_THROW(DataFolderLock second(folder), DataFolderInUse);
        try {
            // Tried again only to read the message. If this did not throw, the check above would
            // already have failed.
            DataFolderLock second(folder);
        } catch (const DataFolderInUse& error) {
            EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos);
        }
    }
    // The first holder was destroyed at the end of the block, and that alone has to free the
    // folder.
    EXPECT_NO_THROW(DataFolderLock again(folder));
}

}  // namespace
}  // namespace platform
