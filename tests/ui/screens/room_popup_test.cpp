/*
 * Tests the popup that unlocks and upgrades a room, from the tap that opens it to the reward for a
 * checkpoint. A test puts a room into a state, fills the wallet, opens the popup on an anchor and
 * buys, either by a direct call or by holding the button; it then reads the labels, the room and
 * the balance. Room, popup and wallet are separate objects, so many checks are about order: what
 * changes within the call, what a frame later, and what when the flying icons land.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTest.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/currency/CurrencyManager.h"
#include "core/essentials/PointerDownUpHandler.h"
#include "platform/input/Input.h"
#include "RecordingAnalytics.h"
#include "platform/ui/PointerEvent.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/GeneratorUI.h"
#include "ui/hud/HeaderUI.h"
#include "ui/hud/WorldToScreenUIPosition.h"

namespace {

using platform::Node;

// Half of the 1080 x 1920 layout, which puts the point on the centred 400 x 400 panel.
constexpr glm::vec2 kScreenCentre{540, 960};

// A popup with three pips over a 400 x 400 panel in the middle of the screen, a header to fly
// rewards into, and a room of 30 levels in three stretches of ten.
class RoomPopupTest : public pellmora::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Short spawn and move times, so that a reward's flight is over within the few seconds the
        // checkpoint test waits.
        config.gemSpawnDelay = 0.05f;
        config.gemSpawnMax = 10;
        config.gemMoveTime = 0.2f;
        config.gemRandomMoveTime = 0.1f;
        BuildHeader();
        BuildPopup();
        room = MakeRoom("room");
        other = MakeRoom("other");
        // The two anchors stand for the places of the rooms in the world; the popup takes their
        // transforms as targets to follow.
        anchor = engine->CreateObject("Anchor");
        otherAnchor = engine->CreateObject("OtherAnchor");
        Frames(1);
    }

    void BuildHeader() {
        Node* hudObject = engine->CreateObject("HUD");
        hudObject->SetShown(false);  // only its header is read
        GameHUD* hud = hudObject->Add<GameHUD>();
        auto root = Element("Header", {0, 860}, {1080, 100});
        header = root->Add<HeaderUI>();
        for (const char* name : {"Cash", "Gem"}) {
            Node* icon = Child(*root, name, {0, 0}, {40, 40});
            // The icons take no pointer hits, which keeps them out of the question whether a
            // release fell on a screen element.
            icon->Add<platform::Image>()->pointerTarget = false;
            (std::string(name) == "Cash" ? header->dummyCashIcon : header->dummyGenIcon) = icon;
        }
        header->moneyText = AddLabel(*root, "Money");
        header->diamondAmountText = AddLabel(*root, "Diamonds");
        header->multiplierText = AddLabel(*root, "Multiplier");
        engine->Adopt(std::move(root), canvas);
        hud->headerUI = header;
        // Set by hand and after headerUI, so whoever goes through GameHUD::Instance finds a header
        // to fly rewards into.
        GameHUD::Instance = hud;
    }

    void BuildPopup() {
        auto top = Element("Popup", {0, 0}, {1080, 1920});
        popup = top->Add<GeneratorUI>();
        Node* root = Child(*top, "Root");
        popup->targetUi.push_back(root->Add<WorldToScreenUIPosition>());
        panel = AddImage(*root, "Panel", {0, 0}, {400, 400});
        popup->titleText = AddLabel(*root, "Title");
        popup->subTitleText = AddLabel(*root, "Name");
        popup->productionText = AddLabel(*root, "Production");
        popup->timeText = AddLabel(*root, "Time");
        popup->checkpointRewardText = AddLabel(*root, "Reward");
        popup->checkpointRewardText->node().transform().SetLocalPosition({0, -100, 0});
        platform::Button* buy = AddButton(*root, "Buy", {0, -150});
        // The handler sits on the button's own node. Tests press through it and read the button's
        // state back through button().
        buyHandler = buy->node().Add<PointerDownUpHandler>();
        popup->purchaseButton = buyHandler;
        popup->purchaseButtonText = AddLabel(buy->node(), "Price");
        // Four pips, one more than the three checkpoints of a room, so that the hiding of a spare
        // pip can be tested.
        for (int i = 0; i < 4; ++i) {
            Node* base = Child(*root, "Pip" + std::to_string(i));
            popup->checkPointFillBase.push_back(base);
            popup->checkPointFill.push_back(AddImage(*base, "Fill"));
        }
        popup->checkpointProgressFill = AddImage(*root, "Progress");
        popup->unlockUi.push_back(Child(*root, "UnlockOnly"));
        popup->upgradeUi.push_back(Child(*root, "UpgradeOnly"));
        popup->multipleProfit = Child(*root, "Profit");
        popup->multipleProfitText = AddLabel(*popup->multipleProfit, "Text");
        popup->newProductionSlot = Child(*root, "NewBed");
        // Adopted last, when every reference is set, so the first frame already finds the popup
        // complete.
        engine->Adopt(std::move(top), canvas);
    }

    // Makes a locked room. The popup is handed the room's address and reports it back from
    // Shown(), which is why the results are kept in members of the fixture and not in temporaries.
    static GeneratorModel MakeRoom(const std::string& id) {
        GeneratorModel m;
        m.id = id;
        m.generatorName = "Check-up";
        m.generatorUnlockCost = Currency{CurrencyType::Money, 100};
        m.baseProduction = 10;
        m.maxProduction = 100;
        // Equal base and maximum cost make each level cost 10, so the tests can count levels in
        // money: 40 pays for four.
        m.baseUpgradeCost = 10;
        m.maxUpgradeCost = 10;
        m.totalLevels = 30;
        // Rewards: 50 diamonds (adds a bed), half a coin, nothing.
        m.checkpointLevels = {
            CheckpointModel{6.0f, 10, true, Currency{CurrencyType::Diamond, 50}, 2.0f, 1.0f},
            CheckpointModel{5.0f, 10, false, Currency{CurrencyType::Money, 0.5}, 1.5f, 1.0f},
            CheckpointModel{4.0f, 10, false, Currency{CurrencyType::Money, 0}, 2.0f, 1.0f},
        };
        return m;
    }

    // Stands for a tap on the room in the world. It toggles: a second call with the same room
    // closes the popup, so a test that loops has to close it first.
    void Open(GeneratorModel& m, Node* at) { popup->OnClickRoom(&m, &at->transform()); }
    // Puts a room at a level without paying. CalculateStats comes last because it has to work from
    // the new level; the tests read currentCheckpoint and the progress right after. Call it before
    // Open, so that the popup paints the finished state.
    void Unlocked(GeneratorModel& m, int level) {
        m.SetIsUnlocked(true);
        m.SetCurrentLevel(level);
        m.CalculateStats();
    }
    // Press and release get a frame each, so that they arrive as two separate input steps. The
    // call therefore adds two frames to the time since the popup opened.
    void Release(glm::vec2 at) {
        platform::Input::QueuePress(at);
        Frames(1);
        platform::Input::QueueRelease(at);
        Frames(1);
    }
    // Goes past the button on purpose: a purchase has to be refused by the popup itself, even
    // where a greyed button would have stopped the tap.
    void Buy() { popup->OnPurchaseButtonClick(); }

    HeaderUI* header = nullptr;
    GeneratorUI* popup = nullptr;
    platform::Image* panel = nullptr;
    PointerDownUpHandler* buyHandler = nullptr;
    GeneratorModel room, other;
    Node* anchor = nullptr;
    Node* otherAnchor = nullptr;
};

TEST_F(RoomPopupTest, ClosedAtStartOpensOnATapTogglesAndSwitches) {
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(GeneratorUI::instance, popup);

    Open(room, anchor);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->Shown(), &room);
    EXPECT_EQ(popup->targetUi[0]->target.Get(), &anchor->transform());

    Open(room, anchor);
    EXPECT_FALSE(popup->IsOpen()) << "the same room closes it";
    EXPECT_EQ(popup->Shown(), nullptr);

    Open(room, anchor);
    // No closing in between: a tap on another room moves the open popup over to it, target
    // included.
    Open(other, otherAnchor);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->Shown(), &other);
    EXPECT_EQ(popup->targetUi[0]->target.Get(), &otherAnchor->transform());

    popup->SetIntractable(false);
    Open(room, anchor);
    EXPECT_EQ(popup->Shown(), &other) << "taps are ignored while not interactable";
}

TEST_F(RoomPopupTest, AReleaseClosesItOnlyAfterTheGuardAndOffTheScreenElements) {
    struct Case {
        const char* name;
        double wait;
        glm::vec2 at;
        bool open;
    };
    // At 25 ms a frame, the two frames of Release put the first case at about 0.05 + 0.05 = 0.1 s
    // after opening and the others at about 0.25 s. The guard runs out between the two.
    const glm::vec2 outside{100, 100};
    for (const Case& c : {Case{"just after opening", 0.05, outside, true}, Case{"later, outside", 0.2, outside, false},
                          Case{"later, over the popup", 0.2, kScreenCentre, true}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves the popup open, and opening the same room again would close it.
        // Closing first gives each case a fresh opening and a fresh guard.
        popup->ClosePopup();
        Open(room, anchor);
        Seconds(c.wait);
        Release(c.at);  // two more frames
        EXPECT_EQ(popup->IsOpen(), c.open);
    }
}

TEST_F(RoomPopupTest, ALockedRoomShowsItsPriceAndFollowsTheWallet) {
    // One short of the price of 100, so the single coin added later is what tips the button over.
    CurrencyManager::AddToBalance(CurrencyType::Money, 99);
    Open(room, anchor);
    EXPECT_EQ(popup->titleText->Text(), "Unlock");
    EXPECT_TRUE(popup->unlockUi[0]->IsShown());
    EXPECT_FALSE(popup->upgradeUi[0]->IsShown());
    EXPECT_FALSE(buyHandler->button()->interactable);
    EXPECT_EQ(popup->purchaseButtonText->Text(), Price(CurrencyType::Money, 100, true));

    CurrencyManager::AddToBalance(CurrencyType::Money, 1);
    EXPECT_TRUE(buyHandler->button()->interactable) << "repainted by the credit, without a tap";
    EXPECT_EQ(popup->purchaseButtonText->Text(), Price(CurrencyType::Money, 100, false));
}

TEST_F(RoomPopupTest, UnlockIsPaidInItsOwnCurrencyAndLevelsInTheirs) {
    // A diamond price for the unlock while the levels still cost money: a purchase that looked at
    // the wrong currency would show up in one of the two balances.
    room.generatorUnlockCost = Currency{CurrencyType::Diamond, 20};
    int changes = 0;
    room.onLevelChanged.Add([&] { ++changes; });
    CurrencyManager::AddToBalance(CurrencyType::Money, 1000);
    Open(room, anchor);
    Buy();
    EXPECT_FALSE(room.IsUnlocked()) << "money does not pay a diamond price";

    CurrencyManager::AddToBalance(CurrencyType::Diamond, 25);
    // 25 - 20 leaves 5 diamonds. The unlock also brings the room to level 1, so the next purchase
    // is for level 2 and takes 10 of the 1000 money.
    Buy();
    EXPECT_TRUE(room.IsUnlocked());
    EXPECT_EQ(changes, 1) << "raised at once after an unlock";
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 5);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 1000);
    EXPECT_EQ(popup->titleText->Text(), "Level 1");
    EXPECT_EQ(popup->subTitleText->Text(), "Check-up");
    EXPECT_TRUE(popup->upgradeUi[0]->IsShown());
    EXPECT_FALSE(popup->unlockUi[0]->IsShown());

    Buy();
    EXPECT_EQ(room.CurrentLevel(), 2);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 990) << "the price shown for level 2";
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 5);
    EXPECT_EQ(changes, 1) << "a level change is announced a frame later";
    Frames(1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(popup->titleText->Text(), "Level 2");
}

TEST_F(RoomPopupTest, HoldingTheButtonBuysAtThePressThenHalfASecondThenFiveTimesASecond) {
    Unlocked(room, 1);
    CurrencyManager::AddToBalance(CurrencyType::Money, 40);  // four levels at 10
    Open(room, anchor);
    std::vector<int> levels;
    // The press is never followed by a release, so the hold lasts through the 60 frames.
    buyHandler->OnPointerDown(platform::PointerEvent{});
    for (int frame = 0; frame < 60; ++frame) {
        // Recorded before the frame runs, so levels[n] is the level after n frames and levels[0]
        // already holds the purchase made by the press itself.
        levels.push_back(room.CurrentLevel());
        Frames(1);
    }
    // The press at frame 0; then 0.5 s (20 frames) later; then every 0.2 s plus a frame.
    EXPECT_EQ(levels[0], 2);
    EXPECT_EQ(levels[19], 2);
    EXPECT_EQ(levels[20], 3);
    EXPECT_EQ(levels[28], 3);
    // 0.2 s is 8 frames of 25 ms, and one more makes 9: the purchases after frame 20 fall on 29
    // and 38. With the press that is four purchases, from level 1 to 5.
    EXPECT_EQ(levels[29], 4);
    EXPECT_EQ(levels[38], 5);
    EXPECT_EQ(levels[59], 5) << "no money left: the hold goes on buying nothing";
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 0);
}

TEST_F(RoomPopupTest, PassingACheckpointShowsTheMarkersAndFliesTheRewardIn) {
    Unlocked(room, 9);  // one level short of the first checkpoint
    ASSERT_EQ(room.currentCheckpoint, 0);
    CurrencyManager::AddToBalance(CurrencyType::Money, 100);
    Open(room, anchor);
    EXPECT_EQ(popup->checkpointRewardText->Text(), "50 <sprite=1>");

    // Starts recording after the popup has opened, so the list holds what the purchase sent and
    // nothing from the setup.
    platform::RecordingAnalytics analytics;
    Buy();
    ASSERT_EQ(room.currentCheckpoint, 1);
    ASSERT_EQ(analytics.Events(),
              (std::vector<std::string>{"attribution generator_checkpoint", "first generator_checkpoint",
                                        "second generator_checkpoint"}))
        << "a level-up sends nothing; the checkpoint does";
    EXPECT_EQ(analytics.calls[0].parameters[0], (std::pair<std::string, std::string>{"generator_id", "room"}));
    // The event carries the index of the checkpoint just passed, 0, while the room's
    // currentCheckpoint has already moved on to 1.
    EXPECT_EQ(analytics.calls[0].parameters[1], (std::pair<std::string, std::string>{"checkpoint", "0"}));
    EXPECT_FALSE(popup->multipleProfit->IsShown()) << "markers wait a frame";
    Frames(1);
    EXPECT_TRUE(popup->multipleProfit->IsShown());
    EXPECT_EQ(popup->multipleProfitText->Text(), "x2 Profit");
    EXPECT_TRUE(popup->newProductionSlot->IsShown()) << "the checkpoint adds a bed";
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 0) << "paid when the icons arrive";

    // Still too early for the payment; the three seconds after it leave time for the flight to
    // end.
    Seconds(0.3);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 0);
    Seconds(3.0);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), 50);
    EXPECT_FALSE(popup->multipleProfit->IsShown()) << "the credit repainted the popup";
    EXPECT_FALSE(popup->newProductionSlot->IsShown());
}

TEST_F(RoomPopupTest, SmallAndEmptyCheckpointRewards) {
    // Level 20 is the second checkpoint (0.5 money); level 30 the third (nothing).
    struct Case {
        int from;
        double money;
    };
    for (const Case& c : {Case{19, 0.5}, Case{29, 0.0}}) {
        SCOPED_TRACE(c.from);
        Unlocked(room, c.from);
        // Clears what the case before left over, here the 0.5 of its reward. The 10 added next
        // pays for exactly one level, so the final balance is the reward alone.
        CurrencyManager::ResetBalance();
        CurrencyManager::AddToBalance(CurrencyType::Money, 10);
        popup->ClosePopup();
        Open(room, anchor);
        Buy();
        EXPECT_EQ(room.CurrentLevel(), c.from + 1);
        // Two frames are enough here: half a coin is paid without the seconds of flight that the
        // 50 diamonds need.
        Frames(2);
        EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), c.money);
    }
}

TEST_F(RoomPopupTest, TheLastLevelShowsMaxAndChargesNothing) {
    Unlocked(room, 30);
    CurrencyManager::AddToBalance(CurrencyType::Money, 1000);
    Open(room, anchor);
    EXPECT_EQ(popup->titleText->Text(), "Level 30");
    EXPECT_EQ(popup->purchaseButtonText->Text(), "Max");
    EXPECT_FALSE(buyHandler->button()->interactable);
    EXPECT_EQ(popup->checkpointRewardText->Text(), "");
    EXPECT_EQ(popup->checkpointProgressFill->FillAmount(), 1.0f);
    // At the last level the three pips that have a checkpoint are both shown and filled.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(popup->checkPointFill[i]->enabled()) << i;
        EXPECT_TRUE(popup->checkPointFillBase[i]->IsShown()) << i;
    }
    EXPECT_FALSE(popup->checkPointFillBase[3]->IsShown()) << "no fourth checkpoint: its pip is hidden";

    // The call reaches the popup although the button is greyed, and still neither level nor money
    // moves.
    Buy();
    EXPECT_EQ(room.CurrentLevel(), 30);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 1000);
}

TEST_F(RoomPopupTest, PipsAndRewardTextBelowTheLastLevel) {
    struct Case {
        int level;
        Currency nextReward;
        int filled;
        const char* text;
    };
    // A reward below 1 gives an empty text, so 0.9 shows nothing and 1 is the first to appear.
    // Fractions above that stay, as in 2.5. A number of 15 digits is written out in full, while
    // 1e15, with 16, changes to the exponent form.
    for (const Case& c :
         {Case{5, {CurrencyType::Money, 0.9}, 0, ""}, Case{5, {CurrencyType::Money, 1}, 0, "1 <sprite=0>"},
          Case{15, {CurrencyType::Diamond, 2.5}, 1, "2.5 <sprite=1>"},
          Case{15, {CurrencyType::Money, 1e15}, 1, "1E+15 <sprite=0>"},
          Case{15, {CurrencyType::Money, 123456789012345.0}, 1, "123456789012345 <sprite=0>"}}) {
        SCOPED_TRACE(c.text);
        // The index of the checkpoint the room is heading for: 5 / 10 = 0 and 15 / 10 = 1. It is
        // also the number of checkpoints already passed, hence of filled pips.
        const int next = c.level / 10;
        room.checkpointLevels[static_cast<std::size_t>(next)].reward = c.nextReward;
        Unlocked(room, c.level);
        popup->ClosePopup();
        Open(room, anchor);
        EXPECT_EQ(popup->checkpointRewardText->Text(), c.text);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(popup->checkPointFill[i]->enabled(), i < c.filled) << i;
        EXPECT_FLOAT_EQ(popup->checkpointProgressFill->FillAmount(), room.currentCheckpointProgress);
        EXPECT_GT(room.currentCheckpointProgress, 0.0f);
        EXPECT_EQ(popup->timeText->Text().back(), 's');
    }
}

TEST_F(RoomPopupTest, PurchasesAreIgnoredWhileNotInteractable) {
    // 500 would cover the unlock price of 100, so the flag is the one thing that can stop the
    // purchase.
    CurrencyManager::AddToBalance(CurrencyType::Money, 500);
    Open(room, anchor);
    popup->SetIntractable(false);
    Buy();
    EXPECT_FALSE(room.IsUnlocked());
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 500);
}

}  // namespace
