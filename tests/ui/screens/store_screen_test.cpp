/*
 * Tests the store: what its price labels and buttons show for a balance, and what each button
 * buys. The fixture builds the store with a box screen beside it and gives each diamond product a
 * known cost, so every expected balance can be worked out by hand. Tests press a button by
 * invoking its onClick, then compare the labels, GameConfig, the sent events and the confirmed
 * purchases. Store prices are answered over several frames, so tests that read them let frames
 * pass first. A second fixture adds a header, which turns an immediate grant into one that waits
 * for flying icons.
 */
#include <gtest/gtest.h>

#include <string>

#include "StoreTest.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "gameplay/flow/GameManager.h"
#include "platform/ui/ScrollView.h"
#include "ui/screens/BoxOpenScreen.h"
#include "ui/screens/StoreScreen.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"

namespace {

using platform::DateTime;
using platform::Node;
using platform::TimeSpan;

class StoreScreenTest : public pellmora::test::StoreWorldTest {
protected:
    void SetUp() override {
        StoreWorldTest::SetUp();
        // The costs are all different, so a label that shows the wrong product's price, or a debit
        // of the wrong amount, cannot pass by chance.
        config.giftBoxCost = {CurrencyType::Diamond, 20};
        config.doubleProfitCost = {CurrencyType::Diamond, 30};
        config.fiveTimesProfitCost = {CurrencyType::Diamond, 80};
        config.smallBoxCost = {CurrencyType::Diamond, 50};
        config.goldBoxCost = {CurrencyType::Diamond, 150};

        auto boxRoot = Element("Box", {0, 0}, {1080, 1920});
        box = boxRoot->Add<BoxOpenScreen>();
        box->view = AddView(*boxRoot, "View", static_cast<int>(ViewId::GamePlay::Box));
        engine->Adopt(std::move(boxRoot), canvas);

        auto root = Element("Store", {0, 0}, {1080, 1920});
        Node& r = *root;
        store = root->Add<StoreScreen>();
        store->view = AddView(r, "View", static_cast<int>(ViewId::GamePlay::Store));
        // The box screen is built first because the store needs a reference to it to open an owned
        // box.
        store->boxOpenScreen = box;
        store->closeButton = AddButton(r, "Close");
        store->goldenEntranceButton = AddButton(r, "Gate");
        store->goldenEntrancePriceText = AddLabel(r, "GatePrice");
        store->janitorButton = AddButton(r, "Janitor");
        store->janitorAmountText = AddLabel(r, "JanitorPrice");
        store->giftBonusButton = AddButton(r, "Gift");
        store->giftBonusItemText = AddLabel(r, "GiftPrice");
        store->giftBonusAmountText = AddLabel(r, "GiftAmount");
        store->money2XBoostButton = AddButton(r, "X2");
        store->money2XBoostCostText = AddLabel(r, "X2Price");
        store->money5XBoostButton = AddButton(r, "X5");
        store->money5XBoostCostText = AddLabel(r, "X5Price");
        store->boxSmallButton = AddButton(r, "Normal");
        store->boxSmallPriceText = AddLabel(r, "NormalPrice");
        // The count sits on a badge node of its own. The store hides the whole badge when no box
        // is owned, so tests look at the label's parent and not at the label.
        store->boxSmallCountText = AddLabel(*r.AddChild(Element("NormalBadge")), "Count");
        store->boxLargeButton = AddButton(r, "Gold");
        store->boxLargePriceText = AddLabel(r, "GoldPrice");
        store->boxLargeCountText = AddLabel(*r.AddChild(Element("GoldBadge")), "Count");
        // Pointers to the store's references, so the loop below can fill the fields themselves.
        // Both arrays run from one to six, and the position decides which pack gets which button
        // and price.
        platform::Ref<platform::Button>* packButtons[] = {&store->gemsOneButton,   &store->gemsTwoButton,
                                                          &store->gemsThreeButton, &store->gemsFourButton,
                                                          &store->gemsFiveButton,  &store->gemsSixButton};
        platform::Ref<platform::Label>* packPrices[] = {&store->gemsOnePriceText,   &store->gemsTwoPriceText,
                                                        &store->gemsThreePriceText, &store->gemsFourPriceText,
                                                        &store->gemsFivePriceText,  &store->gemsSixPriceText};
        for (int i = 0; i < 6; ++i) {
            *packButtons[i] = AddButton(r, "Pack" + std::to_string(i + 1));
            *packPrices[i] = AddLabel(r, "PackPrice" + std::to_string(i + 1));
        }
        engine->Adopt(std::move(root), canvas);
        Frames(2);  // the store wires itself; the purchase service answers
    }

    // Paints the store whether it is open or not, for tests that look at labels without showing
    // the view.
    void Repaint() {
        store->UpdateText();
        Frames(4);  // the price look-ups answer, one wait a frame
    }

    // Builds the expected label with the same formatter that the game has, so the tests check
    // which price is shown and whether it is greyed, not how a number is written.
    static std::string Price(double diamonds, bool greyed) {
        return CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Diamond, diamonds, greyed, true);
    }

    BoxOpenScreen* box = nullptr;
    StoreScreen* store = nullptr;
};

TEST_F(StoreScreenTest, TheFirstRunOwnsOneNormalBoxAndNoGoldBox) {
    Repaint();
    EXPECT_TRUE(store->boxSmallButton->interactable);
    EXPECT_EQ(store->boxSmallPriceText->Text(), "Open");
    EXPECT_EQ(store->boxSmallCountText->Text(), "1 owned");
    EXPECT_TRUE(store->boxSmallCountText->node().Parent()->IsShown());

    // A new player has no diamonds, so the 150 of the gold box and the 20 of the gift are both out
    // of reach and greyed.
    EXPECT_FALSE(store->boxLargeButton->interactable);
    EXPECT_EQ(store->boxLargePriceText->Text(), Price(150, true));
    EXPECT_FALSE(store->boxLargeCountText->node().Parent()->IsShown());
    EXPECT_EQ(store->giftBonusItemText->Text(), Price(20, true));
}

TEST_F(StoreScreenTest, AffordablePricesAreNotGreyedAndEveryProductShowsItsStorePrice) {
    store->view->Show(false);
    Frames(4);
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 50);  // the balance event repaints an open store
    Frames(4);
    EXPECT_TRUE(store->money2XBoostButton->interactable);
    // 50 diamonds lie between the two boosts: enough for the 30 of x2, too few for the 80 of x5.
    EXPECT_EQ(store->money2XBoostCostText->Text(), Price(30, false));
    EXPECT_FALSE(store->money5XBoostButton->interactable);
    EXPECT_EQ(store->money5XBoostCostText->Text(), Price(80, true));
    EXPECT_EQ(store->goldenEntrancePriceText->Text(), "$goldenentrance");
    EXPECT_EQ(store->gemsOnePriceText->Text(), "$gempack1");
    EXPECT_EQ(store->gemsSixPriceText->Text(), "$gempack6");
    EXPECT_EQ(store->janitorAmountText->Text(), "$janitor");
}

// A closed store is not repainted by every payment of the game: what it shows when it opens is
// the balance of that moment, and from then on every change.
TEST_F(StoreScreenTest, AClosedStoreShowsThePricesOfTheBalanceItOpensWith) {
    Repaint();
    // The store is closed during these payments. 100 - 60 leaves 40 diamonds, and the money has no
    // part in the prices checked here.
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 100);
    CurrencyManager::RemoveFromBalance(CurrencyType::Diamond, 60);
    CurrencyManager::AddToBalance(CurrencyType::Money, 5);
    Frames(2);
    store->view->Show(false);
    Frames(4);
    EXPECT_TRUE(store->money2XBoostButton->interactable) << "40 diamonds buy the 30-diamond boost";
    EXPECT_EQ(store->money2XBoostCostText->Text(), Price(30, false));
    EXPECT_FALSE(store->money5XBoostButton->interactable);
    EXPECT_EQ(store->money5XBoostCostText->Text(), Price(80, true));
    EXPECT_EQ(store->gemsThreePriceText->Text(), "$gempack3");

    CurrencyManager::RemoveFromBalance(CurrencyType::Diamond, 20);
    // Read right after the debit, without a frame in between. 40 - 20 leaves 20, less than the 30
    // of the boost.
    EXPECT_FALSE(store->money2XBoostButton->interactable) << "an open store follows the balance at once";
    EXPECT_EQ(store->money2XBoostCostText->Text(), Price(30, true));

    store->view->Hide(false);
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 100);
    // No frame passes between this call and the checks, so the repaint has to happen while the
    // view is being shown. The balance is now 20 + 100 = 120, above the 80 of x5.
    store->view->Show(false);
    EXPECT_TRUE(store->money5XBoostButton->interactable) << "opened again after a payment while closed";
    EXPECT_EQ(store->money5XBoostCostText->Text(), Price(80, false));
}

TEST_F(StoreScreenTest, OwnedProductsShowOwnedWithoutAPriceLookUp) {
    GameConfig::SetGoldenEntrance(true);
    GameConfig::SetJanitor(true);
    Repaint();
    Frames(5);  // an answered look-up would have overwritten the label by now
    EXPECT_EQ(store->goldenEntrancePriceText->Text(), "Owned");
    EXPECT_EQ(store->janitorAmountText->Text(), "Owned");
    EXPECT_FALSE(store->goldenEntranceButton->interactable);
    EXPECT_FALSE(store->janitorButton->interactable);
    // A product that is not owned still gets its price, which shows that the look-ups did run
    // during the wait.
    EXPECT_EQ(store->gemsTwoPriceText->Text(), "$gempack2");
}

// A boost runs on from a future end, or starts now once the end has passed.
TEST_F(StoreScreenTest, BoostsMoveTheirEndFromTheLaterOfNowAndTheStoredEnd) {
    struct Case {
        const char* name;
        bool big;
        int storedMinutesFromNow;
        int taps;
        int expectedMinutesFromNow;
    };
    // Each tap is worth 5 minutes. With 3 minutes left the end moves to 3 + 5 = 8; an end a minute
    // ago counts as now and gives 0 + 5 = 5. Two taps starting from now give 5 + 5 = 10, since the
    // second builds on the end that the first has stored.
    const Case cases[] = {
        {"x2 running 3 more minutes", false, 3, 1, 8}, {"x2 ended a minute ago", false, -1, 1, 5},
        {"x2 twice in a row", false, 0, 2, 10},        {"x5 running 3 more minutes", true, 3, 1, 8},
        {"x5 ended a minute ago", true, -1, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because the stored end and the expected end are both measured
        // from it.
        const DateTime now = TimeManager::CurrentTime();
        const DateTime stored = now.Add(TimeSpan::FromMinutes(c.storedMinutesFromNow));
        c.big ? GameConfig::SetShopBigMultiplayerSeconds(stored) : GameConfig::SetShopSmallMultiplayerSeconds(stored);
        // Far more than the taps cost, at most 80 in a case, so the balance never decides the
        // outcome.
        CurrencyManager::AddToBalance(CurrencyType::Diamond, 1000);
        for (int i = 0; i < c.taps; ++i)
            (c.big ? store->money5XBoostButton : store->money2XBoostButton)->onClick.Invoke();
        const DateTime end =
            c.big ? GameConfig::ShopBigMultiplayerSeconds() : GameConfig::ShopSmallMultiplayerSeconds();
        // The exact comparison works because no frames are run between reading the time and the
        // taps.
        EXPECT_EQ(end, now.Add(TimeSpan::FromMinutes(c.expectedMinutesFromNow)));
    }
}

TEST_F(StoreScreenTest, TheX5EventIsSentBeforeItsDebitAndTheX2EventAfter) {
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 200);
    store->money5XBoostButton->onClick.Invoke();
    store->money2XBoostButton->onClick.Invoke();
    ASSERT_EQ(analytics.sent.size(), 2u);
    EXPECT_EQ(analytics.sent[0].name, "store_multiplier");
    EXPECT_EQ(analytics.sent[0].parameters.front().second, "5x");
    // Each recorded event also holds the diamond balance at the moment of sending, and this is
    // what reveals the order of event and debit.
    EXPECT_EQ(analytics.sent[0].diamonds, 200);  // not yet paid
    EXPECT_EQ(analytics.sent[1].parameters.front().second, "2x");
    EXPECT_EQ(analytics.sent[1].diamonds, 90);  // 200 - 80 - 30: already paid
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 90);
}

TEST_F(StoreScreenTest, ABoxButtonOpensAnOwnedBoxAndOtherwiseBuysOneWithoutOpeningIt) {
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 60);
    // The first run owns one normal box, so this press opens that box and costs nothing: the 60
    // diamonds stay. With no box left, the label goes back to the price of 50.
    store->boxSmallButton->onClick.Invoke();
    EXPECT_EQ(GameConfig::NormalBox(), 0);
    EXPECT_TRUE(box->view->IsVisible());
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 60);
    EXPECT_EQ(store->boxSmallPriceText->Text(), Price(50, false));

    box->view->Hide(false);
    // The same button now buys: 60 - 50 leaves 10 diamonds and one box. The box is not opened, but
    // the label says "Open" again, so another press would open it.
    store->boxSmallButton->onClick.Invoke();
    EXPECT_EQ(GameConfig::NormalBox(), 1);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 10);
    EXPECT_FALSE(box->view->IsVisible());
    EXPECT_EQ(store->boxSmallPriceText->Text(), "Open");

    store->boxLargeButton->onClick.Invoke();  // no gold box and too little to buy one
    EXPECT_EQ(GameConfig::GoldBox(), 0);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 10);
    EXPECT_FALSE(box->view->IsVisible());
}

TEST_F(StoreScreenTest, TheGiftRoundsToTheNearestStepWithAnExactHalfToEven) {
    struct Case {
        double earnings;
        double gift;
    };
    // The earnings are multiplied by 1000 and rounded to steps of 100. 12.345 gives 12345, nearest
    // to 12300. 12.25 gives 12250, halfway between 122 and 123 steps, and the even 122 wins; 12.35
    // lies halfway between 123 and 124 and goes up to 124. 0.04 gives 40, less than half a step,
    // hence 0.
    const Case cases[] = {{12.345, 12300}, {12.25, 12200}, {12.35, 12400}, {0.0, 0.0}, {0.04, 0.0}, {7.0, 7000}};
    for (const Case& c : cases) EXPECT_EQ(StoreScreen::GiftAmount(c.earnings, 1000, 100), c.gift) << c.earnings;
}

// Without a header to fly into, the grant lands at once; the amounts are the grant table's.
TEST_F(StoreScreenTest, EveryProductButtonBuysAndGrantsItsProduct) {
    struct Case {
        platform::Ref<platform::Button> button;
        int diamonds;
    };
    const Case packs[] = {{store->gemsOneButton, 50},    {store->gemsTwoButton, 250},   {store->gemsThreeButton, 450},
                          {store->gemsFourButton, 1000}, {store->gemsFiveButton, 2500}, {store->gemsSixButton, 5500}};
    for (const Case& c : packs) {
        // The balance grows from pack to pack, so each grant is measured as a difference.
        const double before = CurrencyManager::GetBalance(CurrencyType::Diamond);
        c.button->onClick.Invoke();
        Frames(1);
        EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond) - before, c.diamonds);
    }

    store->goldenEntranceButton->onClick.Invoke();
    store->janitorButton->onClick.Invoke();
    Frames(1);
    EXPECT_TRUE(GameConfig::GoldenEntrance());
    EXPECT_TRUE(GameConfig::Janitor());
    // The six diamond packs bought before have left nothing in this list; just the two lasting
    // products appear, in the order of their purchase.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"golden_entrance", "janitor"}));
    EXPECT_EQ(store->goldenEntrancePriceText->Text(), "Owned");
    // Six packs and two lasting products, each confirmed once.
    EXPECT_EQ(purchases.confirmed.size(), 8u);
}

TEST_F(StoreScreenTest, ShowingHidesTheHudAndCountsTheStoreOpenUntilItsHideEnds) {
    store->view->Show(false);
    // A view counts as active from the moment it is shown. The close button starts the hide
    // animation, and the entry goes when that has ended.
    ASSERT_EQ(GameManager::ActiveViews.size(), 1u);
    store->OnCloseClick();
    EXPECT_EQ(GameManager::ActiveViews.size(), 1u);  // still open during its hide animation
    Seconds(0.5);
    EXPECT_TRUE(GameManager::ActiveViews.empty());
}

}  // namespace

namespace {

// The same store with a header to fly the diamonds into.
class StoreFlyInTest : public StoreScreenTest {
protected:
    void SetUp() override {
        // The store of the base fixture has already started when the header is added. The fly-in
        // still works, so the header is looked up when a grant is made, not when the store starts.
        StoreScreenTest::SetUp();
        // With these times the icons are still under way at 0.5 s and have landed by 1.5 s, the
        // two moments at which the pack test looks.
        config.gemSpawnDelay = 0.05f;
        config.gemSpawnMax = 5;
        config.gemRandomMoveTime = 0.2f;
        config.gemMoveTime = 0.3f;
        auto headerRoot = Element("Header", {0, 800}, {1080, 160});
        auto* header = headerRoot->Add<HeaderUI>();
        platform::Node* gem = headerRoot->AddChild(Element("Gem", {300, 0}, {60, 60}));
        gem->Add<platform::Image>();
        header->dummyGenIcon = gem;
        engine->Adopt(std::move(headerRoot), canvas);
        // A HUD that is never started: only its header is used.
        platform::Node* hudObject = engine->CreateObject("HUD");
        hudObject->SetShown(false);
        GameHUD* hud = hudObject->Add<GameHUD>();
        hud->headerUI = header;
        // Assigned once headerUI is set. From here on a grant finds a header and goes the way of
        // the flying icons.
        GameHUD::Instance = hud;
    }

    int Diamonds() const { return GameConfig::Diamond(); }
};

TEST_F(StoreFlyInTest, APackRaisesTheBalanceOnlyWhenItsIconsHaveLanded) {
    store->gemsOneButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Diamonds(), 0);
    Seconds(0.5);
    EXPECT_EQ(Diamonds(), 0);
    Seconds(1.0);
    EXPECT_EQ(Diamonds(), 50);
    // The purchase is confirmed once, just as it is without a fly-in; the flight delays the
    // balance and does not add a second confirmation.
    EXPECT_EQ(purchases.confirmed.size(), 1u);
}

// A store made again while icons fly (a new scene) pays what is owed at once; the icons that
// land afterwards pay nothing more.
TEST_F(StoreFlyInTest, ADiamondPackIsPaidOnceWhenTheStoreIsMadeAgainDuringItsFlyIn) {
    store->gemsTwoButton->onClick.Invoke();
    Frames(1);
    auto again = Element("Store2");
    // The second store gets no buttons or labels: its start alone has to settle the diamonds that
    // the first one still owes.
    again->Add<StoreScreen>();
    engine->Adopt(std::move(again), canvas);
    Frames(1);
    EXPECT_EQ(Diamonds(), 250);
    // Long enough for the first store's icons to land. If they paid as well, the balance would be
    // 500.
    Seconds(2.0);
    EXPECT_EQ(Diamonds(), 250);
}

}  // namespace
