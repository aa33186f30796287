#include <gtest/gtest.h>

#include <memory>

#include "core/config/GameConfig.h"
#include "core/currency/CurrencyManager.h"
#include "platform/core/Node.h"
#include "ScriptedAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenario_world.h"
#include "ui/screens/OfflineRewardPopup.h"

namespace {

using platform::TimeSpan;

// The offline earnings popup of the real game scene, over the first location with no room
// open, so that nothing else earns money while it is tested.
class OfflineRewardScenario : public pellmora::test::ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        ads = static_cast<platform::ScriptedAdService*>(
            &platform::AdService::Install(*engine, std::make_unique<platform::ScriptedAdService>()));
        ads->autoShow = platform::ScriptedAdService::ShowOutcome::Completed;
        Boot();
        ASSERT_TRUE(PlayUntilLocation());
        ASSERT_TRUE(RunUntil([] { return GameManager::ActiveViews.empty(); }, 30.0));
        Seconds(2.0);
        view = FirstView(ViewId::GamePlay::OfflineReward);
        ASSERT_NE(view, nullptr);
        popup = view->node().Parent()->Get<OfflineRewardPopup>();
        ASSERT_NE(popup, nullptr);
        earnings = CurrentLevel()->EarningsPerSeconds();
        ASSERT_GT(earnings, 0.0);
    }

    void Away(double seconds) {
        TimeManager::AwayTime.Invoke(TimeSpan::FromSeconds(seconds));
        Seconds(1.5);
    }
    static double Money() { return CurrencyManager::GetBalance(CurrencyType::Money); }
    void Press(platform::Button* button) { button->onClick.Invoke(); }

    platform::ScriptedAdService* ads = nullptr;
    platform::View* view = nullptr;
    OfflineRewardPopup* popup = nullptr;
    double earnings = 0.0;
};

TEST_F(OfflineRewardScenario, ShortAbsencesAndAClockMovedBackShowNothing) {
    for (double seconds : {0.0, -3600.0, 119.0}) {
        Away(seconds);
        EXPECT_FALSE(view->IsVisible()) << seconds;
    }
    Away(120.0);
    ASSERT_TRUE(view->IsVisible());
    EXPECT_EQ(popup->progressText[0]->Text(), "02m/6h");
    EXPECT_EQ(popup->progressText[1]->Text(), "02m/6h");
    EXPECT_DOUBLE_EQ(popup->Reward(), earnings * 120);
}

TEST_F(OfflineRewardScenario, TenHoursAreCappedAndTheAdvertDoublesTheOnePayout) {
    Away(10 * 3600.0);
    ASSERT_TRUE(view->IsVisible());
    EXPECT_FLOAT_EQ(popup->progressImage->FillAmount(), 1.0f);
    EXPECT_EQ(popup->progressText[0]->Text(), "06h/6h");
    EXPECT_DOUBLE_EQ(popup->Reward(), earnings * 21600);

    // Coming back again while the popup stands changes nothing.
    Away(500.0);
    EXPECT_DOUBLE_EQ(popup->Reward(), earnings * 21600);

    // This advert ends within the press's 1 s click lock, so the popup stays until the next
    // close, which collects double.
    const double before = Money();
    Press(popup->doubleButton.Get());
    Seconds(1.5);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(Money(), before);
    Press(popup->closeButton[1].Get());
    Seconds(3.0);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_DOUBLE_EQ(Money() - before, 2 * earnings * 21600);
}

TEST_F(OfflineRewardScenario, TwoClosePressesPayOnceAndARefusedAdvertKeepsThePopupOpen) {
    Away(3600.0);
    ASSERT_TRUE(view->IsVisible());
    ads->autoShow = platform::ScriptedAdService::ShowOutcome::Failed;
    Press(popup->doubleButton.Get());
    Seconds(1.5);
    EXPECT_TRUE(view->IsVisible());

    const double before = Money();
    Press(popup->closeButton[0].Get());
    Press(popup->closeButton[1].Get());
    Seconds(3.0);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_DOUBLE_EQ(Money() - before, earnings * 3600);
}

// Two away events queue two showings before the first closes: each showing pays its own amount,
// once, even while the first one's money is still flying in.
TEST_F(OfflineRewardScenario, TwoQueuedAbsencesArePaidEachByItsOwnShowing) {
    const double before = Money();
    TimeManager::AwayTime.Invoke(TimeSpan::FromSeconds(3600));
    TimeManager::AwayTime.Invoke(TimeSpan::FromSeconds(600));
    Seconds(1.5);
    ASSERT_TRUE(view->IsVisible());
    EXPECT_DOUBLE_EQ(popup->Reward(), earnings * 3600);
    Press(popup->closeButton[0].Get());
    ASSERT_TRUE(RunUntil([this] { return view->IsVisible() && !view->IsShowing() && popup->Reward() > 0; }, 10.0));
    EXPECT_DOUBLE_EQ(popup->Reward(), earnings * 600);
    Seconds(1.0);  // the first press's click lock
    Press(popup->closeButton[0].Get());
    Seconds(5.0);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_DOUBLE_EQ(Money() - before, earnings * 4200);
}

}  // namespace
