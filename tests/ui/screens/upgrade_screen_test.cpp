/*
 * Drives the upgrade screen of a started game through simulated taps and compares its cards with
 * the location's upgrade list and the wallet. Card i stands for upgrade i, so one index serves
 * both lists. The tests set unlock flags or the balance directly, open the screen, then read what
 * the cards show. Which cards are hidden is settled when the screen is shown, while price text and
 * button state also follow changes made while it is open.
 */
#include <gtest/gtest.h>

#include "GameScreenTest.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "RecordingAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"
#include "ui/hud/GameHUD.h"
#include "ui/screens/UpgradeItem.h"
#include "ui/screens/UpgradeScreen.h"

namespace {

class UpgradeScreenTest : public pellmora::test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        Start();
        screen = ScreenOf<UpgradeScreen>(ViewId::GamePlay::Upgrades);
        ASSERT_NE(screen, nullptr);
        // Points at the location's own list rather than a copy, so SetIsUnlocked in a test changes
        // the very models the screen reads.
        upgrades = &Location().upgrades->upgrades;
        // Card(i) indexes without a bounds check, so there must be at least as many cards as
        // upgrades. Extra cards are allowed and are expected to stay hidden. A fatal failure here
        // in SetUp keeps the test body from running.
        ASSERT_LE(upgrades->size(), screen->upgradeItems.size()) << "a card for every upgrade";
    }

    void Open() {
        ASSERT_TRUE(player->TapButton(GameHUD::Instance->upgradeButton.Get()));
        Seconds(0.4);
    }
    void Close() {
        ASSERT_TRUE(player->TapButton(screen->closeButton.front().Get()));
        Seconds(0.4);
    }
    UpgradeItem& Card(std::size_t i) { return *screen->upgradeItems[i]; }
    bool Shown(std::size_t i) { return Card(i).node().IsShown(); }

    UpgradeScreen* screen = nullptr;
    std::vector<UpgradeModel>* upgrades = nullptr;
};

TEST_F(UpgradeScreenTest, BoughtUpgradesLeaveGapsAndTheScrollStartsAtTheTop) {
    (*upgrades)[1].SetIsUnlocked(true);
    // Moved off the top before opening, so the zero read afterwards can only come from the
    // showing.
    screen->scrollRect->content->SetAnchoredPosition({0, 300});
    Open();
    EXPECT_TRUE(screen->view->IsVisible());
    EXPECT_EQ(screen->scrollRect->content->AnchoredPosition(), glm::vec2(0, 0));
    // With three upgrades and five cards, cards 0 and 2 show while 1, 3 and 4 are hidden: card 1
    // because its upgrade is bought, 3 and 4 because they have none. Upgrade 2 does not move up
    // into the gap.
    for (std::size_t i = 0; i < screen->upgradeItems.size(); ++i)
        EXPECT_EQ(Shown(i), i < upgrades->size() && i != 1) << "card " << i;
    EXPECT_EQ(Card(0).titleText->Text(), (*upgrades)[0].upgradeName);
    EXPECT_FALSE(screen->allUnlockedObject->IsShown());
    EXPECT_EQ(GameManager::ActiveViews.size(), 1u) << "in the open views from its show";
    Close();
    EXPECT_TRUE(GameManager::ActiveViews.empty());
}

TEST_F(UpgradeScreenTest, EverythingBoughtShowsOnlyTheAllBoughtMark) {
    for (UpgradeModel& u : *upgrades) u.SetIsUnlocked(true);
    Open();
    for (std::size_t i = 0; i < screen->upgradeItems.size(); ++i) EXPECT_FALSE(Shown(i)) << i;
    EXPECT_TRUE(screen->allUnlockedObject->IsShown());
}

TEST_F(UpgradeScreenTest, BuyingTheLastUpgradeMarksItsCardAndTheListOnTheNextShowing) {
    // Leaves just the last upgrade for sale: with four upgrades, indexes 0 to 2 are unlocked.
    for (std::size_t i = 0; i + 1 < upgrades->size(); ++i) (*upgrades)[i].SetIsUnlocked(true);
    UpgradeModel& last = upgrades->back();
    Open();
    UpgradeItem& card = Card(upgrades->size() - 1);
    ASSERT_TRUE(Shown(upgrades->size() - 1));
    CurrencyManager::AddToBalance(last.unlockCost.id, last.unlockCost.value + 5);
    // Read after the credit, so the starting balance does not matter. With nothing in the wallet
    // and a price of 100, this is 105 and the purchase leaves 5.
    const double before = CurrencyManager::GetBalance(last.unlockCost.id);
    ASSERT_TRUE(player->TapButton(card.purchaseButton.Get()));
    EXPECT_TRUE(last.IsUnlocked());
    EXPECT_EQ(CurrencyManager::GetBalance(last.unlockCost.id), before - last.unlockCost.value);
    EXPECT_EQ(card.itemCostText->Text(), "Unlocked");
    EXPECT_FALSE(card.purchaseButton->interactable);
    EXPECT_TRUE(Shown(upgrades->size() - 1)) << "the card stays in place until the next showing";
    EXPECT_FALSE(screen->allUnlockedObject->IsShown());

    // TapButton is expected to report success even on a button that is not interactable, so this
    // asserts that the tap was made, and the balance tells whether it bought anything.
    ASSERT_TRUE(player->TapButton(card.purchaseButton.Get()));
    EXPECT_EQ(CurrencyManager::GetBalance(last.unlockCost.id), before - last.unlockCost.value) << "never charged twice";
    Close();
    Open();
    EXPECT_TRUE(screen->allUnlockedObject->IsShown());
}

TEST_F(UpgradeScreenTest, APurchaseChangesTheLocationAndTheCardsFollowTheWallet) {
    // The list size stands for "not found": if no upgrade adds customers, the index keeps this
    // value and the ASSERT_LT below stops the test.
    std::size_t addCustomer = upgrades->size();
    for (std::size_t i = 0; i < upgrades->size(); ++i)
        if ((*upgrades)[i].rewardType == eUpgradeType::AddCustomer) {
            addCustomer = i;
            break;
        }
    ASSERT_LT(addCustomer, upgrades->size());
    UpgradeModel& more = (*upgrades)[addCustomer];
    const Currency price = more.unlockCost;
    CurrencyManager::ResetBalance();
    // One short of the price, to test the exact boundary: for a price of 50 the wallet holds 49,
    // the later credit of 1 makes it 50, and the purchase leaves 0.
    CurrencyManager::AddToBalance(price.id, price.value - 1);
    Open();
    UpgradeItem& card = Card(addCustomer);
    EXPECT_FALSE(card.purchaseButton->interactable);
    // The last argument is true for a price the wallet cannot pay and false once it can, so the
    // same price is formatted differently before and after the credit.
    EXPECT_EQ(card.itemCostText->Text(), CurrencyFormat::GetShortNotationWithEmoji(price.id, price.value, true));
    ASSERT_TRUE(player->TapButton(card.purchaseButton.Get()));
    EXPECT_FALSE(more.IsUnlocked()) << "a price that cannot be paid buys nothing";

    CurrencyManager::AddToBalance(price.id, 1);
    EXPECT_TRUE(card.purchaseButton->interactable) << "repainted by the credit, without a tap";
    EXPECT_EQ(card.itemCostText->Text(), CurrencyFormat::GetShortNotationWithEmoji(price.id, price.value, false));
    const int customers = Location().currentCustomersCount;
    // Created after the refused tap and just before the paid one, so the first recorded call
    // belongs to this purchase.
    platform::RecordingAnalytics analytics;
    ASSERT_TRUE(player->TapButton(card.purchaseButton.Get()));
    ASSERT_FALSE(analytics.calls.empty());
    EXPECT_EQ(analytics.calls[0].name, "upgrade");
    EXPECT_EQ(analytics.calls[0].parameters[0], (std::pair<std::string, std::string>{"level", "0"}));
    EXPECT_EQ(analytics.calls[0].parameters[1], (std::pair<std::string, std::string>{"upgrade_id", more.key}));
    EXPECT_TRUE(more.IsUnlocked());
    EXPECT_EQ(Location().currentCustomersCount, customers + static_cast<int>(more.rewardAmount));
    EXPECT_EQ(CurrencyManager::GetBalance(price.id), 0.0);
}

}  // namespace
