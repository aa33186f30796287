/*
 * Tests the daily reward popup against state that outlives it: the streak, the next claim moment
 * and the paid balances are static. Build therefore replaces only the nodes, and a rebuilt popup
 * carries on from the stored streak and lock. Tests move the stored moment instead of waiting for
 * the clock. Showing the view, claiming and closing run through the same buttons and popup queue
 * as in play.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PopupTest.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyManager.h"
#include "ui/screens/DailyRewardManager.h"
#include "ui/screens/NotificationConsent.h"
#include "ui/tutorial/TutorialManager.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

class DailyRewardTest : public pellmora::test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        consent = AddView(ViewId::GamePlay::NotificationConsent);
        // A new player owns a box of each kind; counting from none reads better.
        GameConfig::SetNormalBox(0);
        GameConfig::SetGoldBox(0);
        // The default table has a different reward in each place, so the balances tell which entry
        // was paid. The lock is 60 minutes.
        Build({{RewardType::Money, 100}, {RewardType::NormalBox, 2}, {RewardType::GoldBox, 1}}, 60);
    }

    // A popup over `table`, wired after `frames` frames.
    void Build(const std::vector<std::pair<RewardType, int>>& table, int interval, int frames = 3) {
        // The view is adopted by the canvas beside the popup root, not under it, so both nodes
        // need destroying before a rebuild.
        if (root) engine->Destroy(root);
        if (view) engine->Destroy(&view->node());
        auto o = Element("DailyReward", {0, 0}, {1080, 1920});
        manager = o->Add<DailyRewardManager>();
        root = engine->Adopt(std::move(o), canvas);
        view = AddView(ViewId::GamePlay::DailyReward);
        // No frame runs between adopting the manager and the end of this wiring, so its first
        // frame finds the view, buttons and rewards in place.
        manager->view = view;
        manager->claimButton = AddButton(*root, "Claim");
        manager->closeButton = AddButton(*root, "Close");
        manager->unlockTime = AddLabel(*root, "UnlockTime");
        manager->rewardClaimInterval = interval;
        manager->rewards.clear();
        for (std::size_t i = 0; i < table.size(); ++i) {
            platform::Node* mark = root->AddChild(Element("Cleared" + std::to_string(i)));
            manager->rewards.push_back({mark, table[i].first, table[i].second, {}});
        }
        // With zero frames the popup is wired but has not run yet, which the clock test uses.
        Frames(frames);
    }

    void OpenAndClaim() {
        view->Show();
        Frames(2);
        // Click invokes the handler directly and does not look at interactable, so the claim has
        // to be checked as open here. A failed assertion leaves this helper only; the calling test
        // goes on.
        ASSERT_TRUE(manager->CanClaim());
        Click(manager->claimButton.Get());
        Settle();
    }

    std::vector<bool> Marks() const {
        std::vector<bool> out;
        for (const RewardModel& r : manager->rewards) out.push_back(r.clearedGo->IsShown());
        return out;
    }

    platform::Node* root = nullptr;
    DailyRewardManager* manager = nullptr;
    platform::View* view = nullptr;
    platform::View* consent = nullptr;
};

// Four claims over a table of three: money, normal boxes, gold box, then money again. The third
// brings the streak from 2 back to 0 and clears the marks at once, not at the next claim.
TEST_F(DailyRewardTest, StreakPaysInTableOrderThenWrapsAndClearsTheMarks) {
    // The lock is an hour; the test moves the stored moment back instead of waiting.
    OpenAndClaim();
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 100.0);
    EXPECT_EQ(DailyRewardManager::RewardStreak(), 1);
    EXPECT_EQ(DailyRewardManager::NextRewardTime(), TimeManager::CurrentTime() + TimeSpan::FromMinutes(60));

    // A lock that ends exactly now already allows a claim.
    DailyRewardManager::SetNextRewardTime(TimeManager::CurrentTime());
    OpenAndClaim();
    EXPECT_EQ(GameConfig::NormalBox(), 2);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false}));

    DailyRewardManager::SetNextRewardTime(TimeManager::CurrentTime());
    OpenAndClaim();
    EXPECT_EQ(GameConfig::GoldBox(), 1);
    EXPECT_EQ(DailyRewardManager::RewardStreak(), 0);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));

    DailyRewardManager::SetNextRewardTime(TimeManager::CurrentTime());
    OpenAndClaim();
    // The first and fourth claims paid 100 each.
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 200.0);
}

TEST_F(DailyRewardTest, AMissedWeekNeitherBreaksTheStreakNorShortensTheNextLock) {
    DailyRewardManager::SetRewardStreak(1);
    // With the streak at 1, the second table entry is due. The new lock must count from now: added
    // to a moment a week ago, 60 minutes would still lie in the past.
    DailyRewardManager::SetNextRewardTime(TimeManager::CurrentTime() + TimeSpan::FromHours(-24 * 7));
    OpenAndClaim();
    EXPECT_EQ(GameConfig::NormalBox(), 2);
    EXPECT_EQ(DailyRewardManager::RewardStreak(), 2);
    EXPECT_EQ(DailyRewardManager::NextRewardTime(), TimeManager::CurrentTime() + TimeSpan::FromMinutes(60));
}

TEST_F(DailyRewardTest, TheLockHoldsAcrossARestartAndShowsTheCountdown) {
    OpenAndClaim();
    // A new popup on the same store, as after quitting and starting again.
    Build({{RewardType::Money, 100}, {RewardType::NormalBox, 2}, {RewardType::GoldBox, 1}}, 60);
    // That is 1 day, 2 hours and 5 seconds. The text shows only the hours, minutes and seconds
    // within the day, hence 02:00:05.
    DailyRewardManager::SetNextRewardTime(TimeManager::CurrentTime() + TimeSpan::FromSeconds(86400 + 2 * 3600 + 5));
    view->Show();
    Frames(2);
    EXPECT_FALSE(manager->CanClaim());
    EXPECT_FALSE(manager->claimButton->interactable);
    EXPECT_EQ(manager->unlockTime->Text(), "Claim daily. Next reward in 02:00:05");
    // Calls the claim directly, past the disabled button, to show that the method itself refuses
    // while locked.
    manager->ClaimReward();
    EXPECT_EQ(GameConfig::NormalBox(), 0);
    EXPECT_EQ(DailyRewardManager::RewardStreak(), 1);
}

TEST_F(DailyRewardTest, BoostsExtendTheStoreDoubleBoostFromItsEndOrFromNow) {
    struct Case {
        RewardType type;
        double remainingMinutes;
        double expectedMinutes;
    };
    // With 10 minutes left, a 30 minute reward ends 40 minutes from now. If the boost ran out 5
    // minutes ago, it starts from now and ends after 30, not 25.
    for (const Case& c : {Case{RewardType::DoubleBoost, 10, 40}, Case{RewardType::FiveTimesBoost, 10, 40},
                          Case{RewardType::DoubleBoost, -5, 30}, Case{RewardType::FiveTimesBoost, -5, 30}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // An interval of 0 leaves no lock for the next case, and a table of one entry brings the
        // streak back to 0 after each claim.
        Build({{c.type, 30}}, 0);
        const DateTime now = TimeManager::CurrentTime();
        // Kept to show that neither reward type touches the other boost.
        const DateTime bigBoost = GameConfig::ShopBigMultiplayerSeconds();
        GameConfig::SetShopSmallMultiplayerSeconds(now + TimeSpan::FromMinutes(c.remainingMinutes));
        OpenAndClaim();
        EXPECT_EQ(GameConfig::ShopSmallMultiplayerSeconds(), now + TimeSpan::FromMinutes(c.expectedMinutes));
        EXPECT_EQ(GameConfig::ShopBigMultiplayerSeconds(), bigBoost);
    }
}

TEST_F(DailyRewardTest, ComingBackOpensThePopupOnlyOnceTheTutorialIsDone) {
    TimeManager::AwayTime.Invoke(TimeSpan::FromHours(3));
    Settle();
    EXPECT_FALSE(view->IsVisible());

    TutorialManager::isDone = true;
    TimeManager::AwayTime.Invoke(TimeSpan::FromHours(3));
    TimeManager::AwayTime.Invoke(TimeSpan::FromHours(3));
    Settle();
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(manager->CanClaim());
    Click(manager->closeButton.Get());  // closing without a claim changes nothing
    Settle();
    EXPECT_EQ(DailyRewardManager::RewardStreak(), 0);
    // The second event's showing follows the first (and the consent popup queued behind it).
    EXPECT_TRUE(view->IsVisible());
}

// The clock can answer before the popup has run a frame, or in its first: a due claim opens it
// all the same.
TEST_F(DailyRewardTest, AClockThatAnswersInTheFirstFramesStillOpensADueReward) {
    TutorialManager::isDone = true;
    for (int frames : {0, 1}) {
        SCOPED_TRACE(frames);
        // Nothing is claimed in this test, so the reward is still due in the second pass.
        Build({{RewardType::Money, 100}}, 60, frames);
        TimeManager::AwayTime.Invoke(TimeSpan{});
        Settle();
        EXPECT_TRUE(view->IsVisible());
        // The list is static and would still hold this view when the next pass destroys it.
        GameManager::ActiveViews.clear();
    }
}

TEST_F(DailyRewardTest, ClosingQueuesTheConsentPopupUntilItHasPaid) {
    struct Case {
        bool granted;
        bool rewarded;
        bool consentShown;
    };
    // The consent popup appears only when permission is missing and its reward has not been paid.
    // Either one alone is enough to suppress it.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.granted << c.rewarded);
        notifications->granted = c.granted;
        NotificationConsent::SetIsRewarded(c.rewarded);
        view->Show();
        Settle();
        Click(manager->closeButton.Get());
        // Long enough for the reward popup to hide and a queued one to show.
        Seconds(3.0);
        EXPECT_EQ(consent->IsVisible(), c.consentShown);
        // Puts the consent view and the static list back, so the next case does not see this one's
        // result.
        consent->Hide(false);
        GameManager::ActiveViews.clear();
    }
}

}  // namespace
