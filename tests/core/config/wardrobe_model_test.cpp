/*
 * Checks that the worn items, their stored flags and the shop's three factors stay in step as
 * items are unlocked, worn and removed. The flags live in the preferences under the item id
 * followed by "IsUnlocked" or "IsEquipped"; where nothing is stored, isDefaultItem decides. A
 * factor is 1 plus the matching bonuses of the items worn. The tests of wearing and removing go
 * through the shop, then compare the flags, the factors and the announcements that the fixture's
 * listener collects.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/ShopData.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"

namespace {

// A small catalogue: a default and two more items per slot, in the order the slots are authored.
class WardrobeTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        capHead = &Add(1001, ItemType::Head, true, 0.1f, 0.0f, 0.2f);
        // The helmet's three bonuses all differ, so a factor that took the wrong one would show.
        helmet = &Add(1002, ItemType::Head, false, 0.25f, 0.125f, 0.5f);
        crown = &Add(1003, ItemType::Head, false, 1.0f, 1.0f, 1.0f);
        scrubs = &Add(1101, ItemType::Body, true, 0.1f, 0.0f, 0.2f);
        coat = &Add(1102, ItemType::Body, false, 0.0625f, 0.25f, 0.0f);
        badge = &Add(1201, ItemType::Misc, true, 0.1f, 0.0f, 0.2f);
        // The event is static while the lambda holds this, so the listener must not outlive the
        // fixture. A statics reset removes it.
        ShopData::OnPlayerClothsChanged.Add([this](PlayerShopModel& item) { announced.push_back(&item); });
    }

    PlayerShopModel& Add(int id, ItemType type, bool isDefault, float speed, float taskTime, float reward) {
        PlayerShopModel& item = items.emplace_back();
        item.id = id;
        item.itemType = type;
        item.isDefaultItem = isDefault;
        item.speedMultiple = speed;
        item.taskTimeMultiple = taskTime;
        item.taskRewardMultiple = reward;
        shop.playerShopItems.push_back(&item);
        return item;
    }

    // Gives -1 when nothing is stored, which tells an absent flag apart from a stored false, 0.
    static int Stored(const std::string& key) { return platform::Preferences::Store().GetInt(key, -1); }

    // A deque keeps references to its elements valid when it grows at the end. The shop and the
    // named pointers rely on that; a vector could move the items.
    std::deque<PlayerShopModel> items;
    ShopData shop;
    std::vector<PlayerShopModel*> announced;
    PlayerShopModel *capHead, *helmet, *crown, *scrubs, *coat, *badge;
};

TEST_F(WardrobeTest, FreshStoreOwnsAndWearsOnlyTheDefaults) {
    for (PlayerShopModel* item : shop.playerShopItems) {
        EXPECT_EQ(item->IsUnlocked(), item->isDefaultItem) << item->id;
        EXPECT_EQ(item->IsEquipped(), item->isDefaultItem) << item->id;
    }
    EXPECT_FLOAT_EQ(shop.GetSpeedMultiple(), 1.0f) << "a new asset's factors are 1 before any calculation";

    shop.CalculatePlayerStats();
    // Three defaults are worn, so speed is 1 + 3 * 0.1 = 1.3, task time 1 + 3 * 0 = 1 and reward 1
    // + 3 * 0.2 = 1.6.
    EXPECT_FLOAT_EQ(shop.GetSpeedMultiple(), 1.3f);
    EXPECT_FLOAT_EQ(shop.GetTaskTimeMultiple(), 1.0f);
    EXPECT_FLOAT_EQ(shop.GetTaskRewardMultiple(), 1.6f);
    // Calculating the factors is not a change of clothes, so nothing is announced.
    EXPECT_TRUE(announced.empty());
}

TEST_F(WardrobeTest, FactorsSumTheWornItemsAsStoredByAnEarlierRun) {
    // Written straight to the preferences, past the items and the shop, so the calculation has to
    // pick the flags up from the store.
    PrefsUtility::SetBool("1002IsUnlocked", true);
    PrefsUtility::SetBool("1002IsEquipped", true);
    // A default needs a stored false to count as taken off. Without this line the cap would still
    // be worn and add its 0.1.
    PrefsUtility::SetBool("1001IsEquipped", false);
    PrefsUtility::SetBool("1102IsUnlocked", true);
    PrefsUtility::SetBool("1102IsEquipped", true);
    PrefsUtility::SetBool("1101IsEquipped", false);
    PrefsUtility::SetBool("1201IsEquipped", false);

    shop.CalculatePlayerStats();
    // Each factor takes its own bonus: helmet + coat, nothing from the bare misc slot.
    EXPECT_FLOAT_EQ(shop.GetSpeedMultiple(), 1.0f + 0.25f + 0.0625f);
    EXPECT_FLOAT_EQ(shop.GetTaskTimeMultiple(), 1.0f + 0.125f + 0.25f);
    EXPECT_FLOAT_EQ(shop.GetTaskRewardMultiple(), 1.0f + 0.5f);
}

TEST_F(WardrobeTest, WearingAnOwnedItemReplacesTheOtherInItsSlotOnly) {
    shop.CalculatePlayerStats();
    // Has to come before WearItem, which ignores items that are not owned.
    helmet->SetIsUnlocked(true);

    shop.WearItem(*helmet);

    EXPECT_EQ(Stored("1002IsEquipped"), 1);
    // The cap needs an explicit 0, since with no flag stored it would count as worn again.
    EXPECT_EQ(Stored("1001IsEquipped"), 0);
    EXPECT_FALSE(crown->IsEquipped());
    EXPECT_TRUE(scrubs->IsEquipped());
    EXPECT_TRUE(badge->IsEquipped());
    // The sum is 1.45 with no further call to CalculatePlayerStats, so WearItem has to refresh the
    // factors itself.
    EXPECT_FLOAT_EQ(shop.GetSpeedMultiple(), 1.0f + 0.25f + 0.1f + 0.1f);
    EXPECT_FLOAT_EQ(shop.GetTaskTimeMultiple(), 1.125f);
    EXPECT_FLOAT_EQ(shop.GetTaskRewardMultiple(), 1.0f + 0.5f + 0.2f + 0.2f);
    // Only the item put on is announced, not the one it replaces.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], helmet);
}

TEST_F(WardrobeTest, WearingAWornOrUnownedItemChangesNothing) {
    shop.CalculatePlayerStats();

    shop.WearItem(*capHead);
    shop.WearItem(*crown);

    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(capHead->IsEquipped());
    EXPECT_FALSE(crown->IsEquipped());
    // IsEquipped would be true for the cap with or without a stored flag, so the keys are checked
    // to prove that nothing was written.
    EXPECT_FALSE(platform::Preferences::Store().HasKey("1001IsEquipped"));
    EXPECT_FALSE(platform::Preferences::Store().HasKey("1003IsEquipped"));
    EXPECT_FLOAT_EQ(shop.GetSpeedMultiple(), 1.3f);
}

TEST_F(WardrobeTest, RemovingAWornItemDressesTheSlotInItsDefault) {
    helmet->SetIsUnlocked(true);
    shop.WearItem(*helmet);
    // Drops the helmet's own announcement, so that only the removal is counted below.
    announced.clear();

    shop.RemoveItem(*helmet);

    EXPECT_FALSE(helmet->IsEquipped());
    EXPECT_TRUE(helmet->IsUnlocked()) << "taking an item off keeps it owned";
    EXPECT_TRUE(capHead->IsEquipped());
    EXPECT_FLOAT_EQ(shop.GetSpeedMultiple(), 1.3f);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], capHead) << "the removal announces the replacement";
}

TEST_F(WardrobeTest, RemovingTheDefaultWearsItAgain) {
    // The slot's replacement is the item just removed, so the scrubs end up worn again and are
    // announced once.
    shop.RemoveItem(*scrubs);

    EXPECT_TRUE(scrubs->IsEquipped());
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], scrubs);
}

TEST_F(WardrobeTest, RemovingAnItemThatIsNotWornDoesNothing) {
    // Owning the coat leaves not being worn as the only reason for the removal to do nothing.
    coat->SetIsUnlocked(true);
    shop.RemoveItem(*coat);

    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(scrubs->IsEquipped());
    EXPECT_FALSE(coat->IsEquipped());
}

TEST_F(WardrobeTest, SlotWithoutDefaultIsLeftBareAndTheFactorsFollow) {
    PlayerShopModel& ring = Add(1202, ItemType::Misc, false, 0.5f, 0.5f, 0.5f);
    // Nothing is stored for the badge, so clearing this flag makes it neither owned nor worn.
    badge->isDefaultItem = false;  // a misc slot authored without a default
    ring.SetIsUnlocked(true);
    shop.WearItem(ring);
    announced.clear();

    // The capture must exist before the removal to see its warning.
    platform::LogCapture log;
    shop.RemoveItem(ring);

    EXPECT_FALSE(ring.IsEquipped());
    EXPECT_FALSE(badge->IsEquipped());
    EXPECT_TRUE(announced.empty());
    // The ring's 0.5 is gone and only the head and body defaults count, giving 1.2. The factors
    // are refreshed even though no replacement is put on or announced.
    EXPECT_FLOAT_EQ(shop.GetSpeedMultiple(), 1.0f + 0.1f + 0.1f);
    EXPECT_EQ(log.CountContaining("No default item", platform::LogLevel::Warning), 1);
}

TEST_F(WardrobeTest, AnUnownedItemIsAlwaysStoredAsNotWorn) {
    crown->SetIsEquipped(true);
    // The refused request still writes a 0; if the write had been skipped, this would read -1.
    EXPECT_EQ(Stored("1003IsEquipped"), 0);
    EXPECT_FALSE(crown->IsEquipped());

    crown->SetIsUnlocked(true);
    crown->SetIsEquipped(true);
    EXPECT_EQ(Stored("1003IsUnlocked"), 1);
    EXPECT_EQ(Stored("1003IsEquipped"), 1);
}

TEST_F(WardrobeTest, AStoredFalseOverridesTheDefaultItemsDefault) {
    // The stored false wins over isDefaultItem, so the scrubs count as not owned and the request
    // to wear them is turned down like the crown's.
    PrefsUtility::SetBool("1101IsUnlocked", false);
    scrubs->SetIsEquipped(true);
    EXPECT_FALSE(scrubs->IsUnlocked());
    EXPECT_FALSE(scrubs->IsEquipped());
}

TEST_F(WardrobeTest, ListenersAreGoneAfterAStaticsReset) {
    platform::Statics::ResetAll();
    EXPECT_EQ(ShopData::OnPlayerClothsChanged.ListenerCount(), 0);
}

}  // namespace
