/*
 * Runs the in-game HUD in a simulated world and checks what it derives from stored state: the
 * master multiplier, the header texts, the countdowns, the janitor offer and the views its buttons
 * open. Starting state is mostly stored before BuildHud(), because the HUD's own routines begin
 * once its tree has joined the world. After that the tests advance time with Frames() or
 * Seconds(), or call a tick directly. The multiplier is read back from the manager that SetUp
 * installs as GameManager::instance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTest.h"
#include "core/clock/TimeManager.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/flow/GameManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/HeaderUI.h"
#include "ui/hud/ViewId.h"
#include "ui/screens/SettingPopup.h"
#include "ui/tutorial/TutorialManager.h"

namespace {

using platform::DateTime;
using platform::Node;
using platform::TimeSpan;

// SetUp supplies the clock and the manager but leaves the HUD unbuilt, so a test can put boosts,
// balances and flags in place before calling BuildHud().
class GameHudTest : public pellmora::test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The game clock stands at the device's time: no web time ever arrives.
        engine->CreateObject("TimeManager")->Add<TimeManager>();
        // A manager that is never started: only its multiplier is read here.
        Node* managerObject = engine->CreateObject("GameManager");
        // Hidden before the component is added, so the manager is not started at any point in
        // between.
        managerObject->SetShown(false);
        manager = managerObject->Add<GameManager>();
        GameManager::instance = manager;
    }

    platform::Label* AddLabel(Node& parent, const std::string& name) {
        return parent.AddChild(Element(name))->Add<platform::Label>();
    }
    platform::Button* AddButton(Node& parent, const std::string& name) {
        Node* o = parent.AddChild(Element(name));
        o->Add<platform::Image>();
        return o->Add<platform::Button>();
    }
    // Category and id are filled in before the object joins the world. The view starts hidden, so
    // a test that later finds it visible knows that the button opened it.
    platform::View* AddView(ViewId::GamePlay id) {
        auto o = Element("View" + std::to_string(static_cast<int>(id)), {0, 0}, {1080, 1920});
        auto* view = o->Add<platform::View>();
        view->category = platform::ViewCategory::GamePlay;
        view->id = static_cast<int>(id);
        view->startHidden = true;
        engine->Adopt(std::move(o), canvas);
        return view;
    }

    // The HUD with every authored part it touches, made active in the world.
    void BuildHud() {
        auto root = Element("HUD", {0, 0}, {1080, 1920});
        group = root->Add<platform::ElementGroup>();
        hud = root->Add<GameHUD>();
        hud->canvasGroup = group;

        Node* headerObject = root->AddChild(Element("Header"));
        header = headerObject->Add<HeaderUI>();
        header->moneyText = AddLabel(*headerObject, "Money");
        header->diamondAmountText = AddLabel(*headerObject, "Diamonds");
        header->multiplierText = AddLabel(*headerObject, "Multiplier");
        // A dash marks the label as not yet painted, so a test can tell when the first balance is
        // written.
        header->moneyText->SetText("-");
        hud->headerUI = header;

        // Fills the HUD's fields through the reference parameters, one root and one label for a
        // timer.
        auto timer = [&](const std::string& name, platform::Ref<Node>& timerRoot,
                         platform::Ref<platform::Label>& text) {
            Node* o = root->AddChild(Element(name));
            timerRoot = o;
            text = AddLabel(*o, "Text");
        };
        timer("RvTimer", hud->rvTimerRoot, hud->rvTimerText);
        timer("StoreTimer", hud->storePurchaseTimerRoot, hud->storePurchaseTimerText);
        timer("StoreBigTimer", hud->storePurchaseBigTimerRoot, hud->storePurchaseBigTimerText);
        hud->goldenEntranceRoot = root->AddChild(Element("GoldenEntrance"));
        hud->janitorOfferRoot = root->AddChild(Element("JanitorOffer"));
        hud->upgradeNotificationRoot = root->AddChild(Element("UpgradeBadge"));
        hud->locationNotificationRoot = root->AddChild(Element("LocationBadge"));

        hud->upgradeButton = AddButton(*root, "Upgrade");
        hud->shopButton = AddButton(*root, "Shop");
        hud->locationButton = AddButton(*root, "Location");
        hud->storeButton = AddButton(*root, "Store");
        hud->settingButton = AddButton(*root, "Settings");
        hud->dailyRewardButton = AddButton(*root, "DailyReward");
        hud->rvProfitButton = AddButton(*root, "RvProfit");

        // Adopted last, when the references above are set, so the HUD does not start with half of
        // its parts.
        engine->Adopt(std::move(root), canvas);
    }

    // Counted from the game clock at the moment of the call; a negative value gives an end that
    // has already passed.
    static DateTime FromNow(double minutes) { return TimeManager::CurrentTime().Add(TimeSpan::FromMinutes(minutes)); }
    bool Active(const platform::Ref<Node>& o) const { return o->IsShown(); }

    GameManager* manager = nullptr;
    GameHUD* hud = nullptr;
    HeaderUI* header = nullptr;
    platform::ElementGroup* group = nullptr;
};

// ---- The master multiplier -------------------------------------------------------------------

struct BoostCase {
    const char* name;
    bool rewarded, store, storeBig, golden;
    // The sum of the running boosts: 2 each for rewarded, store and golden, 5 for the big store
    // one. All four give 2 + 2 + 5 + 2 = 11; with none running it is 1, not 0, and the header
    // stays empty.
    float multiplier;
    const char* headerText;
};

class MasterMultiplierTest : public GameHudTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(MasterMultiplierTest, ActiveBoostsAddUpAndTheirTimersShow) {
    const BoostCase& c = GetParam();
    // A boost that is off ended ten minutes ago, so it is stored but no longer runs.
    GameConfig::SetRewardMultiplayerSeconds(FromNow(c.rewarded ? 3 : -10));
    GameConfig::SetShopSmallMultiplayerSeconds(FromNow(c.store ? 3 : -10));
    GameConfig::SetShopBigMultiplayerSeconds(FromNow(c.storeBig ? 3 : -10));
    GameConfig::SetGoldenEntrance(c.golden);
    BuildHud();
    Frames(1);

    // Called directly, since the HUD's own first tick comes about two seconds after the start and
    // only one frame has run.
    hud->TimerThread();

    EXPECT_FLOAT_EQ(manager->masterMultiplier, c.multiplier);
    EXPECT_EQ(header->multiplierText->Text(), c.headerText);
    EXPECT_EQ(Active(hud->rvTimerRoot), c.rewarded);
    EXPECT_EQ(Active(hud->storePurchaseTimerRoot), c.store);
    EXPECT_EQ(Active(hud->storePurchaseBigTimerRoot), c.storeBig);
    EXPECT_EQ(Active(hud->goldenEntranceRoot), c.golden);
    if (c.rewarded) {
        // The countdown rounds down, so this text stands for at least 180 and less than 181
        // seconds left.
        EXPECT_EQ(hud->rvTimerText->Text(), "03m:00s");
    }
    if (c.store) {
        EXPECT_EQ(hud->storePurchaseTimerText->Text(), "03m:00s");
    }
    if (c.storeBig) {
        EXPECT_EQ(hud->storePurchaseBigTimerText->Text(), "03m:00s");
    }
}

// The mixed rows pin the rule down as a sum: big store with golden gives 5 + 2 = 7, where a
// product would give 10 and the larger alone 5. Rewarded with store cannot tell a sum from a
// product, as both are 4. The row names end up in the test names, so they must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Boosts, MasterMultiplierTest,
                         ::testing::Values(BoostCase{"None", false, false, false, false, 1.0f, ""},
                                           BoostCase{"Rewarded", true, false, false, false, 2.0f, "x2 Boost"},
                                           BoostCase{"Store", false, true, false, false, 2.0f, "x2 Boost"},
                                           BoostCase{"StoreBig", false, false, true, false, 5.0f, "x5 Boost"},
                                           BoostCase{"Golden", false, false, false, true, 2.0f, "x2 Boost"},
                                           BoostCase{"RewardedAndStore", true, true, false, false, 4.0f, "x4 Boost"},
                                           BoostCase{"StoreBigAndGolden", false, false, true, true, 7.0f, "x7 Boost"},
                                           BoostCase{"AllButGolden", true, true, true, false, 9.0f, "x9 Boost"},
                                           BoostCase{"All", true, true, true, true, 11.0f, "x11 Boost"}),
                         [](const ::testing::TestParamInfo<BoostCase>& p) { return std::string(p.param.name); });

TEST_F(GameHudTest, BalancesPaintAfterOneSecondAndTheFirstTickComesAboutTwoSecondsAfterStart) {
    CurrencyManager::AddToBalance(CurrencyType::Money, 1234);
    GameConfig::SetGoldenEntrance(true);
    BuildHud();

    // The checks fall at 0.95 s and 1.1 s around the first paint, and at 1.9 s and 2.1 s around
    // the first tick, which leaves room for frames that do not land exactly on the second.
    Seconds(0.95);
    EXPECT_EQ(header->moneyText->Text(), "-");
    Seconds(0.15);
    EXPECT_EQ(header->moneyText->Text(), CurrencyFormat::GetShortNotation(1234));
    EXPECT_EQ(header->diamondAmountText->Text(), CurrencyFormat::GetShortNotation(0));

    // Until the first tick payment sees the manager's own start value.
    Seconds(0.8);
    EXPECT_FLOAT_EQ(manager->masterMultiplier, 0.0f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(manager->masterMultiplier, 2.0f);

    // Ticks go on once a second and read the stored state afresh.
    GameConfig::SetShopBigMultiplayerSeconds(FromNow(1));
    Seconds(1.0);
    // Golden's 2 is still counted, and the big store boost stored above adds its 5.
    EXPECT_FLOAT_EQ(manager->masterMultiplier, 7.0f);
    EXPECT_TRUE(Active(hud->storePurchaseBigTimerRoot));
}

// A boost end that cannot be read is set aside once and runs no boost; the others still count.
TEST_F(GameHudTest, AnUnreadableBoostEndIsSetAsideOnceAndTheOtherBoostsStillCount) {
    // Keeps the expected warning off the error stream while the capture still counts it. The
    // switch is static and outlives the test, so it is turned back on below.
    platform::Log::SetStderr(false);
    platform::LogCapture log;
    // Written straight to the preferences, because the GameConfig setter takes a time and could
    // not store text like this.
    platform::Preferences::Store().SetString("RewardMultiplayerSeconds", "abc");
    GameConfig::SetShopBigMultiplayerSeconds(FromNow(3));
    BuildHud();
    // Long enough for several ticks, at about 2, 3 and 4 s, so a count of one shows that the
    // warning is not repeated with every tick.
    Seconds(5.0);
    platform::Log::SetStderr(true);

    EXPECT_FLOAT_EQ(manager->masterMultiplier, 5.0f);
    EXPECT_EQ(header->multiplierText->Text(), "x5 Boost");
    EXPECT_FALSE(Active(hud->rvTimerRoot));
    EXPECT_EQ(log.CountContaining("\"RewardMultiplayerSeconds\"", platform::LogLevel::Warning), 1);
    EXPECT_EQ(log.CountContaining("", platform::LogLevel::Error), 0);
}

// ---- Countdown texts -------------------------------------------------------------------------

TEST(GameHudCountdown, MinutesAndSecondsRoundDownAndMinutesAreNotCapped) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 247.9 s is 4 x 60 + 7.9, so 04m:07s; 125 x 60 + 3 keeps its 125 minutes instead of rolling
    // over into hours.
    const std::vector<Case> cases{
        {0.4, "00m:00s"},   {59.9, "00m:59s"},          {60.0, "01m:00s"},
        {247.9, "04m:07s"}, {125 * 60 + 3, "125m:03s"}, {3599.99, "59m:59s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameHUD::CountdownText(TimeSpan::FromSeconds(c.seconds)), c.text) << c.seconds << " s";
}

// ---- The janitor offer -----------------------------------------------------------------------

TEST_F(GameHudTest, JanitorOfferShowsThirtySecondsInNinetyUntilTheJanitorIsBought) {
    TutorialManager::isDone = true;
    BuildHud();
    // The offer's routine begins with the first tick's set-up, 1 s after the first frame.
    Seconds(60.9);
    EXPECT_FALSE(Active(hud->janitorOfferRoot));
    Seconds(0.3);
    EXPECT_TRUE(Active(hud->janitorOfferRoot));
    Seconds(29.6);
    EXPECT_TRUE(Active(hud->janitorOfferRoot));
    Seconds(0.3);
    EXPECT_FALSE(Active(hud->janitorOfferRoot));
    Seconds(60.0);
    EXPECT_TRUE(Active(hud->janitorOfferRoot));  // about 151 s

    // Bought while on show: the offer keeps its phase, then goes for good.
    GameConfig::SetJanitor(true);
    // This brings the time to about 180.1 s, still inside the phase that began at 151 s; one more
    // second passes its end at 181 s.
    Seconds(29.0);
    EXPECT_TRUE(Active(hud->janitorOfferRoot));
    Seconds(1.0);
    EXPECT_FALSE(Active(hud->janitorOfferRoot));
    Seconds(120.0);
    EXPECT_FALSE(Active(hud->janitorOfferRoot));
}

TEST_F(GameHudTest, JanitorOfferWaitsForTheTutorialAndNeverShowsOnceOwned) {
    BuildHud();
    Seconds(61.2);
    EXPECT_FALSE(Active(hud->janitorOfferRoot));
    Seconds(90.0);
    EXPECT_FALSE(Active(hud->janitorOfferRoot));  // about 151 s: still no tutorial
    // Done meanwhile: the next phase that starts shows it.
    Seconds(10.0);
    // Set at about 161 s, inside the phase from 151 to 181 s that has already been passed over.
    // The flag counts when a phase starts, so the offer is still hidden at 221 s, between two
    // phases, and is up at 251 s, in the phase that began at about 241 s.
    TutorialManager::isDone = true;
    Seconds(60.0);
    EXPECT_FALSE(Active(hud->janitorOfferRoot));
    Seconds(30.0);
    EXPECT_TRUE(Active(hud->janitorOfferRoot));  // about 241 s
}

TEST_F(GameHudTest, JanitorOwnedAtStartNeverShowsTheOffer) {
    TutorialManager::isDone = true;
    GameConfig::SetJanitor(true);
    BuildHud();
    // Steps of 30 s put checks at 90 s and 180 s, inside the phases from about 61 to 91 s and 151
    // to 181 s in which the offer would otherwise be up.
    for (int i = 0; i < 8; ++i) {
        Seconds(30.0);
        EXPECT_FALSE(Active(hud->janitorOfferRoot)) << "after " << (i + 1) * 30 << " s";
    }
}

// ---- Buttons ---------------------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    // A pointer to member, because the cases are made before any HUD exists; the test binds it to
    // its own HUD with `hud->*`.
    platform::Ref<platform::Button> GameHUD::*button;
    ViewId::GamePlay view;
    // True for upgrades, settings and daily reward, which leave the HUD's alpha at 1; false for
    // shop, location and store, which take it to 0.
    bool hudStaysVisible;
};

class GameHudButtonTest : public GameHudTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GameHudButtonTest, OpensItsViewAndHidesTheHudUnlessItIsTheUpgrades) {
    const ButtonCase& c = GetParam();
    platform::View* view = AddView(c.view);
    auto popup = Element("SettingPopup");
    SettingPopup* settings = popup->Add<SettingPopup>();
    engine->Adopt(std::move(popup), canvas);
    // The settings view is reached through this popup, so it gets the view in that case and null
    // in the others.
    settings->popup = c.view == ViewId::GamePlay::Settings ? view : nullptr;
    BuildHud();
    Frames(1);
    // The HUD starts hidden with alpha 0. Without this call the rows that expect 0 after the press
    // would pass even if the button left the HUD alone.
    hud->Show();
    ASSERT_FALSE(view->IsVisible());

    (hud->*c.button)->onClick.Invoke();
    Frames(20);

    EXPECT_TRUE(view->IsVisible());
    EXPECT_FALSE(view->IsShowing()) << "shown with its animation, which has ended";
    EXPECT_EQ(group->alpha, c.hudStaysVisible ? 1.0f : 0.0f);
    EXPECT_EQ(group->blocksPointer, c.hudStaysVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GameHudButtonTest,
    ::testing::Values(ButtonCase{"Upgrade", &GameHUD::upgradeButton, ViewId::GamePlay::Upgrades, true},
                      ButtonCase{"Shop", &GameHUD::shopButton, ViewId::GamePlay::Shop, false},
                      ButtonCase{"Location", &GameHUD::locationButton, ViewId::GamePlay::LocationChange, false},
                      ButtonCase{"Store", &GameHUD::storeButton, ViewId::GamePlay::Store, false},
                      ButtonCase{"Settings", &GameHUD::settingButton, ViewId::GamePlay::Settings, true},
                      ButtonCase{"DailyReward", &GameHUD::dailyRewardButton, ViewId::GamePlay::DailyReward, true}),
    [](const ::testing::TestParamInfo<ButtonCase>& p) { return std::string(p.param.name); });

TEST_F(GameHudTest, HiddenWhenEnabledAndShownOnRequest) {
    BuildHud();
    Frames(1);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksPointer);
    // Show() takes effect within the call: no frame runs before the checks that follow.
    hud->Show();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksPointer);
    EXPECT_EQ(GameHUD::Instance, hud);
}

}  // namespace
