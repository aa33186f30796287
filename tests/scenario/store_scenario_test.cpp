/*
 * Plays the game's store end to end on a booted world: buying diamond packs, opening a gold box,
 * wearing what it gave, and scrolling to the janitor's offer. Purchases go through a LocalStore
 * whose ledger lives in a temporary folder, while the game's own records live in the preference
 * store of ScenarioTest. Both outlast Restart, so a test can end a run at an awkward moment and
 * check what the next start credits. StartStore must follow each Restart, because the store has to
 * be rebuilt on the ledger as a new process would.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/config/GameConfig.h"
#include "core/config/ShopData.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "core/config/GeneratorModel.h"
#include "platform/input/Input.h"
#include "platform/services/purchases/LocalStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIRect.h"
#include "TempDir.h"
#include "scenario_world.h"
#include "services/iap/IAPManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/screens/StoreScreen.h"
#include "ui/shop/EquippedCard.h"
#include "ui/shop/ShopItemPopup.h"
#include "ui/shop/ShopScreen.h"

namespace {

namespace fs = std::filesystem;
using platform::purchases::Confirmation;
using platform::purchases::LocalStore;
using platform::purchases::PurchaseLedger;

// The real game with the local store, its ledger in a folder of its own.
class StoreScenario : public pellmora::test::ScenarioTest {
protected:
    // The world is torn down while the store is still installed, and the service pointer is
    // cleared before the store behind it is freed.
    void TearDown() override {
        ScenarioTest::TearDown();
        platform::purchases::PurchaseService::Use(nullptr);
        local.reset();
    }

    // The store of a new process, on the ledger the last one left.
    void StartStore(Confirmation confirmation) {
        platform::purchases::PurchaseService::Use(nullptr);
        // The old store goes before the new one is built, so two never work on the same ledger
        // folder at once.
        local.reset();
        // The catalogue is loaded from the current library, so this can run only after SetUp or
        // Restart has built one.
        local = std::make_unique<LocalStore>(
            folder, *library->Asset<platform::purchases::LocalStoreCatalogue>("config/services/purchases"),
            confirmation);
        platform::purchases::PurchaseService::Use(local.get());
    }

    // Returns void because gtest's ASSERT macros can only leave a void function; a failed one ends
    // this helper, not the calling test.
    void BootToLocation(Confirmation confirmation) {
        StartStore(confirmation);
        Boot();
        ASSERT_TRUE(PlayUntilLocation());
        Seconds(1.5);  // the HUD's start-up
    }

    // The view sits on a direct child of the node that carries StoreScreen, hence the step up to
    // the parent. Null when no such view is registered.
    StoreScreen* Store() const {
        platform::View* view = FirstView(ViewId::GamePlay::Store);
        return view ? view->node().Parent()->Get<StoreScreen>() : nullptr;
    }

    // Press and release get a frame each, so the game sees the pointer down before it sees it
    // lifted.
    void Tap() {
        platform::Input::QueuePress({540, 960});
        Frames(1);
        platform::Input::QueueRelease({540, 960});
        Frames(1);
    }

    static int Diamonds() { return GameConfig::Diamond(); }

    pellmora::test::TempDir dir{"store-scenario"};
    // Must stay declared after dir: members are initialised in declaration order and this one
    // reads its path.
    const fs::path folder = dir.path() / "data";
    std::unique_ptr<LocalStore> local;
};

TEST_F(StoreScenario, BuyDiamondsOpenAGoldBoxWearWhatItGaveAndThePlayerEarnsMore) {
    StartStore(Confirmation::Player);
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    // Customers are served all along; each payment is kept as a multiple of the room's fee.
    GeneratorModel* room = CurrentLevel()->treatmentRooms.front()->generatorModel;
    room->SetIsUnlocked(true);
    Seconds(1.5);  // the HUD's start-up
    ASSERT_NE(GameHUD::Instance, nullptr);
    std::vector<double> ratios;
    double money = CurrencyManager::GetBalance(CurrencyType::Money);
    // A rise in money counts as a payment, while a fall only moves the baseline. Dividing out
    // production and the master multiplier leaves the fee factor: a rise of 30 at production 10
    // and master 2 records 1.5.
    CurrencyManager::OnUpdateBalance.Add([&](CurrencyType currency, double balance) {
        if (currency != CurrencyType::Money) return;
        // A master multiplier below 1 counts as 1, so an unset zero cannot turn the ratio into a
        // division by zero.
        const double master = std::max(GameManager::instance->masterMultiplier, 1.0f);
        if (balance > money) ratios.push_back((balance - money) / (room->currentProduction * master));
        money = balance;
    });
    GameHUD::Instance->storeButton->onClick.Invoke();
    Frames(2);
    StoreScreen* screen = Store();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->view->IsVisible());
    // The result of the wait is ignored on purpose: if the price never arrives, the next line
    // fails and prints the text that was there instead.
    RunUntil([screen] { return screen->gemsTwoPriceText->Text() == "$4.99"; }, 2.0);
    EXPECT_EQ(screen->gemsTwoPriceText->Text(), "$4.99");

    // The local store's own sheet asks; the diamonds land with the last icon.
    const int before = Diamonds();
    screen->gemsTwoButton->onClick.Invoke();
    Frames(1);
    ASSERT_NE(local->Sheet(), nullptr);
    for (auto* button : local->Sheet()->FindAllInTree<platform::Button>())
        if (button->node().Name() == "Buy") button->onClick.Invoke();
    // Confirming alone must not credit anything yet; the wait below then stops at the first
    // change, so the full 250 has to arrive in one step.
    EXPECT_EQ(Diamonds(), before);
    ASSERT_TRUE(RunUntil([&] { return Diamonds() != before; }, 5.0));
    EXPECT_EQ(Diamonds(), before + 250);
    ASSERT_EQ(local->Ledger().Entries().size(), 1u);
    EXPECT_EQ(local->Ledger().Entries()[0].state, PurchaseLedger::State::Finished);

    // A gold box: the first tap buys it, the second opens it.
    std::set<PlayerShopModel*> ownedBefore;
    // Items unlocked before the box is opened are remembered, so that its prize can be told apart
    // from them.
    ShopData* shop = GameManager::instance->shopData;
    for (PlayerShopModel* item : shop->playerShopItems)
        if (item->IsUnlocked()) ownedBefore.insert(item);
    screen->boxLargeButton->onClick.Invoke();
    EXPECT_EQ(GameConfig::GoldBox(), 1);
    // The balance is now 100 above where it started: 250 bought, 150 spent on the box. The second
    // press spends the box, not more diamonds.
    EXPECT_EQ(Diamonds(), before + 250 - 150);
    screen->boxLargeButton->onClick.Invoke();
    EXPECT_EQ(GameConfig::GoldBox(), 0);
    ASSERT_TRUE(FirstView(ViewId::GamePlay::Box)->IsVisible());
    Seconds(0.3);
    Tap();
    PlayerShopModel* won = nullptr;
    // Only a newly unlocked item with a reward multiple above zero will do, since the checks below
    // need wearing it to raise the factor.
    for (PlayerShopModel* item : shop->playerShopItems)
        if (item->IsUnlocked() && !ownedBefore.count(item) && item->taskRewardMultiple > 0) won = item;
    ASSERT_NE(won, nullptr);
    ASSERT_TRUE(RunUntil([this] { return FirstView(ViewId::GamePlay::Shop)->IsVisible(); }, 25.0));

    // Worn from the wardrobe's popup, it pays into the next customer's fee.
    const float factorBefore = shop->GetTaskRewardMultiple();
    ASSERT_NE(ShopScreen::Instance, nullptr);
    EXPECT_EQ(ShopScreen::Instance->userNameInputField->Text(), GameConfig::UserName());
    // The popup is opened for the item directly, so the test does not depend on where its card
    // sits in the wardrobe.
    ShopScreen::Instance->ShowItemPopup(*won);
    ShopScreen::Instance->shopItemPopup->wearButton->onClick.Invoke();
    EXPECT_TRUE(won->IsEquipped());
    int worn = 0;
    for (EquippedCard* card : ShopScreen::Instance->node().FindAllInTree<EquippedCard>(true))
        if (card->type == won->itemType) worn += card->PlayerShopModel() == won;
    EXPECT_EQ(worn, 1);
    const float factor = shop->GetTaskRewardMultiple();
    EXPECT_GT(factor, factorBefore);

    ShopScreen::Instance->OnCloseClick();
    // Payments made before the item was worn are dropped, so a match below can only come from a
    // later one.
    ratios.clear();
    ASSERT_TRUE(RunUntil(
        [&] {
            // One matching payment is enough, so fees still paid at the old factor do not fail the
            // test. The small tolerance absorbs rounding from mixing float and double.
            for (double r : ratios)
                if (std::abs(r - factor) < 1e-4) return true;
            return false;
        },
        240.0))
        << "factor " << factor << ", payments seen " << ratios.size();
}

// A pack paid for in a run that ended before the game granted it: granted once at the next
// start, and never again after that.
TEST_F(StoreScenario, APackDeliveredButNeverGrantedIsGrantedOnceAtTheNextStart) {
    {
        // The delivery is written straight into the folder the store will read, and the block
        // closes this ledger before the store opens its own.
        PurchaseLedger ledger(folder);
        ledger.Deliver(IAPManager::DiamondPackOne);
    }
    // Read before booting, because the grant may land during the boot and would then already be
    // part of the baseline.
    const int before = Diamonds();
    BootToLocation(Confirmation::Approve);
    Seconds(5.0);
    EXPECT_EQ(Diamonds(), before + 50);

    Restart();
    StartStore(Confirmation::Approve);
    ASSERT_TRUE(PlayUntilLocation());
    Seconds(5.0);
    // A second grant would show here as 100 above the baseline instead of 50.
    EXPECT_EQ(Diamonds(), before + 50);
}

// The game ends while the pack's icons are still flying: the pack is finished with the store,
// so the next start pays it from its own record, once.
TEST_F(StoreScenario, APackWhoseFlyInNeverLandedIsCreditedOnceAtTheNextStart) {
    BootToLocation(Confirmation::Approve);
    const int before = Diamonds();
    IAPManager::StartPurchase(IAPManager::DiamondPackThree);
    // Two frames are enough for the store to finish the purchase but too few for the icons to
    // land, which the next two checks confirm.
    Frames(2);
    // With nothing unfinished in the ledger, the store has no reason to deliver the pack again, so
    // the 450 after the restart must come from what the game itself saved.
    ASSERT_EQ(local->Ledger().Unfinished().size(), 0u);
    EXPECT_EQ(Diamonds(), before);

    Restart();
    StartStore(Confirmation::Approve);
    ASSERT_TRUE(PlayUntilLocation());
    Seconds(3.0);
    EXPECT_EQ(Diamonds(), before + 450);
    Restart();
    StartStore(Confirmation::Approve);
    ASSERT_TRUE(PlayUntilLocation());
    Seconds(3.0);
    // The third start proves the saved record was used up; paying it again would give 900.
    EXPECT_EQ(Diamonds(), before + 450);
}

TEST_F(StoreScenario, ScrollingToTheJanitorBringsItsOfferIntoView) {
    BootToLocation(Confirmation::Approve);
    StoreScreen* screen = Store();
    ASSERT_NE(screen, nullptr);
    screen->ScrollToJanitor();
    Frames(2);
    const auto* viewport = screen->scroll->Viewport();
    const glm::vec3 janitor = screen->janitorButton->transform().Position();
    const glm::vec3 centre = viewport->transform().Position();
    // Only the vertical distance counts, in either direction: an offer 600 above or below the
    // viewport's position passes, one 650 away does not.
    EXPECT_LT(std::abs(janitor.y - centre.y), 650.0f) << "janitor at " << janitor.y << ", viewport at " << centre.y;
}

}  // namespace
