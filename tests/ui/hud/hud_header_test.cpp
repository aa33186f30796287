/*
 * Checks the header's multiplier and balance texts, the icon copies that fly in for a reward, and
 * the button that opens the store. A fly-in is a routine handed to RoutineService: it makes copies
 * beside the icon at intervals, tweens them outwards and then to the icon, and calls the
 * completion once they are gone. The tests follow it by counting the header's children at chosen
 * times, so the times in `config` and the moments of the checks belong together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTest.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/hud/HeaderUI.h"

namespace {

using platform::Node;

class HeaderTest : public pellmora::test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // These times set the timetable for the tests: copy n is made (n - 1) x 0.1 s after the
        // start and is gone 0.525 s after that. Changing one of them moves the moments at which
        // the tests below may look.
        config.gemSpawnDelay = 0.1f;
        config.gemSpawnMax = 10;
        config.gemRandomMoveRadius = 40.0f;
        config.gemRandomMoveTime = 0.2f;
        config.gemMoveTime = 0.3f;

        auto root = Element("Header", {0, 800}, {1080, 200});
        header = root->Add<HeaderUI>();
        Node* cash = root->AddChild(Element("CashIcon", {-300, 0}, {60, 60}));
        cash->Add<platform::Image>();
        cash->SetShown(false);  // the template may be hidden
        Node* gem = root->AddChild(Element("GemIcon", {300, 0}, {60, 60}));
        gem->Add<platform::Image>();
        header->dummyCashIcon = cash;
        header->dummyGenIcon = gem;
        header->moneyText = root->AddChild(Element("Money"))->Add<platform::Label>();
        header->diamondAmountText = root->AddChild(Element("Diamonds"))->Add<platform::Label>();
        header->multiplierText = root->AddChild(Element("Multiplier"))->Add<platform::Label>();
        headerObject = engine->Adopt(std::move(root), canvas);
        // Taken when the five authored children are in place, so Copies() starts at 0 and counts
        // just what a fly-in adds.
        iconsAtStart = headerObject->ChildCount();
    }

    // Copies of the icons are made beside them, under the header.
    int Copies() const { return headerObject->ChildCount() - iconsAtStart; }

    // A diamond reward of `count` from the middle of the screen, credited on arrival.
    void FlyDiamonds(int count) {
        // The credit is made by this completion and not by the header, so the balance and
        // `completions` change together. The routine keeps `this`, and the fixture has to outlive
        // it.
        platform::RoutineService::Start(header->AddGemFromPosition({540, 960, 0}, count, [this, count] {
            ++completions;
            CurrencyManager::AddToBalance(CurrencyType::Diamond, count);
        }));
    }

    HeaderUI* header = nullptr;
    Node* headerObject = nullptr;
    int iconsAtStart = 0;
    int completions = 0;
};

TEST_F(HeaderTest, MultiplierTextShowsOnlyRealBoosts) {
    EXPECT_EQ(header->multiplierText->Text(), "") << "cleared when created";
    // A multiplier of 1 means no boost and leaves the text empty, just like 0.
    const std::vector<std::pair<float, std::string>> cases{
        {0.0f, ""}, {1.0f, ""}, {2.0f, "x2 Boost"}, {5.0f, "x5 Boost"}, {11.0f, "x11 Boost"}};
    for (const auto& [multiplier, text] : cases) {
        header->SetMultiplier(multiplier);
        EXPECT_EQ(header->multiplierText->Text(), text) << multiplier;
    }
}

TEST_F(HeaderTest, EachBalanceRepaintsOnlyItsOwnText) {
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 7);
    CurrencyManager::AddToBalance(CurrencyType::Money, 2500000);
    EXPECT_EQ(header->moneyText->Text(), CurrencyFormat::GetShortNotation(2500000));
    EXPECT_EQ(header->diamondAmountText->Text(), CurrencyFormat::GetShortNotation(7));

    CurrencyManager::RemoveFromBalance(CurrencyType::Money, 500000);
    EXPECT_EQ(header->moneyText->Text(), CurrencyFormat::GetShortNotation(2000000));
    EXPECT_EQ(header->diamondAmountText->Text(), CurrencyFormat::GetShortNotation(7));

    // A currency without a label in this header: the call must leave both texts as they are.
    header->OnUpdateBalance(CurrencyType::Time, 99);
    EXPECT_EQ(header->moneyText->Text(), CurrencyFormat::GetShortNotation(2000000));
    EXPECT_EQ(header->diamondAmountText->Text(), CurrencyFormat::GetShortNotation(7));
}

TEST_F(HeaderTest, FlyInCreditsOnceTheLastCopyHasLanded) {
    FlyDiamonds(5);
    EXPECT_EQ(Copies(), 1) << "the first copy comes at once";
    Seconds(0.31);
    // Copies made at 0, 0.1, 0.2 and 0.3 s; the first is not removed until 0.525 s, so none is
    // missing from the count.
    EXPECT_EQ(Copies(), 4) << "one copy every 0.1 s";
    Seconds(0.1);
    EXPECT_EQ(Copies(), 5);

    // The last copy was made at 0.4 s and lands (0.2 + 0.3) x 1.05 s later: about 0.925 s.
    Seconds(0.45);
    // At about 0.86 s the first four copies are gone, the fourth at 0.825 s, and the fifth holds
    // back the credit.
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 0.0) << "not before the last copy is gone";
    EXPECT_EQ(completions, 0);
    EXPECT_GE(Copies(), 1);
    Seconds(0.1);
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 5.0);

    // One more second shows that the completion does not come again.
    Seconds(1.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(HeaderTest, CopiesScatterThenLandOnTheIcon) {
    // One copy with longer stages, so that the end of the scatter at 0.5 s and the landing at 1.5
    // s can be looked at separately.
    config.gemSpawnMax = 1;
    config.gemRandomMoveTime = 0.5f;
    config.gemMoveTime = 1.0f;
    FlyDiamonds(1);
    Node* copy = headerObject->Child(headerObject->ChildCount() - 1);
    ASSERT_EQ(copy->Name(), "GemIcon") << "the copy is drawn above its siblings";
    EXPECT_TRUE(copy->IsShown());
    EXPECT_EQ(glm::vec2(copy->transform().Position()), glm::vec2(540, 960));

    Seconds(0.5);
    const glm::vec2 scattered(copy->transform().Position());
    // The direction is random, so just the distance from the start is checked, with a little slack
    // for rounding.
    EXPECT_LE(glm::length(scattered - glm::vec2(540, 960)), 40.0f + 1e-3f);
    EXPECT_EQ(copy->transform().Position().z, 0.0f);

    // The flight ends at 1.5 s, the copy goes at 1.575 s.
    Seconds(1.04);
    // At 0.5 + 1.04 = 1.54 s the copy has landed but still exists until 1.575 s. Later than that
    // the plain `copy` pointer must not be used.
    const glm::vec3 icon = header->dummyGenIcon->transform().Position();
    EXPECT_NEAR(copy->transform().Position().x, icon.x, 1e-3f);
    EXPECT_NEAR(copy->transform().Position().y, icon.y, 1e-3f);
    EXPECT_EQ(completions, 0);
    Seconds(0.1);
    EXPECT_EQ(completions, 1);
}

TEST_F(HeaderTest, CountIsClampedToTheMaximumAndNeverBelowZero) {
    config.gemMoveTime = 3.0f;  // every copy still flies when the last one comes
    FlyDiamonds(999);
    // The tenth copy comes at 0.9 s, and a copy now lasts (0.2 + 3.0) x 1.05 = 3.36 s, so at 1.5 s
    // the ten are in the air together; the last is gone at about 4.26 s.
    Seconds(1.5);
    EXPECT_EQ(Copies(), 10);
    Seconds(3.0);
    EXPECT_EQ(completions, 1);

    // A negative count makes no copies but still completes, one frame later.
    FlyDiamonds(-3);
    EXPECT_EQ(Copies(), 0);
    Frames(1);
    EXPECT_EQ(completions, 2);
}

TEST_F(HeaderTest, NoCopiesCompleteAtTheFirstCheckInTheNextFrame) {
    bool done = false;
    // The lambda holds `done` by reference, so the routine has to finish before this test returns;
    // the single frame below sees to that.
    platform::RoutineService::Start(header->AddCashFromPosition({0, 0, 0}, 0, [&] { done = true; }));
    EXPECT_FALSE(done) << "the check waits for the next frame";
    EXPECT_EQ(Copies(), 0);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(HeaderTest, MoneyCopiesComeFromTheCashIconEvenWhileItIsHidden) {
    platform::RoutineService::Start(header->AddCashFromPosition({540, 960, 0}, 2, nullptr));
    ASSERT_EQ(Copies(), 1);
    Node* copy = headerObject->Child(headerObject->ChildCount() - 1);
    EXPECT_EQ(copy->Name(), "CashIcon");
    // The copy is switched on by itself: its template was hidden in SetUp.
    EXPECT_TRUE(copy->IsShown());
    Seconds(2.0);
    EXPECT_EQ(Copies(), 0) << "a fly-in without a completion still ends";
}

// A location load stops every tween under way; the reward of the fly-in is still paid, once.
TEST_F(HeaderTest, StoppingAllTweensFinishesTheFlyInOnce) {
    FlyDiamonds(5);
    Seconds(0.2);
    // Stops the copies made so far. The routine goes on making the rest, so the completion has to
    // wait although no copy is left at this moment.
    platform::Tweens::StopAll();
    Frames(1);
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(completions, 0) << "copies still to come";
    Seconds(0.3);
    // About 0.5 s after the start the fifth copy, due at 0.4 s, has been made. Stopping the tweens
    // now ends the last ones, and the completion can come.
    platform::Tweens::StopAll();
    Seconds(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 5.0);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(HeaderTest, AddButtonsCloseTheOtherViewsAndOpenTheStoreUnlessItIsOpen) {
    auto view = [&](int id) {
        auto o = Element("View" + std::to_string(id), {0, 0}, {1080, 1920});
        auto* v = o->Add<platform::View>();
        v->category = platform::ViewCategory::GamePlay;
        v->id = id;
        v->startHidden = true;
        engine->Adopt(std::move(o), canvas);
        return v;
    };
    platform::View* store = view(12);
    platform::View* wardrobe = view(11);
    header->storeUIView = store;
    wardrobe->Show();
    // Lets the show animation end, so that the hiding seen below is the work of OpenStore().
    Frames(20);

    header->OpenStore();
    EXPECT_TRUE(wardrobe->IsHiding()) << "hidden with its animation";
    EXPECT_TRUE(store->IsShowing());
    Frames(20);
    EXPECT_FALSE(wardrobe->IsVisible());
    EXPECT_TRUE(store->IsVisible());

    // Pressed again while the store is open: the other views are left alone.
    wardrobe->Show();
    // No frame has run since the wardrobe was shown, so it is still in its animation; had the
    // store button closed it again, it would be hiding instead.
    header->OpenStore();
    EXPECT_TRUE(wardrobe->IsShowing());
    EXPECT_TRUE(store->IsVisible());
}

}  // namespace
