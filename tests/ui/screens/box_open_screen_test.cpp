/*
 * Drives BoxOpenScreen on a hand-built node tree with simulated touches and simulated time. A test
 * fixes the odds with Weights and fills the pool with AddItem before OpenBox, because the draw
 * happens inside that call. A later tap opens the lid, reports the event and starts the card
 * reveal, which ends by showing the wardrobe view. Timing checks step the engine by seconds or
 * single frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/services/analytics/AnalyticsServices.h"
#include "platform/ui/View.h"
#include "ui/hud/ViewId.h"
#include "ui/screens/BoxOpenScreen.h"
#include "ui/screens/StoreTest.h"
#include "ui/shop/WardrobeWorld.h"

namespace {

using platform::Node;

class BoxOpenScreenTest : public pellmora::test::WardrobeWorldTest {
protected:
    void SetUp() override {
        WardrobeWorldTest::SetUp();
        // The recorder takes the place of the second analytics service, so tests can count and
        // inspect what the screen reports.
        platform::AnalyticsServices::Set(nullptr, nullptr, &analytics);
        // Unlike the screen's own view, these two are created without startHidden. A test about
        // the wardrobe appearing has to hide it first.
        storeView = AddView(ViewId::GamePlay::Store);
        shopView = AddView(ViewId::GamePlay::Shop);

        // The whole tree is wired while still detached. Adopt then takes ownership, and the raw
        // screen pointer stays usable because the component lives on in its node.
        auto root = Element("Box", {0, 0}, {1080, 1920});
        screen = root->Add<BoxOpenScreen>();
        Node* viewObject = root->AddChild(Element("View", {0, 0}, {1080, 1920}));
        auto* view = viewObject->Add<platform::View>();
        view->category = platform::ViewCategory::GamePlay;
        view->startHidden = true;
        screen->view = view;
        screen->boxRoot = viewObject->AddChild(Element("BoxRoot", {0, -400}, {300, 300}));
        for (const char* name : {"Normal", "Gold"}) {
            Node* model = screen->boxRoot->AddChild(Element(name));
            (std::string(name) == "Normal" ? screen->normalBoxAnimator : screen->rareBoxAnimator) =
                model->Add<platform::Animator>();
        }
        screen->tapText = viewObject->AddChild(Element("Title", {0, 600}, {900, 100}));
        Node* slots = viewObject->AddChild(Element("Slots", {0, 200}, {900, 700}));
        // Six cards match the largest box. ShownSlots looks at each card's parent node, so a slot
        // can show while its card is hidden.
        for (int i = 0; i < 6; ++i) screen->shopItemCards.push_back(AddCard(*slots, "Slot" + std::to_string(i)));
        engine->Adopt(std::move(root), canvas);
        Frames(1);
    }

    platform::View* AddView(ViewId::GamePlay id) {
        auto o = Element("View" + std::to_string(static_cast<int>(id)), {0, 0}, {1080, 1920});
        auto* view = o->Add<platform::View>();
        view->category = platform::ViewCategory::GamePlay;
        view->id = static_cast<int>(id);
        engine->Adopt(std::move(o), canvas);
        return view;
    }

    // Regular boxes draw only commons, gold ones only the rarity given.
    void Weights(ItemRarity gold = ItemRarity::Common) {
        BoxConfiguration regular{BoxType::Regular, 1, 0, 0, 0};
        // Gold starts with all its weights at zero and then gets a single 1, on common by default
        // and on legendary otherwise.
        BoxConfiguration golden{BoxType::Gold, 0, 0, 0, 0};
        (gold == ItemRarity::Common ? golden.commonProbability : golden.legendaryProbability) = 1;
        shop.boxConfigurations = {regular, golden};
    }

    void Tap() {
        // Press and release get a frame each, so the screen sees a touch that begins and then
        // ends. The point is the middle of the 1080 by 1920 layout.
        platform::Input::QueuePress({540, 960});
        Frames(1);
        platform::Input::QueueRelease({540, 960});
        Frames(1);
    }

    // Opens a box and taps once the screen takes taps.
    void OpenAndTap(bool gold) {
        screen->OpenBox(gold);
        // The screen ignores taps during its first 0.15 s, so 0.2 s is just enough for this tap to
        // count.
        Seconds(0.2);
        Tap();
    }

    int ShownSlots() const {
        int n = 0;
        for (const auto& card : screen->shopItemCards) n += card->node().Parent()->IsShown();
        return n;
    }
    // A card waiting for its reveal has scale zero, so the first positive scale marks its start.
    bool Growing(int card) const { return screen->shopItemCards[card]->transform().LocalScale().x > 0.0f; }

    pellmora::test::AnalyticsRecorder analytics;
    BoxOpenScreen* screen = nullptr;
    platform::View* storeView = nullptr;
    platform::View* shopView = nullptr;
};

// Both kinds run in one world, so the second pass also checks that the screen switches from the
// normal model to the gold one.
TEST_F(BoxOpenScreenTest, ANormalBoxFillsTwoSlotsAndAGoldBoxSix) {
    Weights();
    for (int i = 0; i < 3; ++i) AddItem(ItemType::Head, ItemRarity::Common);
    struct Case {
        bool gold;
        int slots;
    };
    for (const Case c : {Case{false, 2}, Case{true, 6}}) {
        OpenAndTap(c.gold);
        EXPECT_EQ(ShownSlots(), c.slots) << c.gold;
        EXPECT_EQ(screen->normalBoxAnimator->node().IsShown(), !c.gold);
        EXPECT_EQ(screen->rareBoxAnimator->node().IsShown(), c.gold);
        EXPECT_TRUE(screen->normalBoxAnimator->GetBool("Open"));
        // Locks the items again, so the gold box draws from the same pool as the normal one.
        for (auto& item : items) item->SetIsUnlocked(false);
    }
}

// The draw is owned from the opening on; the tap only opens the box and starts the reveal.
TEST_F(BoxOpenScreenTest, OnlyAFreshPressAfterTheFirstMomentOpensTheBox) {
    Weights();
    PlayerShopModel* item = AddItem(ItemType::Head, ItemRarity::Common);
    auto opened = [this] { return screen->normalBoxAnimator->GetBool("Open"); };
    // This press begins before OpenBox and is released a second after it. Neither the hold nor the
    // release may count as the tap.
    platform::Input::QueuePress({540, 960});  // the store's tap, still held
    Frames(1);
    screen->OpenBox(false);
    EXPECT_TRUE(item->IsUnlocked());
    Seconds(1.0);
    platform::Input::QueueRelease({540, 960});
    Frames(1);
    EXPECT_FALSE(opened());

    // Opening again restarts the short period without taps. The same Tap that is ignored after two
    // frames works half a second later.
    screen->OpenBox(false);
    Frames(2);
    Tap();  // within 0.15 s
    Seconds(0.5);
    EXPECT_FALSE(opened());
    EXPECT_TRUE(analytics.sent.empty());
    EXPECT_TRUE(screen->tapText->IsShown());
    Tap();
    EXPECT_TRUE(opened());
    EXPECT_FALSE(screen->tapText->IsShown()) << "no \"Tap to open\" once tapped";
    // The store may still be visible if its hide animation is running, so the check accepts either
    // hidden or hiding.
    EXPECT_FALSE(storeView->IsVisible() && !storeView->IsHiding());
}

TEST_F(BoxOpenScreenTest, TheOpeningIsReportedOnceAfterTheTapAlsoWhenNothingIsLeftToWin) {
    Weights(ItemRarity::Legendary);
    AddItem(ItemType::Head, ItemRarity::Common);  // no legendary to win
    OpenAndTap(true);
    // A fatal check, because the next lines index the first event.
    ASSERT_EQ(analytics.sent.size(), 1u);
    EXPECT_EQ(analytics.sent[0].name, "box_open");
    EXPECT_EQ(analytics.sent[0].parameters.front().second, "Gold");
    // Every slot shows, every card stays hidden; the wardrobe still takes over.
    EXPECT_EQ(ShownSlots(), 6);
    for (const auto& card : screen->shopItemCards) EXPECT_FALSE(card->node().IsShown());
    // The sum is 1.0 s for the box to open, 15.0 s of pauses before the last of six cards
    // (0+1+2+3+4+5), and 2.1 s to get past the closing wait.
    Seconds(1.0 + 15.0 + 2.1);
    EXPECT_TRUE(shopView->IsVisible());
    EXPECT_EQ(analytics.sent.size(), 1u);
}

// With one item in the pool and six draws, the same item has to be won repeatedly, so a box is not
// limited to distinct items.
TEST_F(BoxOpenScreenTest, TheOnlyCandidateWonSixTimesShowsOnEveryCard) {
    Weights();
    PlayerShopModel* item = AddItem(ItemType::Body, ItemRarity::Common, false, "Apron");
    OpenAndTap(true);
    EXPECT_TRUE(item->IsUnlocked());
    for (const auto& card : screen->shopItemCards) {
        EXPECT_EQ(card->PlayerShopModel(), item);
        EXPECT_EQ(card->title->Text(), "Common");
    }
}

// The pause before card i grows with i: delay × i after the previous card.
TEST_F(BoxOpenScreenTest, CardsStartTheirRevealAtTheGrowingPauses) {
    Weights();
    AddItem(ItemType::Head, ItemRarity::Common);
    struct Case {
        float delay;
        std::vector<double> starts;
    };
    // With a delay of 1 the pauses are 1, 2, 3, 4 and 5 s, which add up to starts at 0, 1, 3, 6,
    // 10 and 15. Half the delay halves them all.
    const Case cases[] = {{1.0f, {0, 1, 3, 6, 10, 15}}, {0.5f, {0, 0.5, 1.5, 3, 5, 7.5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        screen->nextItemOpenDelay = c.delay;
        OpenAndTap(true);
        // Stops two frames before the lid is open and adds them back below, so frame-by-frame
        // watching begins before the first card can grow.
        Seconds(screen->boxOpenTime - 2 * kFrame);  // the box's own opening
        const double music = engine->Time().time + 2 * kFrame;
        // Minus one means not started yet. It keeps later frames from overwriting the first
        // sighting, and a card that never grows fails the comparison.
        std::vector<double> starts(6, -1);
        while (engine->Time().time < music + c.starts.back() + 0.5) {
            Frames(1);
            for (int i = 0; i < 6; ++i)
                if (starts[i] < 0 && Growing(i)) starts[i] = engine->Time().time - music;
        }
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(starts[i], c.starts[i], 2.5 * kFrame) << "card " << i;
        // Lets the last reveal finish before the next case opens a box on the same screen.
        Seconds(3.0);
    }
}

TEST_F(BoxOpenScreenTest, TheRevealEndsInTheWardrobe) {
    Weights();
    AddItem(ItemType::Head, ItemRarity::Common);
    shopView->Hide(false);
    OpenAndTap(false);
    // One second for the lid, one before the second card, then 1.9 of the closing wait: 3.9 s is
    // just too early, and 0.3 s more is past it.
    Seconds(1.0 + 1.0 + 1.9);
    EXPECT_FALSE(shopView->IsVisible());
    Seconds(0.3);
    EXPECT_TRUE(shopView->IsVisible());
    EXPECT_FALSE(screen->view->IsVisible() && !screen->view->IsHiding());
    EXPECT_EQ(screen->normalBoxAnimator->CurrentState(), "Idle");
    EXPECT_EQ(screen->shopItemCards[1]->transform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(BoxOpenScreenTest, ANewOpeningStopsTheLastOneAndKeepsWhatItHadWon) {
    Weights();
    PlayerShopModel* first = AddItem(ItemType::Head, ItemRarity::Common);
    OpenAndTap(true);
    EXPECT_TRUE(first->IsUnlocked());
    // Taken before the second OpenBox, as that call replaces the running routine and this handle
    // is then the way to see that it stopped.
    platform::RoutineHandle old = screen->ScreenHandle();
    Seconds(2.0);

    PlayerShopModel* second = AddItem(ItemType::Misc, ItemRarity::Common);
    screen->OpenBox(false);
    EXPECT_TRUE(old.Stopped());
    EXPECT_TRUE(first->IsUnlocked());
    EXPECT_TRUE(second->IsUnlocked()) << "drawn with the opening";
    // Longer than the roughly 18 s a full gold reveal takes, so any leftover of the old routine
    // would have finished by now.
    Seconds(20.0);
    EXPECT_FALSE(shopView->IsHiding());  // the new box waits for its own tap
    EXPECT_TRUE(screen->tapText->IsShown());
    Tap();
    EXPECT_EQ(screen->shopItemCards[0]->PlayerShopModel(), second);
}

}  // namespace
