/*
 * Plays one new game from its first room to the second location, with PlayDriver doing the
 * tapping, buying and waiting. The steps form a chain, each resting on the money, levels and open
 * popup left by the one before, so their order matters. Balances are read around the purchases to
 * show that they were charged.
 */
#include <gtest/gtest.h>

#include "PlayDriver.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/currency/CurrencyManager.h"
#include "core/essentials/PointerDownUpHandler.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scenario_world.h"
#include "ui/hud/GeneratorUI.h"

namespace {

using pellmora::test::PlayDriver;
using pellmora::test::ScenarioTest;

class RoadScenario : public ScenarioTest {};

// A fresh install played through the screens only, up to the second location.
TEST_F(RoadScenario, AFreshGameIsPlayedThroughTheScreensToTheSecondLocation) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    PlayDriver player(*engine);
    ASSERT_TRUE(player.WaitUntilPlayable());
    // Kept for the whole test, because CurrentLevel() answers with another location once the first
    // is finished.
    LevelConfig* first = CurrentLevel()->levelConfig;
    TreatmentRoom& room = *CurrentLevel()->treatmentRooms.front();
    GeneratorModel& model = *room.generatorModel;
    GeneratorUI& popup = *GeneratorUI::instance;

    ASSERT_TRUE(player.OpenRoom(room)) << "a tap at the room's screen point opens its popup";
    EXPECT_EQ(popup.titleText->Text(), "Unlock");
    ASSERT_TRUE(player.BuyInRoomPopup());
    EXPECT_TRUE(model.IsUnlocked());
    // An exact match, so it also demands that nothing was earned between the start and this
    // purchase.
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), first->initialMoney - model.generatorUnlockCost.value);
    EXPECT_EQ(popup.titleText->Text(), "Level 1");
    EXPECT_EQ(player.TapBedBoxes(), 1) << "the room's first bed waits in its box";
    ASSERT_TRUE(player.OpenRoom(room));

    // Held for a second: the press, half a second later, then about every 0.2 s.
    const double before = CurrencyManager::GetBalance(CurrencyType::Money);
    ASSERT_TRUE(player.HoldButton(popup.purchaseButton->button(), 1.0));
    // Presses at about 0, 0.5, 0.7 and 0.9 s make four purchases, from level 1 to 5 at one level
    // each; asking for 4 leaves room for one to be missed.
    EXPECT_GE(model.CurrentLevel(), 4);
    EXPECT_LT(CurrencyManager::GetBalance(CurrencyType::Money), before);

    UpgradeModel& upgrade = first->upgrades->upgrades.front();
    // The held button has just spent money, so the game runs on until the upgrade can be paid for.
    ASSERT_TRUE(
        RunUntil([&] { return CurrencyManager::CanBuy(upgrade.unlockCost.id, upgrade.unlockCost.value); }, 300));
    const double beforeUpgrade = CurrencyManager::GetBalance(CurrencyType::Money);
    ASSERT_TRUE(player.BuyUpgrade(upgrade)) << "bought on the upgrades screen";
    EXPECT_LE(CurrencyManager::GetBalance(CurrencyType::Money), beforeUpgrade - upgrade.unlockCost.value + 1e-6);

    const PlayDriver::LocationRun run = player.PlayLocation(120 * 60);
    ASSERT_TRUE(run.finished) << "the first location was not finished in two hours";
    EXPECT_TRUE(first->MaxUpgrades()) << "every room of the first location at its top level";
    ASSERT_NE(CurrentLevel(), nullptr);
    // Read anew after the move; levelIndex counts from zero, so 1 is the second location.
    LevelConfig* second = CurrentLevel()->levelConfig;
    EXPECT_EQ(second->levelIndex, 1);
    EXPECT_TRUE(second->IsUnlocked());
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), second->initialMoney)
        << "the new location starts from its own starting money, whatever was saved";
}

}  // namespace
