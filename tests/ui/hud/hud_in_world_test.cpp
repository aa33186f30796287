/*
 * Checks the HUD elements that hang over things in the world: circle timers, earned amounts and
 * room badges. CharacterUI makes them under its own node and records them in `_spawnedItems`; an
 * element that finishes takes itself off that record, while a reset destroys the objects and
 * leaves their entries behind. The first fixture wires elements by hand, the templated one loads
 * them from content, and the badge one adds a room model. Destruction is watched through
 * `platform::Ref`, which turns false once its object is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "HudTest.h"
#include "core/config/GeneratorModel.h"
#include "core/currency/CurrencyManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/Image.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/CircleTimerUIElement.h"
#include "ui/hud/EarnCurrencyUIElement.h"
#include "ui/hud/GeneratorUpgradeUI.h"
#include "ui/hud/WorldToScreenUIPosition.h"

namespace {

using platform::Node;

class InWorldTest : public pellmora::test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        factory = engine->Adopt(Element("CharacterUI"), canvas)->Add<CharacterUI>();
        anchor = engine->CreateObject("Anchor");
    }

    // An element made as CharacterUI makes them: under the factory and on its record.
    template <class T>
    T* Spawned(const char* name) {
        auto o = Element(name);
        o->Add<WorldToScreenUIPosition>();
        T* element = o->Add<T>();
        Node* added = engine->Adopt(std::move(o), &factory->node());
        // Without this entry OnReset() would pass the element by, and the tests could not see it
        // leave the record.
        factory->_spawnedItems.emplace_back(added);
        return element;
    }

    // Sets by hand the two references that a template would bring along; Init() relies on them for
    // the target and the fill.
    CircleTimerUIElement* Timer() {
        auto* timer = Spawned<CircleTimerUIElement>("Timer");
        timer->worldToScreenUIPosition = timer->node().Get<WorldToScreenUIPosition>();
        timer->circleImage = timer->node().Add<platform::Image>();
        return timer;
    }

    CharacterUI* factory = nullptr;
    Node* anchor = nullptr;
};

TEST_F(InWorldTest, CircleTimerFillsOverItsDurationAndThenRemovesItself) {
    CircleTimerUIElement* timer = Timer();
    // Taken while the timer lives, since the plain `timer` pointer is of no use once the object
    // has removed itself.
    platform::Ref<Node> object = &timer->node();
    timer->Init(&anchor->transform(), 1.0f);
    EXPECT_EQ(timer->worldToScreenUIPosition->target.Get(), &anchor->transform());
    EXPECT_EQ(timer->circleImage->FillAmount(), 0.0f);

    Seconds(0.5);
    const float half = timer->circleImage->FillAmount();
    // Just the bounds are checked, so the test does not fix how the fill moves between 0 and 1.
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
    // 0.95 s and then 1.05 s, one check on either side of the one-second duration.
    Seconds(0.45);
    EXPECT_TRUE(object);
    Seconds(0.1);
    EXPECT_FALSE(object);
    EXPECT_TRUE(factory->_spawnedItems.empty()) << "forgotten as it goes";
}

TEST_F(InWorldTest, CircleTimerStartedAgainCompletesOnlyForItsNewDuration) {
    CircleTimerUIElement* timer = Timer();
    platform::Ref<Node> object = &timer->node();
    timer->Init(&anchor->transform(), 1.0f);
    Seconds(0.6);
    // Started again at 0.6 s. The first fill would have ended at 1.0 s, the new one ends at 1.6 s,
    // so the object must be there at 1.2 s and gone at 1.7 s.
    timer->Init(&anchor->transform(), 1.0f);
    EXPECT_EQ(timer->circleImage->FillAmount(), 0.0f);
    Seconds(0.6);
    EXPECT_TRUE(object) << "the first fill no longer removes it";
    Seconds(0.5);
    EXPECT_FALSE(object);
}

TEST_F(InWorldTest, ResetDestroysEveryRecordedElementAndNothingCompletesLater) {
    CircleTimerUIElement* timer = Timer();
    platform::Ref<Node> first = &timer->node();
    timer->Init(&anchor->transform(), 1.0f);
    // This timer is not started: being on the record is enough for the reset to destroy it.
    platform::Ref<Node> second = &Timer()->node();
    // A child of the factory that is not on the record; the reset leaves it alone, and it is still
    // there for RemoveItem() below.
    Node* stray = engine->CreateObject("Stray", &factory->node());

    factory->OnReset();
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(factory->_spawnedItems.size(), 2u) << "the record keeps its dead entries";
    // Well past the timer's one second, so a fill that had survived the reset would have tried to
    // complete by now.
    Seconds(2.0);
    factory->OnReset();  // dead entries are skipped

    // Removing an unrecorded object still destroys it.
    platform::Ref<Node> strayRef = stray;
    factory->RemoveItem(stray);
    Frames(1);
    EXPECT_FALSE(strayRef);
}

TEST_F(InWorldTest, OnlyTheFirstFactoryIsTheInstance) {
    EXPECT_EQ(CharacterUI::instance, factory);
    platform::Ref<Node> second = engine->CreateObject("CharacterUI2");
    second->Add<CharacterUI>();
    // The extra factory removes itself; a frame passes before its reference is checked.
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(CharacterUI::instance, factory);
}

// ---- Elements made from their templates ----------------------------------------------------

class TemplatedTest : public InWorldTest {
protected:
    void SetUp() override {
        InWorldTest::SetUp();
        // The references are made from `library`, a member of the fixture, which therefore exists
        // before SetUp and through the whole test.
        factory->circleTimerUiElement = platform::TemplateRef(library, "circle_timer");
        factory->earnCurrencyUiElement = platform::TemplateRef(library, "earn_currency");
    }
    // The path is built from this source file's own, so the fixtures folder has to stay beside it
    // and be reachable when the tests run.
    platform::ContentLibrary library{std::filesystem::path(__FILE__).parent_path() / "fixtures"};
};

TEST_F(TemplatedTest, EachElementIsMadeUnderTheFactoryAndRecorded) {
    CircleTimerUIElement* timer = factory->ShowCircleTimer(&anchor->transform(), 2.0f);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->node().Parent(), &factory->node());
    EXPECT_EQ(timer->worldToScreenUIPosition->target.Get(), &anchor->transform());
    EXPECT_EQ(timer->circleImage->FillAmount(), 0.0f);

    factory->ShowCoinEarnUIElement(&anchor->transform(), "<sprite=0> 1.5K");
    ASSERT_EQ(factory->_spawnedItems.size(), 2u);
    // Entry 0 is the timer shown first; the record keeps the order in which elements were made.
    Node* label = factory->_spawnedItems[1].Get();
    EXPECT_EQ(factory->node().Child(factory->node().ChildCount() - 1), label) << "drawn on top";
    auto* amount = label->Find("Amount")->Get<platform::Label>();
    EXPECT_EQ(amount->Text(), "<sprite=0> 1.5K");
    // Read before a frame has run: the amount begins opaque and at its own origin, ahead of its
    // animation.
    EXPECT_EQ(amount->Alpha(), 1.0f);
    EXPECT_EQ(amount->transform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(label->Get<platform::ParticleBurst>()->IsPlaying());
}

TEST_F(TemplatedTest, EarnedAmountPlacesItselfOnceAndGoesAfterOneSecond) {
    factory->ShowCoinEarnUIElement(&anchor->transform(), "50");
    platform::Ref<Node> label = factory->_spawnedItems[0];
    auto* element = label->Get<EarnCurrencyUIElement>();
    auto* follower = label->Get<WorldToScreenUIPosition>();
    // Placing needs a camera; without one the follower keeps trying.
    Frames(2);
    EXPECT_TRUE(follower->enabled());
    // Stands in for a follower that has placed itself and switched off. If Init() did not switch
    // it on again, a label used a second time would stay at its old place.
    follower->SetEnabled(false);
    element->Init(&anchor->transform(), "60");
    EXPECT_TRUE(follower->enabled()) << "switched on again by every Init";

    Seconds(0.9);
    EXPECT_TRUE(label);
    Seconds(0.2);
    EXPECT_FALSE(label);
    EXPECT_TRUE(factory->_spawnedItems.empty());
}

TEST_F(TemplatedTest, ALocationResetEndsTimersAndLabelsUnderWay) {
    factory->ShowCircleTimer(&anchor->transform(), 1.0f);
    factory->ShowCoinEarnUIElement(&anchor->transform(), "50");
    // Keeps its own references, so the check after the reset does not depend on what happens to
    // the record.
    std::vector<platform::Ref<Node>> made(factory->_spawnedItems.begin(), factory->_spawnedItems.end());
    Seconds(0.5);
    factory->OnReset();
    Frames(1);
    for (auto& item : made) EXPECT_FALSE(item);
    Seconds(2.0);
    // A completion would have taken its entry off the record, so two entries left mean that
    // neither element completed.
    EXPECT_EQ(factory->_spawnedItems.size(), 2u) << "no completion came to remove them";
}

// ---- Room badges -----------------------------------------------------------------------------

struct BadgeCase {
    const char* name;
    bool unlocked;
    int level;
    double money, diamonds;
    bool shown;
};

class RoomBadgeTest : public InWorldTest, public ::testing::WithParamInterface<BadgeCase> {
protected:
    void SetUp() override {
        InWorldTest::SetUp();
        model.id = "badge_room";
        model.totalLevels = 10;
        // Unlocking costs diamonds and upgrading costs money, so a badge that weighed the wrong
        // balance would give the wrong answer in the cases below.
        model.generatorUnlockCost = Currency{CurrencyType::Diamond, 20};
        model.upgradeCurrency = CurrencyType::Money;
        model.currentUpgradeCost = 500;
    }
    GeneratorModel model;
};

TEST_P(RoomBadgeTest, ShowsWhileTheNextPurchaseCanBePaid) {
    const BadgeCase& c = GetParam();
    model.SetIsUnlocked(c.unlocked);
    model.SetCurrentLevel(c.level);
    if (c.money > 0) CurrencyManager::AddToBalance(CurrencyType::Money, c.money);
    if (c.diamonds > 0) CurrencyManager::AddToBalance(CurrencyType::Diamond, c.diamonds);

    auto* badge = Spawned<GeneratorUpgradeUI>("Badge");
    badge->targetUi = badge->node().Get<WorldToScreenUIPosition>();
    badge->upgradeUi = badge->node().GetEngine()->CreateObject("Lit", &badge->node());
    // Whichever way the answer falls, the badge has to change something: one that did nothing
    // would fail every row.
    badge->upgradeUi->SetShown(!c.shown);  // the opposite of the answer
    badge->Init(&model, &anchor->transform());
    EXPECT_EQ(badge->upgradeUi->IsShown(), !c.shown) << "weighed one frame later";
    Frames(1);
    EXPECT_EQ(badge->upgradeUi->IsShown(), c.shown);
}

// The rows sit on the edge of the price: 20 diamonds for a price of 20 and 500 money for 500 show
// the badge, 19 and 499 do not. Those two failing rows hold plenty of the other currency, and the
// last one is at level 10 of 10, where nothing is left to buy.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomBadgeTest,
                         ::testing::Values(BadgeCase{"LockedDiamondPriceWithDiamonds", false, 1, 0, 20, true},
                                           BadgeCase{"LockedDiamondPriceWithMoneyOnly", false, 1, 1e9, 19, false},
                                           BadgeCase{"UnlockedLevelPriceAffordable", true, 4, 500, 0, true},
                                           BadgeCase{"UnlockedLevelPriceTooHigh", true, 4, 499, 1000, false},
                                           BadgeCase{"LastLevelWhateverTheBalances", true, 10, 1e12, 1000, false}),
                         [](const ::testing::TestParamInfo<BadgeCase>& p) { return std::string(p.param.name); });

// A plain test on the parameterised fixture: no case is set here, so GetParam() must not be
// called.
TEST_F(RoomBadgeTest, FollowsTheWalletUntilItIsDisabled) {
    model.SetIsUnlocked(true);
    auto* badge = Spawned<GeneratorUpgradeUI>("Badge");
    badge->upgradeUi = engine->CreateObject("Lit", &badge->node());
    badge->Init(&model, &anchor->transform());
    Frames(1);
    EXPECT_FALSE(badge->upgradeUi->IsShown());
    CurrencyManager::AddToBalance(CurrencyType::Money, 500);
    EXPECT_TRUE(badge->upgradeUi->IsShown()) << "repainted inside the credit";
    // One less than the price of 500 is enough to put the badge out.
    CurrencyManager::RemoveFromBalance(CurrencyType::Money, 1);
    EXPECT_FALSE(badge->upgradeUi->IsShown());

    badge->SetEnabled(false);
    // Back to exactly 500, which would light the badge if it were still listening.
    CurrencyManager::AddToBalance(CurrencyType::Money, 1);
    EXPECT_FALSE(badge->upgradeUi->IsShown());
    badge->SetEnabled(true);
    // 501 now, and enabled, yet the badge stays dark: the connection ended with the disabling, and
    // switching the badge on does not bring it back.
    CurrencyManager::AddToBalance(CurrencyType::Money, 1);
    EXPECT_FALSE(badge->upgradeUi->IsShown()) << "not reconnected when enabled again";
}

}  // namespace
