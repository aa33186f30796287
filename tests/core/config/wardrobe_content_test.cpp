/*
 * Checks that the authored wardrobe catalogue keeps the rules the shop and the boxes depend on:
 * unique ids, one default per slot, bonuses within bounds and boxes that can give every locked
 * item. The fixture loads the catalogue anew for each test, and the items themselves report
 * whether they are owned and worn. The box tests build an opener from the items locked at that
 * moment, so what can be won follows what has been unlocked so far.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "EngineTest.h"
#include "core/config/BoxOpener.h"
#include "core/config/ShopData.h"
#include "platform/content/ContentLibrary.h"

namespace {

// The authored catalogue as the game loads it.
class WardrobeContentTest : public pellmora::test::EngineTest {
protected:
    // Has to be declared before shop, because members are initialised in order and shop is loaded
    // from it.
    platform::ContentLibrary library{platform::ContentLibrary::DefaultRoot()};
    ShopData* shop = library.Asset<ShopData>("shop/wardrobe");

    // Worked out afresh on every call, so it reflects anything unlocked since the last one.
    std::vector<PlayerShopModel*> Locked() const {
        std::vector<PlayerShopModel*> locked;
        for (PlayerShopModel* item : shop->playerShopItems)
            if (!item->IsUnlocked()) locked.push_back(item);
        return locked;
    }
};

TEST_F(WardrobeContentTest, EverySlotHasOneDefaultAndEveryRarity) {
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isPlayer);
    std::set<int> ids;
    std::map<ItemType, int> defaults;
    std::map<ItemType, std::set<ItemRarity>> rarities;
    for (PlayerShopModel* item : shop->playerShopItems) {
        ASSERT_NE(item, nullptr);
        // Item ids share the "IsUnlocked" key with location indexes, so they keep well clear.
        EXPECT_GT(item->id, 1000) << item->itemName;
        // insert reports false for an id already in the set, which is how a duplicate is caught.
        EXPECT_TRUE(ids.insert(item->id).second) << "duplicate id " << item->id;
        EXPECT_FALSE(item->itemName.empty()) << item->id;
        EXPECT_NE(item->itemMesh, nullptr) << "the player character has something to wear for " << item->id;
        if (item->isDefaultItem) ++defaults[item->itemType];
        rarities[item->itemType].insert(item->itemRarity);
    }
    for (ItemType slot : {ItemType::Head, ItemType::Body, ItemType::Misc}) {
        // A slot with no default has no map entry and reads as 0 here, so it fails just as a slot
        // with two does.
        EXPECT_EQ(defaults[slot], 1) << "slot " << static_cast<int>(slot);
        // The set drops repeats, so a size of 4 means four different rarities, however many items
        // the slot has.
        EXPECT_EQ(rarities[slot].size(), 4u) << "slot " << static_cast<int>(slot);
    }
    EXPECT_EQ(shop->rarityColors.size(), 4u);
}

TEST_F(WardrobeContentTest, TreatmentStaysPositiveWithTheBestItemOfEverySlot) {
    // Treatment lasts the room's time times (2 - factor), so the factor must stay below 2.
    std::map<ItemType, float> best;
    for (PlayerShopModel* item : shop->playerShopItems) {
        EXPECT_GE(item->taskTimeMultiple, 0.0f) << item->id;
        EXPECT_GE(item->speedMultiple, 0.0f) << item->id;
        EXPECT_GE(item->taskRewardMultiple, 0.0f) << item->id;
        // A slot's entry starts at 0, so the maximum is right from the first item on.
        best[item->itemType] = std::max(best[item->itemType], item->taskTimeMultiple);
    }
    // The factor is 1 plus the bonuses worn, so a sum below 1 keeps it below 2. Bonuses of 0.3 in
    // each slot would give 1.9 and leave a tenth of the room's time.
    EXPECT_LT(best[ItemType::Head] + best[ItemType::Body] + best[ItemType::Misc], 1.0f);
}

TEST_F(WardrobeContentTest, FreshPlayerWearsTheDefaultsAndCanOpenBothBoxes) {
    // The getters return the result of the last calculation, so this has to run before the speed
    // is compared.
    shop->CalculatePlayerStats();
    float speed = 1.0f;
    for (PlayerShopModel* item : shop->playerShopItems) {
        EXPECT_EQ(item->IsEquipped(), item->isDefaultItem) << item->id;
        if (item->isDefaultItem) speed += item->speedMultiple;
    }
    EXPECT_FLOAT_EQ(shop->GetSpeedMultiple(), speed);

    for (BoxType type : {BoxType::Regular, BoxType::Gold}) {
        // Counting instead of finding makes a second configuration of the same type fail too.
        auto matches = std::count_if(shop->boxConfigurations.begin(), shop->boxConfigurations.end(),
                                     [type](const BoxConfiguration& c) { return c.boxType == type; });
        EXPECT_EQ(matches, 1) << "box type " << static_cast<int>(type);
    }
    for (const BoxConfiguration& c : shop->boxConfigurations) {
        EXPECT_GT(c.commonProbability + c.rareProbability + c.epicProbability + c.legendaryProbability, 0.0f);
        EXPECT_GT(c.legendaryProbability, 0.0f) << "every box can give the rarest items";
    }
}

TEST_F(WardrobeContentTest, BoxesWinOnlyItemsNotYetOwned) {
    // Nothing is unlocked in this test, so this list stays the right reference for all 200
    // openings.
    std::vector<PlayerShopModel*> locked = Locked();
    ASSERT_FALSE(locked.empty());
    std::set<PlayerShopModel*> seen;
    for (int i = 0; i < 200; ++i) {
        BoxOpener opener(Locked(), shop->boxConfigurations);
        auto won = opener.OpenBox(i % 2 ? BoxType::Gold : BoxType::Regular);
        // Odd rounds open a gold box with 6 places, even rounds a regular one with 2. That makes
        // 100 * 6 + 100 * 2 = 800 items in all.
        ASSERT_EQ(won.size(), i % 2 ? 6u : 2u);
        for (PlayerShopModel* item : won) {
            ASSERT_NE(item, nullptr) << "every rarity still has locked items";
            EXPECT_FALSE(item->isDefaultItem);
            EXPECT_NE(std::find(locked.begin(), locked.end(), item), locked.end());
            seen.insert(item);
        }
    }
    // Everything seen was found in locked above, so equal sizes mean equal sets.
    EXPECT_EQ(seen.size(), locked.size()) << "every locked item can be won";
}

TEST_F(WardrobeContentTest, OnceEverythingIsOwnedABoxStillHasItsPlacesButWinsNothing) {
    // Open gold boxes as the box screen does, owning what is won, until nothing is left.
    int openings = 0;
    // The limit ends the loop if some item can never be won, so the assertion below fails instead
    // of the test running forever.
    while (!Locked().empty() && openings < 1000) {
        BoxOpener opener(Locked(), shop->boxConfigurations);
        // A place is null once its rarity has no locked items left, hence the check before
        // unlocking.
        for (PlayerShopModel* item : opener.OpenBox(BoxType::Gold))
            if (item) item->SetIsUnlocked(true);
        ++openings;
    }
    ASSERT_TRUE(Locked().empty());

    auto won = BoxOpener(Locked(), shop->boxConfigurations).OpenBox(BoxType::Gold);
    EXPECT_EQ(won, std::vector<PlayerShopModel*>(6, nullptr));
}

}  // namespace
