// The preference file while the game runs: another program holding its lock, and the backups
// taken during play, all on the engine's clock.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "StoredValue.h"
#include "TempDir.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/prefs/StoreUpkeep.h"
#include "platform/routine/RoutineScheduler.h"

namespace {

namespace fs = std::filesystem;
using pellmora::test::StoredValue;
using platform::SqlitePreferenceStore;
using platform::StoreUpkeep;

// Another program (a backup tool, a sync client) holding the file's write lock.
class ForeignLock {
public:
    explicit ForeignLock(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~ForeignLock() {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }

private:
    sqlite3* _db = nullptr;
};

// Like the clock's routine: a write every second, for ever.
platform::Routine WriteEverySecond(int* ticks) {
    for (;;) {
        platform::Preferences::Store().SetInt("Ticks", ++*ticks);
        co_await platform::Wait::Seconds(1.0);
    }
}

class StoreUpkeepTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        store = std::make_unique<SqlitePreferenceStore>(dir.path());
        platform::Preferences::Use(store.get());
        engine->AddModule(std::make_unique<StoreUpkeep>(
            *store, [this](platform::Engine&, const std::string& text) { told.push_back(text); }));
    }
    void TearDown() override {
        EngineTest::TearDown();
        store.reset();
    }

    pellmora::test::TempDir dir;
    std::unique_ptr<SqlitePreferenceStore> store;
    std::vector<std::string> told;
};

TEST_F(StoreUpkeepTest, ALockHeldForTwoSecondsStopsNoRoutineAndThePlayerIsToldOnce) {
    int ticks = 0;
    platform::RoutineService::Start(WriteEverySecond(&ticks));
    Seconds(1.5);
    platform::Log::SetStderr(false);
    for (int episode = 0; episode < 2; ++episode) {
        {
            ForeignLock lock(store->Path());
            Seconds(2.0);
            EXPECT_TRUE(store->HasKeptWrites());
        }
        Seconds(2.0);
        EXPECT_FALSE(store->HasKeptWrites()) << "stored within a second of the lock's end";
    }
    platform::Log::SetStderr(true);

    EXPECT_EQ(ticks, 10) << "the routine wrote on through both locks";
    EXPECT_EQ(StoredValue(store->Path(), "Ticks"), "10");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(store->Path().string()), std::string::npos) << told[0];
}

TEST_F(StoreUpkeepTest, BackupsFollowPlaySoADamagedFileLosesLittle) {
    const fs::path newest = SqlitePreferenceStore::BackupPath(dir.path(), 1);
    ASSERT_TRUE(store->MadeNew());
    Frames(1);
    store->SetString("UserName", "Ann");
    Seconds(StoreUpkeep::kFirstBackupSeconds - 1.0);
    EXPECT_EQ(StoredValue(newest, "UserName"), std::nullopt);
    Seconds(1.5);
    EXPECT_EQ(StoredValue(newest, "UserName"), "Ann") << "a new player is backed up soon after the first writes";

    store->SetString("Money", "120");
    Seconds(StoreUpkeep::kBackupSeconds - 10.0);
    EXPECT_EQ(StoredValue(newest, "Money"), std::nullopt);
    Seconds(15.0);
    EXPECT_EQ(StoredValue(newest, "Money"), "120") << "and then every few minutes of play";

    // Play without a change takes no backup: older ones are not pushed out by copies of the same.
    Seconds(3 * StoreUpkeep::kBackupSeconds);
    EXPECT_EQ(StoredValue(SqlitePreferenceStore::BackupPath(dir.path(), 2), "UserName"), "Ann");
    EXPECT_EQ(StoredValue(SqlitePreferenceStore::BackupPath(dir.path(), 2), "Money"), std::nullopt);

    // The file is emptied while the game is closed: the next start has the session back.
    engine.reset();
    store.reset();
    std::ofstream(dir.path() / SqlitePreferenceStore::kFileName, std::ios::trunc).close();
    platform::Log::SetStderr(false);
    SqlitePreferenceStore restored(dir.path());
    platform::Log::SetStderr(true);
    EXPECT_EQ(restored.GetString("Money", ""), "120");
}

}  // namespace
