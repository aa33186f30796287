#include <gtest/gtest.h>

#include <memory>

#include "core/config/LevelConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/input/ColliderButton.h"
#include "platform/services/ads/LocalAdService.h"
#include "ScriptedAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scenario_world.h"
#include "ui/screens/InvestorScreen.h"

namespace {

using Outcome = platform::ScriptedAdService::ShowOutcome;

// The first location of the real game with the scripted advert service, its investor popup
// opened the way the investor button opens it.
class InvestorScenario : public pellmora::test::ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        InstallAds();
        Boot();
        ASSERT_TRUE(PlayUntilLocation());
        Seconds(2.0);  // the location's set-up, which sends the investor away at first, is over
        screen = engine->FindFirst<InvestorScreen>(true);
        ASSERT_NE(screen, nullptr);
        popup = FirstView(ViewId::GamePlay::Investor);
        ASSERT_NE(popup, nullptr);
        config = CurrentLevel()->levelConfig;
    }

    // Earnings of exactly one per second: every room earns nothing but one.
    void EarnOnePerSecond() {
        for (GeneratorModel* model : config->generators) model->currentProduction = 0.0;
        GeneratorModel* first = config->generators.front();
        first->currentProduction = 4.0;
        first->currentTime = 1.0f;
        first->currentBeds = 1;
        ASSERT_DOUBLE_EQ(CurrentLevel()->EarningsPerSeconds(), 1.0);
    }

    virtual void InstallAds() {
        ads = static_cast<platform::ScriptedAdService*>(
            &platform::AdService::Install(*engine, std::make_unique<platform::ScriptedAdService>()));
    }

    // What a tap on the investor does.
    void Open() {
        // As if the investor had turned up.
        CurrentLevel()->investorButton->node().SetShown(true);
        platform::ViewManager::Of(*engine).Show(platform::ViewCategory::GamePlay, ViewId::GamePlay::Investor, true);
        Frames(15);
        ASSERT_TRUE(popup->IsVisible());
        ASSERT_TRUE(InvestorButtonShown());
    }

    bool InvestorButtonShown() const { return CurrentLevel()->investorButton->node().IsShown(); }
    bool PopupListed() const {
        for (const auto& v : GameManager::ActiveViews)
            if (v.Get() == popup) return true;
        return false;
    }

    platform::ScriptedAdService* ads = nullptr;
    InvestorScreen* screen = nullptr;
    platform::View* popup = nullptr;
    LevelConfig* config = nullptr;
};

struct MoneyCase {
    double seconds;
    double step;
    double offer;
};

// Seconds of earnings in rounding steps, halves to the even step; the label shows the offer.
TEST_F(InvestorScenario, AMoneyOfferIsAWholeNumberOfStepsWithHalvesToEven) {
    EarnOnePerSecond();
    config->investorDiamondProbability = 0.0f;
    for (const MoneyCase& c : {MoneyCase{400, 1000, 0}, MoneyCase{500, 1000, 0}, MoneyCase{1500, 1000, 2000},
                               MoneyCase{2500, 1000, 2000}, MoneyCase{3500, 1000, 4000}, MoneyCase{1234, 0, 1234}}) {
        config->investorOfferSecondsOfEarnings = c.seconds;
        config->investorOfferRoundToNearest = c.step;
        Open();
        EXPECT_EQ(screen->RewardAmount().id, CurrencyType::Money);
        EXPECT_DOUBLE_EQ(screen->RewardAmount().value, c.offer) << c.seconds << " seconds in steps of " << c.step;
        EXPECT_EQ(screen->collectAmountText->Text(),
                  CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, c.offer));
        screen->Hide();
        Frames(15);
    }
}

TEST_F(InvestorScenario, ADiamondOfferIsAWholeNumberInTheRange) {
    config->investorDiamondProbability = 1.0f;
    config->investorOfferDiamondRange = {5.0f, 20.0f};
    for (int i = 0; i < 10; ++i) {
        Open();
        const Currency& offer = screen->RewardAmount();
        EXPECT_EQ(offer.id, CurrencyType::Diamond);
        EXPECT_GE(offer.value, 5.0);
        EXPECT_LE(offer.value, 20.0);
        EXPECT_EQ(offer.value, std::trunc(offer.value));
        screen->Hide();
        Frames(15);
    }
}

// The advert's yes closes the popup at once; the diamonds arrive only when the fly-in lands.
TEST_F(InvestorScenario, AWatchedAdvertPaysTheOfferWhenTheFlyInLands) {
    config->investorDiamondProbability = 1.0f;
    ads->autoShow = Outcome::Skipped;
    Open();
    EXPECT_TRUE(PopupListed());
    const double offer = screen->RewardAmount().value;
    const double before = CurrencyManager::GetBalance(CurrencyType::Diamond);
    screen->collectDoubleButton->onClick.Invoke();
    EXPECT_TRUE(popup->IsVisible()) << "open while the advert runs";
    ASSERT_TRUE(RunUntil([this] { return popup->IsHiding(); }, 1.0));
    EXPECT_FALSE(PopupListed());
    EXPECT_FALSE(InvestorButtonShown());
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), before) << "not before the icons land";
    ASSERT_TRUE(RunUntil([&] { return CurrencyManager::GetBalance(CurrencyType::Diamond) > before; }, 5.0));
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), before + offer);
    Seconds(3.0);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), before + offer) << "paid once";
}

// Closing without collecting pays nothing and still sends the investor away until its next
// interval.
TEST_F(InvestorScenario, CloseButtonsPayNothingAndRetimeTheInvestor) {
    for (const char* close : {"Close", "NoThanks"}) {
        Open();
        const double diamonds = CurrencyManager::GetBalance(CurrencyType::Diamond);
        const double money = CurrencyManager::GetBalance(CurrencyType::Money);
        screen->node().Find(std::string("Popup/Panel/") + close)->Get<platform::Button>()->onClick.Invoke();
        Frames(15);
        EXPECT_FALSE(popup->IsVisible()) << close;
        EXPECT_FALSE(PopupListed());
        EXPECT_FALSE(InvestorButtonShown());
        EXPECT_EQ(ads->showRequests, 0);
        EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), diamonds);
        EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), money);
    }
    EXPECT_TRUE(RunUntil([this] { return InvestorButtonShown(); }, config->investorShowInterval.y + 1.0));
}

// With adverts unavailable the popup closes unpaid and the no-adverts view opens, and its own
// button closes it.
TEST_F(InvestorScenario, AFailedAdvertPaysNothingAndOpensTheNoAdvertsView) {
    config->investorDiamondProbability = 1.0f;
    ads->autoShow = Outcome::Failed;
    Open();
    const double before = CurrencyManager::GetBalance(CurrencyType::Diamond);
    screen->collectDoubleButton->onClick.Invoke();
    Seconds(3.0);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), before);
    platform::View* noAds = FirstView(ViewId::Common::NoAds);
    ASSERT_NE(noAds, nullptr);
    EXPECT_TRUE(noAds->IsVisible());
    engine->FindRoot("UI")->Find("Screen/NoAds/Popup/Panel/Ok")->Get<platform::Button>()->onClick.Invoke();
    Frames(15);
    EXPECT_FALSE(noAds->IsVisible());
}

// The game's own advert service as a headless run has it: the advert covers the game for its
// length, closes by itself and the offer is paid.
class InvestorWithLocalAdverts : public InvestorScenario {
protected:
    void InstallAds() override {
        local = static_cast<platform::LocalAdService*>(&platform::AdService::Install(
            *engine, std::make_unique<platform::LocalAdService>(platform::LocalAdSettings{.closeWhenDone = true})));
    }
    platform::LocalAdService* local = nullptr;
};

TEST_F(InvestorWithLocalAdverts, AHeadlessAdvertRunsItsLengthThenPays) {
    config->investorDiamondProbability = 1.0f;
    Open();
    const double offer = screen->RewardAmount().value;
    const double before = CurrencyManager::GetBalance(CurrencyType::Diamond);
    screen->collectDoubleButton->onClick.Invoke();
    Frames(2);
    ASSERT_TRUE(local->IsShowing());
    Seconds(4.5);
    EXPECT_TRUE(local->IsShowing());
    EXPECT_TRUE(popup->IsVisible());
    ASSERT_TRUE(RunUntil([&] { return CurrencyManager::GetBalance(CurrencyType::Diamond) > before; }, 5.0));
    EXPECT_FALSE(local->IsShowing());
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Diamond), before + offer);
}

}  // namespace
