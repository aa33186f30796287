#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/config/GameConfig.h"
#include "core/config/ShopData.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/core/KillSwitch.h"
#include "platform/input/Input.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/purchases/LocalStore.h"
#include "PollUntil.h"
#include "TempDir.h"
#include "scenario_world.h"
#include "services/iap/IAPManager.h"
#include "ui/screens/BoxOpenScreen.h"
#include "ui/screens/StoreScreen.h"
#include "ui/shop/ShopItemCard.h"

namespace {

namespace fs = std::filesystem;
using platform::KillSwitch;
using platform::purchases::Confirmation;
using platform::purchases::LocalStore;
using platform::purchases::PurchaseLedger;

// The real game on files of its own (prefs.db and purchases.db in one folder), where a run is
// a process: a child is started, ended by the kill switch at a named step, and the next run
// finds what the files kept.
class KilledGrantScenario : public pellmora::test::ScenarioTest {
protected:
    void TearDown() override {
        EndRun();
        ScenarioTest::TearDown();
    }

    // What a fresh process does up to its first frame, on the folder's files.
    void StartRun() {
        EndRun();
        NewProcess();
        prefs = std::make_unique<platform::SqlitePreferenceStore>(folder);
        platform::Preferences::Use(prefs.get());
        local = std::make_unique<LocalStore>(
            folder, *library->Asset<platform::purchases::LocalStoreCatalogue>("config/services/purchases"),
            Confirmation::Approve);
        platform::purchases::PurchaseService::Use(local.get());
        Boot();
    }
    // The process's end: every file closed, so a child starts on what is on disk.
    void EndRun() {
        engine.reset();
        platform::purchases::PurchaseService::Use(nullptr);
        local.reset();
        platform::Preferences::Use(&store);
        prefs.reset();
    }

    // A run in a child process, ended at `step`; false when it never got there.
    bool RunKilledAt(const char* step, const std::function<void()>& play) {
        EndRun();
        const pid_t child = ::fork();
        if (child < 0) return false;
        if (child == 0) {
            ::setenv(KillSwitch::kVariable, step, 1);
            try {
                StartRun();
                play();
            } catch (...) {
            }
            ::_exit(0);  // the step never came
        }
        int status = 0;
        const auto ended = [&] { return ::waitpid(child, &status, WNOHANG) != 0; };
        if (!pellmora::test::PollUntil(ended, std::chrono::seconds(120))) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == KillSwitch::kExitCode;
    }

    void StartAtLocation() {
        StartRun();
        ASSERT_TRUE(PlayUntilLocation());
        Seconds(1.5);  // the HUD's start-up
    }

    StoreScreen* Store() const {
        platform::View* view = FirstView(ViewId::GamePlay::Store);
        return view ? view->node().Parent()->Get<StoreScreen>() : nullptr;
    }
    BoxOpenScreen* Box() const {
        platform::View* view = FirstView(ViewId::GamePlay::Box);
        return view ? view->node().Parent()->Get<BoxOpenScreen>() : nullptr;
    }

    static std::set<int> OwnedItems() {
        std::set<int> owned;
        for (PlayerShopModel* item : GameManager::instance->shopData->playerShopItems)
            if (item->IsUnlocked()) owned.insert(item->id);
        return owned;
    }

    void Tap() {
        platform::Input::QueuePress({540, 960});
        Frames(1);
        platform::Input::QueueRelease({540, 960});
        Frames(1);
    }

    pellmora::test::TempDir dir{"killed"};
    const fs::path folder = dir.path() / "data";
    std::unique_ptr<platform::SqlitePreferenceStore> prefs;
    std::unique_ptr<LocalStore> local;
};

// Every step from the store's approval to the ledger's finish: after a kill there, the next
// runs pay the pack exactly as often as the ledger holds it (once, or never when the kill came
// before the store had recorded the purchase).
TEST_F(KilledGrantScenario, APackKilledAtAnyStepOfItsGrantIsPaidExactlyOnce) {
    struct Step {
        const char* name;
        std::size_t transactions;
    };
    const Step steps[] = {{"purchase-approved", 0},
                          {"purchase-recorded", 1},
                          {"purchase-granted", 1},
                          {"purchase-answered", 1},
                          {"purchase-finished", 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fs::remove_all(folder);
        StartAtLocation();
        const int before = GameConfig::Diamond();
        ASSERT_TRUE(RunKilledAt(step.name, [this] {
            if (!PlayUntilLocation()) return;
            Seconds(1.5);
            IAPManager::StartPurchase(IAPManager::DiamondPackOne);
            Seconds(5.0);
        }));
        for (int run = 0; run < 2; ++run) {
            StartAtLocation();
            Seconds(5.0);  // a redelivery and its fly-in
            ASSERT_EQ(local->Ledger().Entries().size(), step.transactions);
            for (const PurchaseLedger::Entry& e : local->Ledger().Entries())
                EXPECT_EQ(e.state, PurchaseLedger::State::Finished);
            EXPECT_EQ(GameConfig::Diamond(), before + 50 * static_cast<int>(step.transactions)) << "run " << run;
        }
    }
}

// From the second press on the box to the end of its reveal: after a kill, the box is either
// still owned with nothing drawn, or used up with its draw owned, and an opening the player
// never saw to its end is shown at the next start, once.
TEST_F(KilledGrantScenario, ABoxKilledBeforeItsRevealEndedIsNeverUsedUpWithoutItsDraw) {
    struct Step {
        const char* name;
        bool usedUp;
    };
    for (const Step step : {Step{"box-taken", false}, Step{"box-drawn", true}, Step{"box-tapped", true}}) {
        SCOPED_TRACE(step.name);
        fs::remove_all(folder);
        StartAtLocation();
        const std::set<int> ownedBefore = OwnedItems();
        ASSERT_EQ(GameConfig::NormalBox(), 1);
        ASSERT_TRUE(RunKilledAt(step.name, [this] {
            if (!PlayUntilLocation()) return;
            Seconds(1.5);
            Store()->OpenNormalBox();
            Seconds(0.5);
            Tap();
            Seconds(5.0);
        }));

        StartAtLocation();
        EXPECT_EQ(GameConfig::NormalBox(), step.usedUp ? 0 : 1);
        const std::vector<int> drawn =
            PrefsUtility::GetObject<std::vector<int>>(BoxOpenScreen::kUnseenOpeningKey, std::vector<int>{});
        if (!step.usedUp) {
            EXPECT_TRUE(drawn.empty());
            EXPECT_EQ(OwnedItems(), ownedBefore);
            continue;
        }
        ASSERT_EQ(drawn.size(), 3u) << "the box type and its two places";
        for (std::size_t i = 1; i < drawn.size(); ++i)
            if (drawn[i] >= 0) {
                EXPECT_TRUE(OwnedItems().count(drawn[i])) << drawn[i];
            }
        EXPECT_GT(OwnedItems().size(), ownedBefore.size());

        // Shown by itself, with what the draw gave; then it is done with.
        BoxOpenScreen* box = Box();
        ASSERT_TRUE(RunUntil([box] { return box->view->IsVisible() && !box->view->IsShowing(); }, 30.0));
        Seconds(0.5);
        Tap();
        const PlayerShopModel* first = box->shopItemCards[0]->PlayerShopModel();
        EXPECT_EQ(first ? first->id : -1, drawn[1]);
        ASSERT_TRUE(RunUntil([this] { return FirstView(ViewId::GamePlay::Shop)->IsVisible(); }, 25.0));
        EXPECT_FALSE(PrefsUtility::HasKey(BoxOpenScreen::kUnseenOpeningKey));
        StartAtLocation();
        Seconds(5.0);
        EXPECT_FALSE(Box()->view->IsVisible());
    }
}

}  // namespace
