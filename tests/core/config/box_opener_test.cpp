/*
 * Checks how a box turns weights into prizes. The first two tests call PickRarity with chosen
 * values, so the rarity boundaries are checked without randomness. The others build a BoxOpener
 * from candidate items and configurations and look at what OpenBox returns: how many places, which
 * items, and where a place is null. The fixture owns the items, the opener gets plain pointers to
 * them, and wins are recognised by address.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <vector>

#include "EngineTest.h"
#include "core/config/BoxOpener.h"

namespace {

BoxConfiguration Weights(BoxType type, float common, float rare, float epic, float legendary) {
    return BoxConfiguration{type, common, rare, epic, legendary};
}

// Gives the nearest float under x, so a boundary is tested from its closest possible side.
float Below(float x) { return std::nextafter(x, -1.0f); }

struct RarityCase {
    float v;
    ItemRarity expected;
};

// The weights add up to running limits of 70, 90, 98 and 100, and a value takes the first rarity
// whose limit is greater than it. So 89.5 passes 70, stops under 90 and gives Rare, while exactly
// 90 moves on to Epic.
TEST(BoxRarity, ThresholdsBelongToTheNextRarity) {
    const BoxConfiguration regular = Weights(BoxType::Regular, 70, 20, 8, 2);
    const RarityCase cases[] = {
        {0.0f, ItemRarity::Common},       {Below(70.0f), ItemRarity::Common}, {70.0f, ItemRarity::Rare},
        {89.5f, ItemRarity::Rare},        {Below(90.0f), ItemRarity::Rare},   {90.0f, ItemRarity::Epic},
        {Below(98.0f), ItemRarity::Epic}, {98.0f, ItemRarity::Legendary},     {99.0f, ItemRarity::Legendary},
        {100.0f, ItemRarity::Legendary},
    };
    for (const RarityCase& c : cases) EXPECT_EQ(BoxOpener::PickRarity(regular, c.v), c.expected) << "v = " << c.v;
}

TEST(BoxRarity, ZeroWeightsAreNeverHitExceptLegendaryAsTheRemainder) {
    EXPECT_EQ(BoxOpener::PickRarity(Weights(BoxType::Gold, 0, 0, 0, 0), 0.0f), ItemRarity::Legendary);
    // The running limits are 50, 50, 100 and 100. The value 50 is not below either of the first
    // two, so it skips the zero-weight Rare and lands on Epic.
    const BoxConfiguration noRare = Weights(BoxType::Gold, 50, 0, 50, 0);
    EXPECT_EQ(BoxOpener::PickRarity(noRare, 50.0f), ItemRarity::Epic);
    EXPECT_EQ(BoxOpener::PickRarity(noRare, Below(100.0f)), ItemRarity::Epic);
    EXPECT_EQ(BoxOpener::PickRarity(noRare, 100.0f), ItemRarity::Legendary) << "v equal to the total";
}

// Candidates as the box screen passes them: the catalogue items the player does not own.
class BoxOpenerTest : public pellmora::test::EngineTest {
protected:
    PlayerShopModel* Item(int id, ItemRarity rarity) {
        PlayerShopModel& item = items.emplace_back();
        item.id = id;
        item.itemRarity = rarity;
        return &item;
    }

    // A deque leaves earlier elements in place when emplace_back adds another, so the pointers
    // handed out by Item stay valid. A vector could move the items as it grows.
    std::deque<PlayerShopModel> items;
};

TEST_F(BoxOpenerTest, GoldYieldsSixDrawsAndRegularTwo) {
    std::vector<PlayerShopModel*> candidates{Item(1, ItemRarity::Common), Item(2, ItemRarity::Rare),
                                             Item(3, ItemRarity::Epic), Item(4, ItemRarity::Legendary)};
    BoxOpener opener(candidates, {Weights(BoxType::Regular, 70, 20, 8, 2), Weights(BoxType::Gold, 1, 1, 1, 1)});

    auto gold = opener.OpenBox(BoxType::Gold);
    auto regular = opener.OpenBox(BoxType::Regular);

    EXPECT_EQ(gold.size(), 6u);
    EXPECT_EQ(regular.size(), 2u);
    for (auto* won : gold) EXPECT_NE(won, nullptr);
    for (auto* won : regular) EXPECT_NE(won, nullptr);
}

TEST_F(BoxOpenerTest, BoxTypeWithoutConfigurationWinsNothing) {
    BoxOpener opener({Item(1, ItemRarity::Common)}, {Weights(BoxType::Gold, 1, 0, 0, 0)});
    EXPECT_TRUE(opener.OpenBox(BoxType::Regular).empty());
    EXPECT_TRUE(BoxOpener({Item(2, ItemRarity::Common)}, {}).OpenBox(BoxType::Gold).empty());
}

TEST_F(BoxOpenerTest, TheFirstConfigurationOfATypeCounts) {
    PlayerShopModel* common = Item(1, ItemRarity::Common);
    BoxOpener opener({common, Item(2, ItemRarity::Legendary)},
                     {Weights(BoxType::Regular, 1, 0, 0, 0), Weights(BoxType::Regular, 0, 0, 0, 1)});
    for (int i = 0; i < 20; ++i)
        for (auto* won : opener.OpenBox(BoxType::Regular)) EXPECT_EQ(won, common);
}

TEST_F(BoxOpenerTest, RarityWithNoCandidateLeftLeavesAnEmptyPlace) {
    PlayerShopModel* common = Item(1, ItemRarity::Common);
    // Every legendary item is owned, so none is a candidate.
    BoxOpener onlyLegendary({common}, {Weights(BoxType::Gold, 0, 0, 0, 1)});
    auto gold = onlyLegendary.OpenBox(BoxType::Gold);
    ASSERT_EQ(gold.size(), 6u);
    for (auto* won : gold) EXPECT_EQ(won, nullptr);

    // Half the draws land on the missing rarity; the others still win.
    BoxOpener half({common}, {Weights(BoxType::Gold, 1, 0, 0, 1)});
    // 100 openings of six places give 600 draws, about 300 for each outcome. The limit of 200 lies
    // about eight standard deviations below that, so chance will hardly fail the test.
    int empty = 0, wonCommon = 0;
    for (int i = 0; i < 100; ++i) {
        for (auto* won : half.OpenBox(BoxType::Gold)) {
            if (won == nullptr) ++empty;
            else if (won == common) ++wonCommon;
        }
    }
    // The sum also shows that no draw returned some third pointer, which neither counter would
    // take.
    EXPECT_EQ(empty + wonCommon, 600);
    EXPECT_GT(empty, 200);
    EXPECT_GT(wonCommon, 200);
}

TEST_F(BoxOpenerTest, OneOpeningCanWinTheSameItemAgain) {
    PlayerShopModel* only = Item(1, ItemRarity::Epic);
    // One candidate has to fill six places, so winning an item must not remove it from the later
    // draws.
    BoxOpener opener({only}, {Weights(BoxType::Gold, 0, 0, 1, 0)});
    EXPECT_EQ(opener.OpenBox(BoxType::Gold), std::vector<PlayerShopModel*>(6, only));
}

TEST_F(BoxOpenerTest, AllZeroWeightsDrawLegendary) {
    PlayerShopModel* legendary = Item(4, ItemRarity::Legendary);
    BoxOpener opener({Item(1, ItemRarity::Common), legendary}, {Weights(BoxType::Regular, 0, 0, 0, 0)});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(opener.OpenBox(BoxType::Regular), std::vector<PlayerShopModel*>(2, legendary));
}

TEST_F(BoxOpenerTest, DrawsFollowTheWeightsAndPickUniformlyWithinARarity) {
    PlayerShopModel* commonA = Item(1, ItemRarity::Common);
    PlayerShopModel* commonB = Item(2, ItemRarity::Common);
    std::vector<PlayerShopModel*> candidates{commonA, Item(3, ItemRarity::Rare), commonB, Item(4, ItemRarity::Epic),
                                             Item(5, ItemRarity::Legendary)};
    // Weights scaled away from 1 so that a draw which forgets the total shows up.
    BoxOpener opener(candidates, {Weights(BoxType::Gold, 35, 10, 4, 1)});

    std::map<PlayerShopModel*, int> wins;
    std::map<ItemRarity, int> byRarity;
    // This gives 30000 draws. The weights total 50, so the expected shares are 35/50 = 0.70, 10/50
    // = 0.20, 4/50 = 0.08 and 1/50 = 0.02.
    const int openings = 5000;
    for (int i = 0; i < openings; ++i) {
        for (auto* won : opener.OpenBox(BoxType::Gold)) {
            // Has to stop the test on null, because the rarity is read through this pointer just
            // below.
            ASSERT_NE(won, nullptr);
            ++wins[won];
            ++byRarity[won->itemRarity];
        }
    }
    const double draws = openings * 6.0;
    EXPECT_NEAR(byRarity[ItemRarity::Common] / draws, 0.70, 0.01);
    EXPECT_NEAR(byRarity[ItemRarity::Rare] / draws, 0.20, 0.01);
    EXPECT_NEAR(byRarity[ItemRarity::Epic] / draws, 0.08, 0.01);
    EXPECT_NEAR(byRarity[ItemRarity::Legendary] / draws, 0.02, 0.005);
    EXPECT_NEAR(wins[commonA] / double(byRarity[ItemRarity::Common]), 0.5, 0.02);
    EXPECT_EQ(wins.size(), candidates.size()) << "nothing outside the candidates is drawn";
}

}  // namespace
