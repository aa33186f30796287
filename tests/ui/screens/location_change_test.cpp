/*
 * Plays the real game up to the location screen and checks which cards can be bought and what
 * buying does. Begin boots the game, FinishRooms and Money set the two conditions for a purchase,
 * and Open taps the HUD button. That order matters, because the cards are painted when the screen
 * is shown and do not follow later changes. Card and Config use the same index, so card i is
 * compared with location i.
 */
#include <gtest/gtest.h>

#include "GameScreenTest.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Label.h"
#include "ui/hud/GameHUD.h"
#include "ui/screens/LevelCard.h"
#include "ui/screens/LocationChangeScreen.h"

namespace {

class LocationChangeTest : public pellmora::test::GameScreenTest {
protected:
    void Begin(int unlocked = 0) {
        Start(unlocked);
        // The screen component sits on the parent of its view's node, so it can be found once the
        // scene is running.
        screen = ScreenOf<LocationChangeScreen>(ViewId::GamePlay::LocationChange);
        ASSERT_NE(screen, nullptr);
        ASSERT_GE(screen->levelCards.size(), GameManager::instance->levelConfigs.size()) << "a card for every location";
    }
    // Unlocks and maxes the generators of the current location, then lowers the last one by
    // belowTop levels. With 1, a single room is one level short and the rest are finished.
    void FinishRooms(int belowTop = 0) {
        for (GeneratorModel* g : Location().generators) {
            g->SetIsUnlocked(true);
            g->SetCurrentLevel(g->totalLevels);
        }
        if (belowTop)
            Location().generators.back()->SetCurrentLevel(Location().generators.back()->totalLevels - belowTop);
    }
    void Money(double amount) {
        // Starts from an empty balance, so the amount is exact rather than added to what the game
        // has earned so far.
        CurrencyManager::ResetBalance();
        if (amount > 0) CurrencyManager::AddToBalance(CurrencyType::Money, amount);
    }
    void Open() {
        ASSERT_TRUE(player->TapButton(GameHUD::Instance->locationButton.Get()));
        // Gives the show animation time before the test looks at the cards or taps them.
        Seconds(0.4);
        ASSERT_TRUE(screen->view->IsVisible());
    }
    LevelCard& Card(int i) { return *screen->levelCards[static_cast<std::size_t>(i)]; }
    static LevelConfig& Config(int i) { return *GameManager::instance->levelConfigs[static_cast<std::size_t>(i)]; }

    LocationChangeScreen* screen = nullptr;
};

TEST_F(LocationChangeTest, TheNextCardIsBuyableOnlyWithTheMoneyAndEveryRoomAtItsTop) {
    struct Case {
        const char* name;
        int belowTop;
        double moneyOverPrice;
        bool interactable;
        bool warning;
    };
    // Exactly the price is enough, and one unit less is not. The warning speaks of unfinished
    // rooms only, so the case that merely lacks money shows none.
    for (const Case& c : {Case{"finished and rich", 0, 0, true, false}, Case{"one level short", 1, 0, false, true},
                          Case{"finished but short of money", 0, -1, false, false}}) {
        SCOPED_TRACE(c.name);
        Begin();
        FinishRooms(c.belowTop);
        const Currency price = Config(1).unlockCost;
        Money(price.value + c.moneyOverPrice);
        Open();
        EXPECT_TRUE(Card(0).clearedRoot->IsShown()) << "the location being played is cleared";
        EXPECT_FALSE(Card(0).unlockButton->node().IsShown());
        EXPECT_FALSE(Card(1).clearedRoot->IsShown());
        EXPECT_TRUE(Card(1).unlockButton->node().IsShown());
        EXPECT_EQ(Card(1).unlockButton->interactable, c.interactable);
        EXPECT_EQ(Card(1).warningRoot->IsShown(), c.warning);
        // The last argument greys the price icon, so it is the opposite of whether the button can
        // be pressed.
        EXPECT_EQ(Card(1).unlockCost->Text(),
                  CurrencyFormat::GetShortNotationWithEmoji(price.id, price.value, !c.interactable));
        EXPECT_FALSE(Card(2).unlockButton->interactable) << "a location two steps on stays locked";
        EXPECT_EQ(Card(2).unlockCost->Text(),
                  CurrencyFormat::GetShortNotationWithEmoji(Config(2).unlockCost.id, Config(2).unlockCost.value, true));
        EXPECT_FALSE(GameHUD::Instance->canvasGroup->interactable) << "the HUD hides under the screen";

        ASSERT_TRUE(player->TapButton(screen->backButton.Get()));
        Seconds(0.4);
        EXPECT_FALSE(screen->view->IsVisible());
        EXPECT_TRUE(GameHUD::Instance->canvasGroup->interactable);
        EXPECT_TRUE(GameManager::ActiveViews.empty());
        // Each case needs a newly booted game, so the world is torn down and rebuilt here. After
        // the last case, the test framework's own TearDown takes down the rebuilt one.
        TearDown();
        SetUp();
    }
}

TEST_F(LocationChangeTest, OddCardsAreMirroredWithTheirTextsOnTheRight) {
    Begin();
    Open();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        LevelCard& card = Card(i);
        const float s = Config(i).levelIndex % 2 ? -1.0f : 1.0f;
        EXPECT_EQ(card.transform().LocalScale(), glm::vec3(s, 1, 1));
        // An odd card is flipped by -1 and its direct children by -1 again. The two cancel out, so
        // the art is mirrored while the texts stay readable.
        for (int c = 0; c < card.node().ChildCount(); ++c)
            EXPECT_EQ(card.node().Child(c)->transform().LocalScale(), glm::vec3(s, 1, 1));
        const auto alignment = s < 0 ? platform::TextAlignment::TopRight : platform::TextAlignment::TopLeft;
        EXPECT_EQ(card.title->alignment, alignment);
        EXPECT_EQ(card.description->alignment, alignment);
        EXPECT_EQ(card.title->Text(), Config(i).title);
    }
}

TEST_F(LocationChangeTest, BuyingTheNextLocationStartsItWithItsOwnMoney) {
    Begin();
    FinishRooms();
    // Three times the price keeps the outcomes apart: paying would leave twice the price and
    // keeping the savings three times, while the test expects the new location's initialMoney.
    Money(Config(1).unlockCost.value * 3);
    Open();
    // Has to exist before the tap, since the message is logged during the purchase.
    platform::LogCapture log;
    ASSERT_TRUE(player->TapButton(Card(1).unlockButton.Get()));
    EXPECT_TRUE(Config(1).IsUnlocked());
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), Config(1).initialMoney)
        << "neither the price taken nor the savings kept";
    EXPECT_TRUE(log.Contains("reset and add money"));
    // The current level can be null while the locations are swapped, so it is checked before use.
    ASSERT_TRUE(RunUntil([] { return CurrentLevel() && CurrentLevel()->levelConfig->levelIndex == 1; }, 10));
    EXPECT_FALSE(screen->view->IsVisible());
}

TEST_F(LocationChangeTest, TheCardsArePaintedOnlyWhenTheScreenIsShown) {
    Begin();
    FinishRooms();
    Money(0);
    Open();
    EXPECT_FALSE(Card(1).unlockButton->interactable);
    Money(Config(1).unlockCost.value);
    EXPECT_FALSE(Card(1).unlockButton->interactable) << "not repainted while open";
    // The tap reaches the button, but a button painted as disabled does not buy, even though the
    // balance now covers the price.
    ASSERT_TRUE(player->TapButton(Card(1).unlockButton.Get()));
    EXPECT_FALSE(Config(1).IsUnlocked());
    ASSERT_TRUE(player->TapButton(screen->backButton.Get()));
    Seconds(0.4);
    // Showing the screen again repaints the cards, and only now does the new balance count.
    Open();
    EXPECT_TRUE(Card(1).unlockButton->interactable);
}

TEST_F(LocationChangeTest, InTheLastLocationEveryCardIsCleared) {
    // Marks the second and third locations as bought. The game then starts in the third, whose
    // levelIndex is 2 because the index counts from zero.
    Begin(2);
    ASSERT_EQ(Location().levelIndex, 2);
    FinishRooms();
    // With plenty of money and all rooms finished, a missing buy button can only come from the
    // location being cleared.
    Money(1e15);
    Open();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Card(i).clearedRoot->IsShown()) << i;
        EXPECT_FALSE(Card(i).unlockButton->node().IsShown()) << i;
    }
}

}  // namespace
