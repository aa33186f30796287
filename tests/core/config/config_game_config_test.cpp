/*
 * Checks that the game's settings survive a trip through the preference store, and that the
 * authored configuration holds usable values. Tables pair a store key with its getter and setter,
 * and the tests walk them, writing through GameConfig and then looking into the store directly.
 * Boost end times also depend on TimeManager, which supplies the present when no readable end is
 * stored. The last test leaves the settings alone and loads the configuration asset through
 * ContentLibrary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/clock/TimeManager.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/content/ContentLibrary.h"
#include "platform/net/Network.h"
#include "platform/prefs/Preferences.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

// StartClock may be called again within a test: the new TimeManager takes the device time anew,
// which is how a test moves the game clock forward.
class GameConfigTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clock never reaches the web here: it stays at the device's UTC time.
        platform::Network::SetOverride(platform::NetworkReachability::Unreachable);
    }

    // Sets TimeManager::CurrentTime to the device clock as it is now.
    void StartClock() { engine->CreateObject("TimeManager")->Add<TimeManager>(); }

    platform::PreferenceStore& store() { return platform::Preferences::Store(); }
};

// The accessors are static functions, so plain function pointers can hold them. The fresh value is
// what the getter must return while the key is absent from the store.
struct BoolProperty {
    const char* key;
    bool (*get)();
    void (*set)(bool);
    bool fresh;
};

struct IntProperty {
    const char* key;
    int (*get)();
    void (*set)(int);
    int fresh;
};

const std::vector<BoolProperty> kBoolProperties{
    {"Notifications", &GameConfig::Notifications, &GameConfig::SetNotifications, true},
    {"Sound", &GameConfig::Sound, &GameConfig::SetSound, true},
    {"Music", &GameConfig::Music, &GameConfig::SetMusic, true},
    {"Vibration", &GameConfig::Vibration, &GameConfig::SetVibration, true},
    {"GoldenEntrance", &GameConfig::GoldenEntrance, &GameConfig::SetGoldenEntrance, false},
    {"Janitor", &GameConfig::Janitor, &GameConfig::SetJanitor, false},
    {"EnergySaver", &GameConfig::EnergySaver, &GameConfig::SetEnergySaver, false},
};

const std::vector<IntProperty> kIntProperties{
    {"Diamond", &GameConfig::Diamond, &GameConfig::SetDiamond, 0},
    {"NormalBox", &GameConfig::NormalBox, &GameConfig::SetNormalBox, 1},
    {"GoldBox", &GameConfig::GoldBox, &GameConfig::SetGoldBox, 0},
};

TEST_F(GameConfigTest, FlagsAreStoredAsOneOrZeroUnderTheirKeys) {
    for (const BoolProperty& p : kBoolProperties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), p.fresh) << "fresh install";
        // Writes the opposite of the default, since writing the default itself would read back the
        // same even if nothing were stored.
        p.set(!p.fresh);
        // The fallback of -1 is neither 0 nor 1, so a missing or differently named key fails here.
        // A flag that is on by default has just been switched off and must be stored as 0.
        EXPECT_EQ(store().GetInt(p.key, -1), p.fresh ? 0 : 1);
        EXPECT_EQ(p.get(), !p.fresh);
        // Only 1 reads as on.
        store().SetInt(p.key, 2);
        EXPECT_FALSE(p.get());
    }
}

TEST_F(GameConfigTest, CountsAndTextsAreStoredUnderTheirKeys) {
    for (const IntProperty& p : kIntProperties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), p.fresh) << "fresh install";
        p.set(42);
        EXPECT_EQ(store().GetInt(p.key, -1), 42);
        EXPECT_EQ(p.get(), 42);
    }

    EXPECT_EQ(GameConfig::Money(), 0);
    // As doubles these add up to slightly more than 0.3, and it takes 17 significant digits to
    // read the same value back. Shorter text such as 0.3 would return a different amount, so the
    // comparison below is exact.
    GameConfig::SetMoney(0.1 + 0.2);
    EXPECT_EQ(store().GetString("Money", ""), "0.30000000000000004") << "round-trip text";
    EXPECT_EQ(GameConfig::Money(), 0.1 + 0.2);
    GameConfig::SetMoney(1e300);
    EXPECT_EQ(GameConfig::Money(), 1e300);

    EXPECT_EQ(GameConfig::UserName(), "") << "empty until the first run names the player";
    GameConfig::SetUserName("Player_4242");
    EXPECT_EQ(store().GetString("UserName", ""), "Player_4242");
}

using MomentGetter = DateTime (*)();
using MomentSetter = void (*)(const DateTime&);
// Has no fresh value because the default is not a constant: it is the game time at the moment of
// the read.
struct MomentProperty {
    const char* key;
    MomentGetter get;
    MomentSetter set;
};
const std::vector<MomentProperty> kMomentProperties{
    {"RewardMultiplayerSeconds", &GameConfig::RewardMultiplayerSeconds, &GameConfig::SetRewardMultiplayerSeconds},
    {"ShopSmallMultiplayerSeconds", &GameConfig::ShopSmallMultiplayerSeconds,
     &GameConfig::SetShopSmallMultiplayerSeconds},
    {"ShopBigMultiplayerSeconds", &GameConfig::ShopBigMultiplayerSeconds, &GameConfig::SetShopBigMultiplayerSeconds},
};

TEST_F(GameConfigTest, BoostEndsNeverStoredReadAsTheGameClocksPresent) {
    StartClock();
    const DateTime first = TimeManager::CurrentTime();
    for (const MomentProperty& p : kMomentProperties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), first);
        EXPECT_EQ(p.get().Kind(), DateTimeKind::Utc);
        EXPECT_FALSE(store().HasKey(p.key)) << "reading stores nothing";
    }

    // The default is taken at every read, from the game clock rather than the device.
    Seconds(60);
    EXPECT_EQ(GameConfig::ShopBigMultiplayerSeconds(), first) << "the clock stands still before a fetch";
    StartClock();
    // If the clock had not moved, the loop below would also pass for getters that return a
    // remembered value.
    ASSERT_GT(TimeManager::CurrentTime(), first);
    for (const MomentProperty& p : kMomentProperties) EXPECT_EQ(p.get(), TimeManager::CurrentTime()) << p.key;
}

TEST_F(GameConfigTest, BoostEndsReadBackAsWritten) {
    // Pins the zone to five hours behind UTC, so the local times here do not depend on the zone of
    // the machine.
    clock->SetFixedOffsetSeconds(-5 * 3600);
    // This moment and the next have the same date and time parts and differ in kind, so the Kind
    // checks catch a getter that loses it.
    const DateTime utc = DateTime::FromParts(2026, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    const DateTime local = DateTime::FromParts(2026, 3, 4, 5, 6, 7, DateTimeKind::Local);
    for (const MomentProperty& p : kMomentProperties) {
        SCOPED_TRACE(p.key);
        p.set(utc);
        EXPECT_EQ(store().GetString(p.key, ""), std::to_string(utc.ToBinary())) << "the date code's decimal text";
        EXPECT_EQ(p.get(), utc);
        EXPECT_EQ(p.get().Kind(), DateTimeKind::Utc);

        p.set(local);
        EXPECT_LT(std::stoll(store().GetString(p.key, "")), 0) << "a local code has bit 63 set";
        EXPECT_EQ(p.get(), local);
        EXPECT_EQ(p.get().Kind(), DateTimeKind::Local);

        store().SetString(p.key, "soon");
        // This read has to come before the key check below, because it is the getter that removes
        // the unreadable text.
        EXPECT_EQ(p.get(), TimeManager::CurrentTime()) << "an unreadable end reads as now: no boost runs";
        EXPECT_FALSE(store().HasKey(p.key)) << "set aside";
    }
}

TEST_F(GameConfigTest, EnergySaverAnnouncesEveryWrite) {
    std::vector<bool> seen;
    // The handler reads the flag back instead of just counting calls. If the event came before the
    // store, the second call would still see false and the list would be false, false, true.
    GameConfig::UpdateEnergySaver.Add([&] { seen.push_back(GameConfig::EnergySaver()); });
    GameConfig::SetEnergySaver(false);
    GameConfig::SetEnergySaver(true);
    GameConfig::SetEnergySaver(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true})) << "raised after storing, also without a change";
}

TEST_F(GameConfigTest, AuthoredAssetLoadsWithPlayableValues) {
    platform::ContentLibrary library(PELLMORA_SOURCE_CONTENT_DIR);
    const GameConfig* config = library.Asset<GameConfig>("config/game");
    ASSERT_NE(config, nullptr);

    EXPECT_FALSE(config->playModdedVersion) << "the shipped game charges for things";
    EXPECT_GT(config->trashSpawnTimeRange.x, 0);
    EXPECT_LE(config->trashSpawnTimeRange.x, config->trashSpawnTimeRange.y);
    EXPECT_GT(config->trashRewardAmountRange.x, 0);
    EXPECT_LE(config->trashRewardAmountRange.x, config->trashRewardAmountRange.y);
    EXPECT_GT(config->gemSpawnMax, 0);
    EXPECT_GT(config->gemMoveTime, 0);
    EXPECT_GT(config->cameraPanSpeed, 0);
    EXPECT_GT(config->cameraDrag, 0);
    EXPECT_LT(config->minimumOfflineTimeInSec, config->maxOfflineTimeInSec);
    EXPECT_NE(config->supportEmail.find('@'), std::string::npos);
    EXPECT_EQ(config->mailSubject, "[Pellmora] Help & Support");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(config->timeServiceHost.rfind("https://", 0), 0u) << "the web time is fetched over HTTPS";

    for (const platform::AudioClip* clip : {config->backgroundMusic, config->boxOpenMusic, config->generatorUnlockMusic,
                                            config->buttonNormalClick, config->buttonUpgradeClick}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->name.empty());
        EXPECT_GT(clip->length, 0);
    }
    // Compares addresses: asking the library for the clip by its own path must yield the object
    // the configuration already refers to, not a second copy.
    EXPECT_EQ(config->buttonNormalClick, library.Asset<platform::AudioClip>("audio/button_click")) << "shared";

    for (const Currency* price : {&config->giftBoxCost, &config->doubleProfitCost, &config->fiveTimesProfitCost,
                                  &config->smallBoxCost, &config->goldBoxCost}) {
        EXPECT_EQ(price->id, CurrencyType::Diamond);
        EXPECT_GT(price->value, 0);
    }
    // The bigger boost and the gold box must cost more than their smaller counterparts, so new
    // prices have to keep this order.
    EXPECT_LT(config->doubleProfitCost.value, config->fiveTimesProfitCost.value);
    EXPECT_LT(config->smallBoxCost.value, config->goldBoxCost.value);
}

}  // namespace
