/*
 * Each test stores a tutorial step, builds a tutorial on the shared canvas with Start, then runs
 * frames or seconds and checks which hints show, which buttons are raised and which step is
 * stored. The step has to be stored before Start for the tutorial to resume there, and the hint
 * helpers can be used only after Start, which sets the pointer they read. Conditions are met by
 * changing the models and views directly, as the tutorial holds pointers to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PrestigeUpgrades.h"
#include "core/currency/CurrencyManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "ui/screens/PopupTest.h"
#include "ui/tutorial/TutorialManager.h"

namespace {

// The tutorial over two small locations and stand-ins for the HUD buttons and screens it
// watches. The first room and its bed are left to the whole-game run; these tests start from a
// stored step.
class TutorialTest : public pellmora::test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        room.id = "tutorialRoom";
        // The step-three test raises the room to this top level; the step-two test needs only 15.
        room.totalLevels = 20;
        prestige.upgrades.resize(1);
        prestige.upgrades[0].key = "tutorialUpgrade";
        first.levelIndex = 1;
        // The location keeps the addresses of the fixture's room and upgrades, so a level set or
        // an upgrade unlocked later in a test is seen by the tutorial without wiring it again.
        first.generators = {&room};
        first.upgrades = &prestige;
        second.levelIndex = 2;
        second.unlockCost = {CurrencyType::Money, 1000.0};
        upgrades = AddView(ViewId::GamePlay::Upgrades);
        store = AddView(ViewId::GamePlay::Store);
        box = AddView(ViewId::GamePlay::Box);
        wardrobe = AddView(ViewId::GamePlay::Shop);
        daily = AddView(ViewId::GamePlay::DailyReward);
    }

    // A new game scene's tutorial: created now, its first frame in the next frame.
    void Start() {
        auto o = Element("Tutorial");
        tutorial = o->Add<TutorialManager>();
        // The engine takes the object over here, so the component pointer is fetched before the
        // move and owns nothing. The wiring below must be finished before the next frame runs.
        platform::Node* root = engine->Adopt(std::move(o), canvas);
        for (int i = 0; i < 7; ++i) {
            platform::Node* hint = root->AddChild(Element("Hint" + std::to_string(i)));
            // Hints start hidden, so one found showing was shown by the tutorial.
            hint->SetShown(false);
            tutorial->tutorialObjects.emplace_back(hint);
        }
        // The finger hangs under hint 1, which exists only after the loop.
        tutorial->upgradeFinger = tutorial->tutorialObjects[1]->AddChild(Element("Finger"));
        tutorial->firstAidModel = &first;
        tutorial->walkInClinic = &second;
        tutorial->upgradeButton = &Lifted(*root, "UpgradeButton")->node();
        tutorial->locationButton = Lifted(*root, "LocationButton");
        tutorial->storeButton = Lifted(*root, "StoreButton");
        tutorial->upgradeView = upgrades;
        tutorial->storeView = store;
        tutorial->smallBoxScreen = box;
        tutorial->shopView = wardrobe;
        tutorial->dailyReward = daily;
        tutorial->boxCanvas = root->AddChild(Element("BoxCanvas"))->Add<platform::Canvas>();
    }

    // Gives the button the canvas that IsRaised reads; a node without a canvas must not be passed
    // there.
    static platform::Button* Lifted(platform::Node& parent, const std::string& name) {
        platform::Button* button = AddButton(parent, name);
        button->node().Add<platform::Canvas>();
        return button;
    }
    // Both parts must hold: a canvas with its own draw order but a value other than 3 does not
    // count as raised.
    static bool IsRaised(const platform::Node& o) {
        const auto* c = o.Get<platform::Canvas>();
        return c->ownDrawOrder && c->drawOrder == 3;
    }

    // Keeps index order and length, so comparing with seven false values also checks the number of
    // hints.
    std::vector<bool> Hints() const {
        std::vector<bool> out;
        for (const auto& h : tutorial->tutorialObjects) out.push_back(h->IsShown());
        return out;
    }
    bool Hint(int i) const { return tutorial->tutorialObjects[i]->IsShown(); }

    // Show begins the opening; the second after it leaves time for the view to finish.
    void ShowFully(platform::View* view) {
        view->Show();
        Seconds(1.0);
    }

    GeneratorModel room;
    PrestigeUpgrades prestige;
    LevelConfig first;
    LevelConfig second;
    platform::View* upgrades = nullptr;
    platform::View* store = nullptr;
    platform::View* box = nullptr;
    platform::View* wardrobe = nullptr;
    platform::View* daily = nullptr;
    // Null until Start, and pointed at the newest tutorial by each further Start.
    TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialTest, TheStepNeverGoesBackAndIsAnnouncedOnEveryStoreAndAtStart) {
    std::vector<int> announced;
    TutorialManager::OnStepChanged.Add([&announced](int step) { announced.push_back(step); });
    Start();
    TutorialManager::SetTutorialStep(2);
    TutorialManager::SetTutorialStep(1);
    TutorialManager::SetTutorialStep(2);
    EXPECT_EQ(TutorialManager::TutorialStep(), 2);
    // The 0 comes from Start itself, since no frame runs in this test. The three stores add only
    // two entries, and the lower step 1 is not among them.
    EXPECT_EQ(announced, (std::vector<int>{0, 2, 2}));
}

TEST_F(TutorialTest, AFreshInstallShowsTheFirstHintHalfASecondIn) {
    Start();
    // The first frame is run on its own, then the looks at 0.4 s and 0.6 s fall on either side of
    // the half second.
    Frames(1);
    Seconds(0.4);
    EXPECT_FALSE(Hint(0));
    Seconds(0.2);
    EXPECT_TRUE(Hint(0));
    EXPECT_FALSE(TutorialManager::isDone);
}

TEST_F(TutorialTest, AFinishedOrModdedGameShowsNothing) {
    struct Case {
        int step;
        bool modded;
        bool done;
    };
    // The modded run first: the stored step never goes back down.
    for (const Case& c : {Case{0, true, false}, Case{5, false, true}, Case{7, false, true}}) {
        SCOPED_TRACE(c.step);
        // The flag is static and outlives each tutorial; without this reset the case of step 7
        // could pass on the true left by step 5.
        TutorialManager::isDone = false;
        TutorialManager::SetTutorialStep(c.step);
        config.playModdedVersion = c.modded;
        Start();
        Seconds(2.0);
        EXPECT_EQ(TutorialManager::isDone, c.done);
        EXPECT_EQ(Hints(), std::vector<bool>(7, false));
        // The old tutorial goes before the next case starts, so two never act on the same views
        // and stored step.
        engine->Destroy(&tutorial->node());
        Frames(1);
    }
}

TEST_F(TutorialTest, ResumingAtTheUpgradeStepLiftsTheButtonUntilTheFirstUpgradeIsBought) {
    TutorialManager::SetTutorialStep(1);
    Start();
    Seconds(0.6);
    EXPECT_FALSE(Hint(0));
    EXPECT_TRUE(Hint(1));
    EXPECT_TRUE(IsRaised(*tutorial->upgradeButton));
    ShowFully(upgrades);
    // Opening the upgrades screen is enough to hide the finger, but the button stays lifted and
    // the step stays 1 until the purchase below.
    EXPECT_FALSE(tutorial->upgradeFinger->IsShown());
    prestige.upgrades[0].SetIsUnlocked(true);
    Frames(2);
    EXPECT_FALSE(IsRaised(*tutorial->upgradeButton));
    EXPECT_FALSE(Hint(1));
    EXPECT_EQ(TutorialManager::TutorialStep(), 2);
}

TEST_F(TutorialTest, ResumingAtStepTwoWithTheRoomAlreadyAtFifteenWaitsOneSecondForTheLocationHint) {
    room.SetCurrentLevel(15);
    TutorialManager::SetTutorialStep(2);
    Start();
    // The half-second start and the one-second wait put the hint at about 1.5 s, so it is looked
    // for at 0.6 s and again at 1.6 s.
    Seconds(0.6);
    EXPECT_FALSE(Hint(0)) << "step 2 starts by hiding the first hint";
    EXPECT_FALSE(Hint(2));
    Seconds(1.0);
    EXPECT_TRUE(Hint(2));
    EXPECT_TRUE(IsRaised(tutorial->locationButton->node()));
    Click(tutorial->locationButton.Get());
    Frames(2);
    EXPECT_FALSE(Hint(2));
    EXPECT_FALSE(IsRaised(tutorial->locationButton->node()));
    EXPECT_EQ(TutorialManager::TutorialStep(), 3);
}

TEST_F(TutorialTest, StepThreeWaitsForTopLevelsThenForTheMoneyThenForThePurchase) {
    TutorialManager::SetTutorialStep(3);
    // 5000 already covers the second location's cost of 1000, which leaves the room's level as the
    // one condition holding the hint back.
    CurrencyManager::AddToBalance(CurrencyType::Money, 5000.0);
    Start();
    Seconds(2.0);
    EXPECT_FALSE(Hint(4)) << "money alone is not enough";
    room.SetCurrentLevel(20);
    // Counted from reaching level 20, 0.9 s is too early and 1.1 s is late enough, which brackets
    // a one-second wait.
    Seconds(0.9);
    EXPECT_FALSE(Hint(4));
    Seconds(0.2);
    EXPECT_TRUE(Hint(4));
    Click(tutorial->locationButton.Get());
    Frames(2);
    EXPECT_FALSE(Hint(4));
    EXPECT_EQ(TutorialManager::TutorialStep(), 3) << "pressing is not buying";
    second.SetIsUnlocked(true);
    Frames(2);
    EXPECT_EQ(TutorialManager::TutorialStep(), 4);
}

TEST_F(TutorialTest, TheLastStepRunsFromTheStoreThroughTheFirstBoxToTheDailyReward) {
    TutorialManager::SetTutorialStep(4);
    Start();
    Seconds(0.5);
    // Single frames are stepped here because a longer run would pass over the flash of hint 3.
    Frames(1);
    EXPECT_TRUE(Hint(3)) << "the between-steps hint flashes for one frame";
    Frames(1);
    EXPECT_FALSE(Hint(3));
    Seconds(1.0);
    EXPECT_TRUE(Hint(5));
    EXPECT_TRUE(IsRaised(tutorial->storeButton->node()));

    ShowFully(store);
    EXPECT_FALSE(Hint(5));
    // The box canvas has its own draw order only between the opening of the store and the opening
    // of the box screen.
    EXPECT_TRUE(tutorial->boxCanvas->ownDrawOrder);
    ShowFully(box);
    EXPECT_TRUE(Hint(6));
    EXPECT_FALSE(tutorial->boxCanvas->ownDrawOrder);
    // The wardrobe opens before the box hides, so step 5 is stored while the wardrobe still holds
    // back the daily reward. The tutorial counts as done only after the wardrobe closes, not when
    // step 5 is stored.
    ShowFully(wardrobe);  // the box ends on the wardrobe
    box->Hide();
    Seconds(2.0);
    EXPECT_FALSE(Hint(6));
    EXPECT_EQ(TutorialManager::TutorialStep(), 5);
    EXPECT_FALSE(daily->IsVisible()) << "the daily reward waits for the wardrobe to close";
    EXPECT_FALSE(TutorialManager::isDone);
    wardrobe->Hide();
    Seconds(1.0);
    EXPECT_TRUE(daily->IsVisible());
    EXPECT_TRUE(TutorialManager::isDone);
}

}  // namespace
