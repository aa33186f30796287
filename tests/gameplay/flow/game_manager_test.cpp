/*
 * Exercises GameManager from first start to location change, in the small fixture world of
 * FlowTest. A test usually prepares stored settings or unlocked locations, creates the manager and
 * advances time, because creation settles the player and display settings at once while loading a
 * location takes further frames. Results are read from the preferences, the display settings, the
 * loading view and the manager's child nodes. Several tests replace process-wide state, such as
 * the preference store or the log output, and put it back at their end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/currency/CurrencyManager.h"
#include "flow_world.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/PoolManager.h"
#include "platform/core/SceneManager.h"
#include "platform/device/DisplaySettings.h"
#include "platform/haptics/Haptics.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ElementGroup.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/GameHUD.h"

// Kept outside the unnamed namespace, so that a friend declaration in another header can name it.
class GameManagerTestAccess {
public:
    static void DummyHaptic(GameManager& manager) { manager.DummyHaptic(); }
};

namespace {

using platform::DisplaySettings;

// Refuses the write of one key, as a process killed just before it would be.
class FailingKeyStore : public platform::MemoryPreferenceStore {
public:
    std::string failKey;
    // Throws before anything is stored, so the key keeps its former value while writes to other
    // keys go through.
    void SetString(const std::string& key, const std::string& value) override {
        if (key == failKey) throw platform::PreferenceError();
        MemoryPreferenceStore::SetString(key, value);
    }
};

class GameManagerTest : public pellmora::test::FlowTest {};

TEST_F(GameManagerTest, FirstRunNamesThePlayerAndCreditsTheFirstLocationOnce) {
    StartManager();
    const std::string name = GameConfig::UserName();
    // The pattern has to match the whole name. Three to seven digits cover the range checked
    // below, 500 to 9999998.
    EXPECT_THAT(name, ::testing::MatchesRegex("Player_[0-9]{3,7}"));
    // Skips the seven characters of the prefix, so Player_500 yields 500.
    const int number = std::stoi(name.substr(7));
    EXPECT_GE(number, 500);
    EXPECT_LT(number, 9999999);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 120.0);

    // The stored name is the only first-run marker: a later start credits nothing.
    GameManager* again = StartManager();
    // The first manager is still in the world; the newer one takes over the instance.
    EXPECT_EQ(GameManager::instance, again);
    EXPECT_EQ(GameConfig::UserName(), name);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 120.0);
}

TEST_F(GameManagerTest, AFirstRunCutShortBeforeTheMoneyLeavesNoNamedPlayer) {
    FailingKeyStore store;
    store.failKey = "Money";
    platform::Preferences::Use(&store);
    // The exception stands for the interruption, so it is swallowed here. What counts is the state
    // it leaves behind.
    try {
        StartManager();
    } catch (const platform::PreferenceError&) {
    }
    // This holds only if the money is written before the name. In the other order the name would
    // survive the interruption, and the next start would take the player for an old one and credit
    // nothing.
    EXPECT_EQ(GameConfig::UserName(), "") << "a name without money would never be credited";

    store.failKey.clear();
    StartManager();
    EXPECT_NE(GameConfig::UserName(), "");
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 120.0);
    // The store is a local variable, so the preferences must let go of it before it is destroyed.
    platform::Preferences::Use(nullptr);
}

TEST_F(GameManagerTest, DummyHapticIsThePlainVibration) {
    GameManager* manager = StartManager();
    // Cleared after the start, so that the list below holds nothing but the haptic of this one
    // call.
    platform::Haptics::ResetStatics();
    GameManagerTestAccess::DummyHaptic(*manager);
    EXPECT_EQ(platform::Haptics::Played(), std::vector<platform::HapticType>{platform::HapticType::Vibrate});
}

TEST_F(GameManagerTest, WithoutTheBootComponentNothingIsSetUpAndTheBootSceneLoads) {
    engine->Scenes().SetScenes({"boot", "Main"}, [](int index) {
        std::vector<std::unique_ptr<platform::Node>> roots;
        roots.push_back(platform::Node::Create(index == 0 ? "BootRoot" : "MainRoot"));
        return roots;
    });
    // Makes scene 1 active, so that finding scene 0 active at the end proves the manager changed
    // it.
    engine->Scenes().LoadImmediately(1);
    InitGame::Instance = nullptr;
    bool fired = false;
    // Due after 0.01 seconds, far inside the three seconds run below, so it would fire unless the
    // start cancelled it.
    platform::Tween pending = platform::Tweens::CallAfter(0.01f, [&fired] { fired = true; });

    StartManager();
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(GameConfig::UserName(), "");
    EXPECT_FALSE(pending.IsActive());
    Seconds(3.0);
    EXPECT_FALSE(fired);
    EXPECT_EQ(engine->Scenes().ActiveSceneIndex(), 0);
    EXPECT_NE(engine->FindRoot("BootRoot"), nullptr);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 0.0);
}

TEST_F(GameManagerTest, EnergySaverSetsTheDisplayAndFollowsEveryChange) {
    // Set to 1 beforehand, so that the 0 read below shows the manager wrote it.
    DisplaySettings::SetVSyncCount(1);
    GameConfig::SetEnergySaver(true);
    StartManager();
    EXPECT_EQ(DisplaySettings::VSyncCount(), 0);
    EXPECT_EQ(DisplaySettings::TargetFrameRate(), 60);
    EXPECT_EQ(DisplaySettings::RenderFrameInterval(), 2);
    EXPECT_EQ(DisplaySettings::SleepTimeout(), platform::ScreenSleep::SystemDefault);

    // No new manager is started here: the running one must react to the changed setting by itself.
    GameConfig::SetEnergySaver(false);
    EXPECT_EQ(DisplaySettings::VSyncCount(), 0);
    EXPECT_EQ(DisplaySettings::TargetFrameRate(), 40);
    EXPECT_EQ(DisplaySettings::RenderFrameInterval(), 1);
    EXPECT_EQ(DisplaySettings::SleepTimeout(), platform::ScreenSleep::KeepAwake);
}

TEST_F(GameManagerTest, LoadPicksTheLastUnlockedLocationInListOrder) {
    struct Case {
        std::vector<std::string> unlockInThisOrder;
        std::string loaded;
    };
    // The last case unlocks the third location before the second and still expects the third, so
    // position in the list decides and not the time of unlocking.
    const std::vector<Case> cases = {
        {{}, "LocationFirst"},
        {{"second"}, "LocationSecond"},
        {{"third", "second"}, "LocationThird"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        // Rebuilds the whole fixture by hand, so that unlocks of one case do not leak into the
        // next.
        TearDown();
        SetUp();
        for (const std::string& name : c.unlockInThisOrder) Location(name)->SetIsUnlocked(true);
        GameManager* manager = StartManager();
        // Moves and turns the manager before the load. A child placed with a plain local zero
        // would end up at (5, 0, 3), turned by 90 degrees, and fail the checks below.
        manager->transform().SetPosition({5.0f, 0.0f, 3.0f});
        manager->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        Seconds(0.5);
        EXPECT_EQ(LoadedLocation(*manager), c.loaded);
        ASSERT_NE(manager->CurrentLevel(), nullptr);
        const platform::Transform& placed = manager->CurrentLevel()->transform();
        EXPECT_EQ(placed.node().Parent(), &manager->node());
        EXPECT_NEAR(glm::length(placed.Position()), 0.0f, 1e-4f) << "at the world origin";
        // A quaternion and its negative are the same rotation, so the dot product with the
        // identity may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(placed.Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f) << "unrotated";
        EXPECT_TRUE(Location("first")->IsUnlocked());
    }
}

// The stages of a load, timed from the frame in which it is asked for.
TEST_F(GameManagerTest, ALoadResetsTheOldLocationThenBuildsTheNewOneBehindTheLoadingView) {
    platform::Node* hudObject = engine->CreateObject("HUD");
    hudObject->SetShown(false);
    auto* hud = hudObject->Add<GameHUD>();
    hud->canvasGroup = hudObject->Add<platform::ElementGroup>();
    GameHUD::Instance = hud;
    GameManager* manager = StartManager();
    // Lets the manager's own first load finish, so that the stages below belong to the second load
    // alone.
    Seconds(3.0);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    ASSERT_FALSE(loading->IsVisible());
    EXPECT_NE(AudioManager::_backGroundMusic.Get(), nullptr);

    auto* factory = engine->CreateObject("PoolManager")->Add<PoolManager>();
    factory->poolModels = {{platform::TemplateRef(*library, "characters/walker"), TemplateType::Customer}};
    // This reference, like those to the bubble and the old level, turns false once its object is
    // destroyed, which is how the test sees the cleanup.
    platform::Ref<platform::Node> walker = &factory->Spawn(TemplateType::Customer)->node();
    auto* elements = engine->CreateObject("CharacterUI")->Add<CharacterUI>();
    platform::Ref<platform::Node> bubble = engine->CreateObject("Bubble", &elements->node());
    elements->_spawnedItems.emplace_back(bubble);
    // Zero beforehand, so that the 1 at the end shows the finished load revealing the HUD.
    hud->canvasGroup->alpha = 0.0f;
    int resets = 0;
    GameManager::GameReset.Add([&resets] { ++resets; });
    bool delayedCallRan = false;
    // Would run after half a second. The load lasts over two seconds, so the flag still being
    // false at the end means the load cancelled the call.
    platform::Tweens::CallAfter(0.5f, [&delayedCallRan] { delayedCallRan = true; });
    const platform::Ref<Level> old = manager->CurrentLevel();

    // Asked for inside a frame, as a button or the manager's first frame would.
    platform::RoutineService::RunAfterFrames(1, [manager] { manager->LoadLevel(); });
    Frames(1);
    // All of this happens in the very frame of the request: the reset, the loading view, and the
    // removal of the old location, its characters and their bubbles.
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(loading->IsVisible());
    EXPECT_FALSE(old);
    EXPECT_FALSE(walker);
    EXPECT_FALSE(bubble);
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    // Counted from the request frame, the new location appears between 0.1 and 0.2 seconds, and
    // the loading view goes between 2.1 and 2.2 seconds. Each pair of checks brackets one of these
    // moments.
    Seconds(0.1);
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    Seconds(0.1);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_TRUE(loading->IsVisible());
    EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 0.0f);
    Seconds(1.9);
    EXPECT_TRUE(loading->IsVisible());
    Seconds(0.1);
    EXPECT_FALSE(loading->IsVisible());
    EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(delayedCallRan);
    // One child means the old location is gone rather than left beside the new one.
    EXPECT_EQ(manager->node().ChildCount(), 1);
}

TEST_F(GameManagerTest, WithoutLocationsTheLoadStopsAndTheLoadingViewStaysUp) {
    platform::LogCapture log;
    platform::Log::SetStderr(false);
    // Built by hand because StartManager would fill in the three locations.
    auto o = platform::Node::Create("GameManager");
    GameManager* manager = o->Add<GameManager>();
    engine->Adopt(std::move(o));
    Seconds(3.0);
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_TRUE(loading->IsVisible());
    EXPECT_EQ(log.CountContaining("no locations to load", platform::LogLevel::Error), 1);
    // Stderr was silenced for the expected error; later tests in the same process need it back.
    platform::Log::SetStderr(true);
}

TEST_F(GameManagerTest, NextLocationNeedsEveryRoomAtItsLastLevelAndTheMoney) {
    GameManager* manager = StartManager();
    EXPECT_FALSE(manager->IsNextLocationAvailable());  // no location yet
    Seconds(0.5);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    GeneratorModel* lobby = library->Asset<GeneratorModel>("rooms/lobby");

    struct Case {
        int roomLevel;
        double money;
        bool available;
    };
    // Each refusal misses one condition: level 2 is one short of the last level despite ample
    // money, and 999 is one short of the price. Exactly 1000 at level 3 is enough.
    for (const Case& c : {Case{2, 5000.0, false}, Case{3, 999.0, false}, Case{3, 1000.0, true}}) {
        SCOPED_TRACE(std::to_string(c.roomLevel) + " " + std::to_string(c.money));
        lobby->SetCurrentLevel(c.roomLevel);
        GameConfig::SetMoney(c.money);
        EXPECT_EQ(manager->IsNextLocationAvailable(), c.available);
    }

    // The next location is the first locked one: with the second bought, the third's diamonds count.
    Location("second")->SetIsUnlocked(true);
    // The room is still at level 3 and the money still 1000 from the last case, so only the
    // diamonds are lacking.
    EXPECT_FALSE(manager->IsNextLocationAvailable());
    GameConfig::SetDiamond(50);
    EXPECT_TRUE(manager->IsNextLocationAvailable());
    Location("third")->SetIsUnlocked(true);
    // With the third unlocked no locked location remains, so there is no next one whatever the
    // balance.
    EXPECT_FALSE(manager->IsNextLocationAvailable());
}

}  // namespace
