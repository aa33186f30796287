/*
 * Exercises the waiting rules of GameManager::ShowUiView, which runs as a routine for each queued
 * popup. A popup first waits for the splash to be hidden, then for GameManager::ActiveViews to be
 * empty at two checks in a row. Tests steer both conditions by hand and compare the frame numbers
 * recorded when a popup's show starts, with -1 meaning it was not shown.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "flow_world.h"
#include "platform/routine/RoutineScheduler.h"
#include "ActiveViewRule.h"

namespace {

using platform::View;
using platform::ViewCategory;

class PopupQueueTest : public pellmora::test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The splash starts out visible, so a queued popup is held back until a test hides it.
        splash = AddView(ViewCategory::Common, static_cast<int>(ViewId::Common::Splash), false);
    }

    // A popup that enters the list of open views when its show starts, as every queued one does.
    View* Popup(ViewId::GamePlay id, std::int64_t* shownInFrame) {
        View* view = AddView(ViewCategory::GamePlay, static_cast<int>(id), true);
        ActiveViewRule::Track(*view, ActiveViewRule::Leave::AtHideStart);
        // The frame number is written through the caller's pointer, so that variable must live for
        // as long as the popup can still be shown.
        view->onShowStarted.Add([this, shownInFrame] { *shownInFrame = engine->Time().frameCount; });
        return view;
    }

    // Starting the routine does not wait for the popup, so several can be queued and left waiting
    // at the same time.
    void Queue(View* view) { platform::RoutineService::Start(GameManager::ShowUiView(view)); }

    void HideSplashNow() {
        // Passing false skips the hide animation, so one frame is enough and the tests that follow
        // deal with the list of open views alone.
        splash->Hide(false);
        Frames(1);
    }

    View* splash = nullptr;
};

TEST_F(PopupQueueTest, APopupQueuedDuringBootWaitsForTheSplashToBeHidden) {
    std::int64_t shown = -1;
    std::int64_t splashHidden = -1;
    splash->onHidden.Add([&] { splashHidden = engine->Time().frameCount; });
    Queue(Popup(ViewId::GamePlay::OfflineReward, &shown));
    Seconds(5.0);
    EXPECT_EQ(shown, -1);

    splash->Hide();
    Frames(1);
    // Hiding is not hidden: the animation has to end first.
    EXPECT_EQ(shown, -1);
    Seconds(1.0);
    ASSERT_GT(splashHidden, 0);
    // Seen hidden in the next frame, one frame more, then an empty list at two frame checks.
    EXPECT_EQ(shown, splashHidden + 3);
}

TEST_F(PopupQueueTest, APopupWaitsWhileAnotherScreenIsOpenAndComesWithinTwoFramesOfItsLeaving) {
    HideSplashNow();
    View* store = AddView(ViewCategory::GamePlay, static_cast<int>(ViewId::GamePlay::Store), true);
    // The store is put on the list directly without being shown, because the list is what holds
    // the popup back.
    GameManager::ActiveViews.emplace_back(store);
    std::int64_t shown = -1;
    Queue(Popup(ViewId::GamePlay::DailyReward, &shown));
    Seconds(10.0);
    EXPECT_EQ(shown, -1);

    GameManager::RemoveActiveView(store);
    // Taken before any further frame runs, so the difference below counts whole frames since the
    // list became empty.
    const std::int64_t emptied = engine->Time().frameCount;
    Frames(3);
    ASSERT_GT(shown, 0);
    EXPECT_LE(shown - emptied, 2);
}

TEST_F(PopupQueueTest, AnEmptyListMustHoldAtTwoSuccessiveChecks) {
    HideSplashNow();
    View* store = AddView(ViewCategory::GamePlay, static_cast<int>(ViewId::GamePlay::Store), true);
    GameManager::ActiveViews.emplace_back(store);
    std::int64_t shown = -1;
    Queue(Popup(ViewId::GamePlay::DailyReward, &shown));
    // Gives the routine time to get past the splash and start checking while the store still
    // occupies the list.
    Frames(2);
    // Empty for one check only, then taken again: the popup must not slip through.
    GameManager::RemoveActiveView(store);
    Frames(1);
    GameManager::ActiveViews.emplace_back(store);
    Frames(10);
    EXPECT_EQ(shown, -1);
}

TEST_F(PopupQueueTest, PopupsQueuedTogetherComeOneAfterAnother) {
    HideSplashNow();
    std::int64_t firstShown = -1;
    std::int64_t secondShown = -1;
    View* first = Popup(ViewId::GamePlay::Notification, &firstShown);
    View* second = Popup(ViewId::GamePlay::NotificationConsent, &secondShown);
    Queue(first);
    Queue(second);
    Seconds(3.0);
    // Comparing the two conditions with != acts as an exclusive or: it fails if neither popup is
    // up and also if both are. Which of them wins is left open.
    ASSERT_NE(firstShown == -1, secondShown == -1) << "exactly one of the two is up";
    View* up = firstShown != -1 ? first : second;
    std::int64_t& waiting = firstShown != -1 ? secondShown : firstShown;
    EXPECT_EQ(GameManager::ActiveViews.size(), 1u);

    // Popups are tracked with AtHideStart, so this one leaves the list as soon as it starts to
    // hide, and the other may follow.
    up->Hide();
    Seconds(1.0);
    EXPECT_NE(waiting, -1);
    EXPECT_NE(firstShown, secondShown);
}

TEST_F(PopupQueueTest, WithoutASplashViewNothingIsEverShown) {
    // The splash pointer must not be used after this. A missing splash does not count as a hidden
    // one, so the popup keeps waiting.
    engine->Destroy(&splash->node());
    Frames(1);
    std::int64_t shown = -1;
    Queue(Popup(ViewId::GamePlay::OfflineReward, &shown));
    Seconds(3.0);
    EXPECT_EQ(shown, -1);
}

}  // namespace
