/*
 * Drives two notification popups through simulated frames and checks when they close and what they
 * pay. The consent tests start from a popup that is already shown and flip the granted flag of the
 * notification service at chosen moments of a five-second poll. The gift tests raise
 * NotificationOpen with a number, let the queued popup appear and collect from it, then read the
 * result from the boost end stored in GameConfig.
 */
#include <gtest/gtest.h>

#include "PopupTest.h"
#include "core/config/GameConfig.h"
#include "core/currency/CurrencyManager.h"
#include "services/notifications/NotificationManager.h"
#include "ui/screens/NotificationConsent.h"
#include "ui/screens/NotificationPopUp.h"

namespace {

using platform::TimeSpan;

class NotificationConsentTest : public pellmora::test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        auto o = Element("Consent", {0, 0}, {1080, 1920});
        consent = o->Add<NotificationConsent>();
        platform::Node* root = engine->Adopt(std::move(o), canvas);
        view = AddView(ViewId::GamePlay::NotificationConsent);
        consent->view = view;
        consent->yesButton = AddButton(*root, "Yes");
        consent->noButton = AddButton(*root, "No");
        Frames(1);
        view->Show();
        // The show animation has to end here: a tap on No while it runs is ignored, as the last
        // consent test shows.
        Seconds(1.0);
    }

    static double Diamonds() { return CurrencyManager::GetBalance(CurrencyType::Diamond); }

    NotificationConsent* consent = nullptr;
    platform::View* view = nullptr;
};

// The grant arrives 3 s into the poll and is picked up within the next second. The balance is
// compared with the one before the tap, so the 25 is what the popup itself paid.
TEST_F(NotificationConsentTest, AGrantWithinTheFiveSecondPollClosesThePopupAndPaysOnce) {
    const double before = Diamonds();
    Click(consent->yesButton.Get());
    EXPECT_EQ(notifications->requests, 1);
    Seconds(3.0);
    notifications->granted = true;  // the player answers the prompt
    Seconds(1.0);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_TRUE(NotificationConsent::IsRewarded());
    EXPECT_DOUBLE_EQ(Diamonds() - before, 25.0);

    // Shown again (as a second queued showing would), it closes without paying twice.
    view->Show();
    Seconds(1.0);
    Click(consent->noButton.Get());
    Seconds(1.0);
    EXPECT_DOUBLE_EQ(Diamonds() - before, 25.0);
}

TEST_F(NotificationConsentTest, ThePollRunsOutAfterFiveSecondsAndALaterTapStillPays) {
    Click(consent->yesButton.Get());
    // 5.2 s is just past the poll, so the grant that follows goes unnoticed until the second tap
    // on Yes.
    Seconds(5.2);
    EXPECT_FALSE(consent->CheckingTween().IsActive());
    notifications->granted = true;
    Seconds(1.0);
    EXPECT_TRUE(view->IsVisible()) << "nothing polls any more";
    Click(consent->yesButton.Get());
    Seconds(1.0);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_TRUE(NotificationConsent::IsRewarded());
}

TEST_F(NotificationConsentTest, NoClosesWithoutARewardButNotWhileTheShowAnimationRuns) {
    Click(consent->noButton.Get());
    Seconds(1.0);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(NotificationConsent::IsRewarded());

    view->Show();
    // One frame is too short for the show animation. The tap is dropped, not held back, so the
    // popup is still up a second later.
    Frames(1);
    Click(consent->noButton.Get());
    Seconds(1.0);
    EXPECT_TRUE(view->IsVisible());
}

class NotificationGiftTest : public pellmora::test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        auto o = Element("Gift", {0, 0}, {1080, 1920});
        view = AddView(ViewId::GamePlay::Notification);
        gift = o->Add<NotificationPopUp>();
        gift->view = view;
        gift->rewardText = AddLabel(*o, "RewardText");
        // A text of the test's own, so that a popup without a gift can be told by the label
        // staying as it was.
        gift->rewardText->SetText("A gift");
        gift->fiveTimesReward = o->AddChild(Element("Boost"));
        gift->cashReward = o->AddChild(Element("Cash"));
        gift->collectReward = AddButton(*o, "Collect");
        engine->Adopt(std::move(o), canvas);
        Frames(1);
    }

    NotificationPopUp* gift = nullptr;
    platform::View* view = nullptr;
};

TEST_F(NotificationGiftTest, TheBoostGiftExtendsTheDoubleBoostFromItsEndOrFromNowAndPaysOnce) {
    struct Case {
        double remaining;
        double expected;
    };
    // With 10 minutes left the 30 are added to the stored end, 10 + 30 = 40; an end 3 minutes ago
    // counts as now, 0 + 30 = 30.
    for (const Case& c : {Case{10, 40}, Case{-3, 30}}) {
        SCOPED_TRACE(c.remaining);
        const platform::DateTime now = TimeManager::CurrentTime();
        GameConfig::SetShopSmallMultiplayerSeconds(now + TimeSpan::FromMinutes(c.remaining));
        NotificationManager::NotificationOpen.Invoke(4);
        EXPECT_EQ(gift->rewardText->Text(), "30 Minutes");
        EXPECT_TRUE(gift->fiveTimesReward->IsShown());
        EXPECT_FALSE(gift->cashReward->IsShown());
        Seconds(4.5);
        EXPECT_FALSE(view->IsVisible()) << "queued 5 s after the number arrives";
        Seconds(1.5);
        ASSERT_TRUE(view->IsVisible());
        Click(gift->collectReward.Get());
        // If this second tap paid again, the first case would end at 70 minutes instead of 40.
        Click(gift->collectReward.Get());
        Seconds(1.0);
        EXPECT_FALSE(view->IsVisible());
        EXPECT_EQ(GameConfig::ShopSmallMultiplayerSeconds(), now + TimeSpan::FromMinutes(c.expected));
    }
}

TEST_F(NotificationGiftTest, ARemindersNumberShowsThePopupWithoutAGift) {
    NotificationManager::NotificationOpen.Invoke(1);
    Seconds(6.0);
    ASSERT_TRUE(view->IsVisible());
    EXPECT_EQ(gift->rewardText->Text(), "A gift");
    EXPECT_FALSE(gift->fiveTimesReward->IsShown());
    EXPECT_FALSE(gift->cashReward->IsShown());
    const platform::DateTime boost = GameConfig::ShopSmallMultiplayerSeconds();
    Click(gift->collectReward.Get());
    Seconds(1.0);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(GameConfig::ShopSmallMultiplayerSeconds(), boost);
}

}  // namespace
