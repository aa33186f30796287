/*
 * Checks the life of a litter spot: showing one random model, pointing the guide hand at the first
 * litter ever shown, and paying seconds of the location's earnings when it is collected. The
 * fixture loads a location through the manager so that there is a current level to take earnings
 * from, then tests build spots and call Show and OnClick on them. Payments are read from the
 * currency balance, labels from the in-world label factory, and the guide's memory from the stored
 * IsGuideShown flag. A spot has to be shown again before each collection, since collecting hides
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "EngineTest.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/Trash.h"
#include "platform/audio/AudioClip.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Label.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/EarnCurrencyUIElement.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/WorldToScreenUIPosition.h"

namespace pellmora::test {
namespace {

std::filesystem::path TrashFixtures() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

// Litter spots with the HUD's guide hand, the in-world label factory and a live location whose
// single room earns `earningsPerSecond`.
class TrashTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        config.trashRewardAmountRange = {30.0f, 60.0f};
        GameConfig::SetInstance(&config);

        platform::Node* hudObject = engine->CreateObject("GameHUD");
        hudObject->SetShown(false);
        GameHUD::Instance = hudObject->Add<GameHUD>();
        platform::Node* hand = engine->CreateObject("GuideHand");
        hand->SetShown(false);
        GameHUD::Instance->guideHand = hand->Add<WorldToScreenUIPosition>();

        auto* labels = engine->CreateObject("CharacterUI")->Add<CharacterUI>();
        labels->earnCurrencyUiElement = platform::TemplateRef(library, "earn_label");

        // Runs before the load because it also puts the room into the level config that the
        // location is loaded with.
        SetEarnings(10.0);
        LoadLocation();
    }

    // 0.25 × production / time × beds of the one room.
    void SetEarnings(double perSecond) {
        // For 10 per second the production is 40, and 0.25 × 40 / 1 × 1 bed gives 10 again.
        room.currentProduction = perSecond * 4.0;
        room.currentTime = 1.0f;
        room.currentBeds = 1;
        // Assigned rather than appended, so calling this twice does not count the room twice.
        levelConfig.generators = {&room};
    }

    // Through the manager's own location load; its object stays off, so neither it nor the
    // location runs its start.
    void LoadLocation() {
        platform::Node* managerObject = engine->CreateObject("GameManager");
        managerObject->SetShown(false);
        GameManager::instance = managerObject->Add<GameManager>();
        GameManager::instance->levelConfigs = {&levelConfig};
        levelConfig.levelTemplate = platform::TemplateRef(library, "trash_location");
        config.backgroundMusic = &music;
        // From inside a frame, as the manager's own first frame does.
        platform::RoutineService::RunAfterFrames(1, [] { GameManager::instance->LoadLevel(); });
        // Runs past the scheduled call and leaves the load time to finish; the assertion after it
        // also keeps the next line from using a null level.
        Seconds(2.2);
        ASSERT_NE(GameManager::instance->CurrentLevel(), nullptr);
        // Points the loaded location at the fixture's config, whose only generator is the room
        // with the chosen earnings.
        GameManager::instance->CurrentLevel()->levelConfig = &levelConfig;
    }

    // Built detached and then placed, as a location template is: the fields are set before
    // the spot is first enabled.
    Trash* Spot(const std::string& name, int models = 3) {
        // The node belongs to this unique_ptr until Adopt hands it to the engine. The returned
        // pointer is to a component on it and is good for as long as the node exists.
        std::unique_ptr<platform::Node> go = platform::Node::Create(name);
        go->Add<platform::BoxCollider>();
        auto* button = go->Add<ColliderButton>();
        for (int i = 0; i < models; ++i) go->CreateChild("Litter" + std::to_string(i));
        auto* trash = go->Add<Trash>();
        trash->colliderButton = button;
        // Called once the litter children and the button exist; the fixture does not fill
        // trashObjects itself.
        trash->SetRefs();
        engine->Adopt(std::move(go));
        return trash;
    }

    static int ModelsOn(const Trash& trash) {
        int on = 0;
        for (const auto& model : trash.trashObjects) on += model->IsShown();
        return on;
    }

    WorldToScreenUIPosition& Hand() { return *GameHUD::Instance->guideHand; }
    double Money() const { return CurrencyManager::GetBalance(CurrencyType::Money); }
    // The texts of the earned-amount labels on show.
    std::vector<std::string> Labels() const {
        std::vector<std::string> texts;
        // Entries whose label is already gone are skipped, so the result can be shorter than the
        // list of spawned items.
        for (const auto& item : CharacterUI::instance->_spawnedItems)
            if (item) texts.push_back(item->Get<EarnCurrencyUIElement>()->amountText->Text());
        return texts;
    }

    platform::ContentLibrary library{TrashFixtures()};
    GameConfig config;
    platform::AudioClip music{"music", "", 60.0f};
    GeneratorModel room;
    LevelConfig levelConfig;
};

TEST_F(TrashTest, ShowingLitterTurnsOnOneOfItsModels) {
    Trash* spot = Spot("Spot");
    EXPECT_FALSE(spot->IsActive());
    EXPECT_EQ(ModelsOn(*spot), 0) << "all off in the template";

    std::set<std::string> seen;
    // With three equally likely models, the chance that one is missed in 30 draws is about 3 ×
    // (2/3)^30, or 1 in 60,000, so the set check below is practically stable.
    for (int i = 0; i < 30; ++i) {
        spot->Show();
        ASSERT_TRUE(spot->IsActive());
        // Show is repeated with no collection in between, so this also proves that the previous
        // model is switched off before another is on.
        ASSERT_EQ(ModelsOn(*spot), 1);
        for (const auto& model : spot->trashObjects)
            if (model->IsShown()) seen.insert(model->Name());
    }
    EXPECT_EQ(seen.size(), 3u) << "every model can be drawn";
}

TEST_F(TrashTest, OnlyTheFirstLitterEverShownGetsTheGuideHand) {
    Trash* first = Spot("First");
    Trash* second = Spot("Second");
    first->Show();
    EXPECT_TRUE(Hand().node().IsShown());
    EXPECT_EQ(Hand().target.Get(), &first->transform());
    EXPECT_EQ(PrefsUtility::GetInt("IsGuideShown"), 1);

    // Switched off by hand so that a second appearance would be noticed; the target is left on the
    // first spot, which the last check relies on.
    Hand().node().SetShown(false);
    second->Show();
    EXPECT_FALSE(Hand().node().IsShown());
    EXPECT_EQ(Hand().target.Get(), &first->transform());
}

TEST_F(TrashTest, WithoutAGuideHandTheFlagWaitsForOne) {
    // Clearing the HUD's reference does not destroy the hand, so this pointer can be used to put
    // it back later.
    WorldToScreenUIPosition* hand = GameHUD::Instance->guideHand.Get();
    GameHUD::Instance->guideHand = nullptr;
    Trash* first = Spot("First");
    first->Show();
    EXPECT_EQ(PrefsUtility::GetInt("IsGuideShown"), 0) << "nothing was shown, so nothing is remembered";

    GameHUD::Instance->guideHand = hand;
    Trash* second = Spot("Second");
    second->Show();
    EXPECT_TRUE(hand->node().IsShown());
    EXPECT_EQ(hand->target.Get(), &second->transform());
    EXPECT_EQ(PrefsUtility::GetInt("IsGuideShown"), 1);
}

TEST_F(TrashTest, TheStoredFlagKeepsTheHandAwayInALaterRun) {
    // Stands in for an earlier run that has already shown the guide. The hand must then stay
    // hidden and never receive a target.
    PrefsUtility::SetInt("IsGuideShown", 1);
    Spot("Spot")->Show();
    EXPECT_FALSE(Hand().node().IsShown());
    EXPECT_FALSE(Hand().target);
}

TEST_F(TrashTest, CollectingPaysSecondsOfEarningsAndShowsTheAmountAtTheSpot) {
    Trash* spot = Spot("Spot");
    std::set<long long> amounts;
    for (int i = 0; i < 20; ++i) {
        // Needed in every round, because the previous collection hid the spot and a hidden spot
        // pays nothing.
        spot->Show();
        const double before = Money();
        spot->OnClick();
        const double paid = Money() - before;
        // Earnings of 10 per second times a factor between 30 and 60 give 300 to 600.
        ASSERT_GE(paid, 300.0);
        ASSERT_LE(paid, 600.0);
        // Cut to whole money, so the distinct count below ignores differences in the fraction.
        amounts.insert(static_cast<long long>(paid));
        EXPECT_FALSE(spot->IsActive());
        EXPECT_EQ(ModelsOn(*spot), 0);
        ASSERT_FALSE(Labels().empty());
        // The newest label must show the very amount that reached the balance, in the same short
        // notation.
        EXPECT_EQ(Labels().back(), CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, paid, false, true));
    }
    EXPECT_GT(amounts.size(), 10u) << "the factor is drawn anew every time";
    auto* label = CharacterUI::instance->_spawnedItems.back()->Get<EarnCurrencyUIElement>();
    EXPECT_EQ(label->worldToScreenUIPosition->target.Get(), &spot->transform());
}

TEST_F(TrashTest, CollectingTurnsTheGuideHandOffOnlyWhenItPays) {
    Trash* spot = Spot("Spot");
    // At 10 per second these factors come to 0.1 to 0.9, so nothing is paid. The singleton points
    // at this object, so the change counts from the next read.
    config.trashRewardAmountRange = {0.01f, 0.09f};  // less than 1 money
    spot->Show();
    ASSERT_TRUE(Hand().node().IsShown());
    spot->OnClick();
    EXPECT_FALSE(spot->IsActive()) << "the litter goes even when it pays nothing";
    EXPECT_EQ(Money(), 0.0);
    EXPECT_TRUE(Labels().empty());
    EXPECT_TRUE(Hand().node().IsShown());

    // Any paying collection, at any spot, turns a hand that is still on off.
    config.trashRewardAmountRange = {30.0f, 60.0f};
    // The hand still points at the first spot, so this shows that turning it off does not depend
    // on which spot is its target.
    Trash* other = Spot("Other");
    other->Show();
    other->OnClick();
    EXPECT_GT(Money(), 0.0);
    EXPECT_FALSE(Hand().node().IsShown());
}

TEST_F(TrashTest, ATapAndTheJanitorInOneFramePayOnce) {
    Trash* spot = Spot("Spot");
    Frames(1);
    // Invoked directly, past any hit test, so the spot's own active check is what has to refuse
    // the payment.
    spot->colliderButton->onClick.Invoke();
    EXPECT_EQ(Money(), 0.0) << "a hidden spot pays nothing";

    spot->Show();
    spot->colliderButton->onClick.Invoke();  // the tap
    const double once = Money();
    // The tap has already hidden the litter, so this call must leave the balance exactly as it was
    // and add no second label.
    spot->OnClick();  // the janitor, the same frame
    EXPECT_GT(once, 0.0);
    EXPECT_EQ(Money(), once);
    EXPECT_EQ(Labels().size(), 1u);
}

TEST_F(TrashTest, ADisabledSpotDoesNotListenToItsTapArea) {
    Trash* spot = Spot("Spot");
    spot->Show();
    // Disabling must drop the tap subscription yet leave the litter lying there, ready for when
    // the spot is enabled again.
    spot->SetEnabled(false);
    spot->colliderButton->onClick.Invoke();
    EXPECT_TRUE(spot->IsActive());
    spot->SetEnabled(true);
    spot->colliderButton->onClick.Invoke();
    EXPECT_FALSE(spot->IsActive());
    // Enabling twice without unsubscribing in between would leave two listeners here.
    EXPECT_EQ(spot->colliderButton->onClick.ListenerCount(), 1) << "subscribed once";
}

}  // namespace
}  // namespace pellmora::test
