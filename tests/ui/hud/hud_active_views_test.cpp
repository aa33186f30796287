/*
 * Checks when a view enters and leaves GameManager's list of active views under the two leave
 * rules. Each test builds hidden views on the canvas, drives Show and Hide, and counts a view's
 * entries between steps. Frames are run where an animation has to finish first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HudTest.h"
#include "gameplay/flow/GameManager.h"
#include "platform/ui/View.h"
#include "ActiveViewRule.h"

namespace {

class ActiveViewsTest : public pellmora::test::HudTest {
protected:
    platform::View* MakeView(ActiveViewRule::Leave leave) {
        auto o = Element("Popup", {0, 0}, {600, 600});
        auto* view = o->Add<platform::View>();
        view->category = platform::ViewCategory::GamePlay;
        view->startHidden = true;
        engine->Adopt(std::move(o), canvas);
        ActiveViewRule::Track(*view, leave);
        return view;
    }
    // Counts instead of searching, so a view entered twice shows up as 2 rather than passing as
    // present.
    static long Entries(const platform::View* view) {
        return std::count_if(GameManager::ActiveViews.begin(), GameManager::ActiveViews.end(),
                             [view](const platform::Ref<platform::View>& v) { return v.Get() == view; });
    }
};

TEST_F(ActiveViewsTest, AScreenThatLeavesWhenItsHideStarts) {
    platform::View* view = MakeView(ActiveViewRule::Leave::AtHideStart);
    EXPECT_EQ(Entries(view), 0) << "hidden at start";
    view->Show();
    EXPECT_EQ(Entries(view), 1) << "in the list as soon as its show starts";
    EXPECT_FALSE(GameManager::CanShowPopup());
    // Lets the show play out, so the hide starts from a settled view.
    Frames(20);
    view->Hide();
    EXPECT_EQ(Entries(view), 0) << "out as soon as its hide starts";
    // Still hiding while already off the list, which ties the removal to the start of the hide and
    // not its end.
    EXPECT_TRUE(view->IsHiding());
    EXPECT_TRUE(GameManager::CanShowPopup());
}

TEST_F(ActiveViewsTest, AScreenThatLeavesOnceItIsHidden) {
    platform::View* view = MakeView(ActiveViewRule::Leave::OnceHidden);
    view->Show();
    Frames(20);
    view->Hide();
    EXPECT_EQ(Entries(view), 1) << "stays during its hide animation";
    Frames(20);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(Entries(view), 0);
}

TEST_F(ActiveViewsTest, AHideTakesOutOnlyItsOwnViewAndAReturnEntersAgain) {
    platform::View* view = MakeView(ActiveViewRule::Leave::AtHideStart);
    platform::View* other = MakeView(ActiveViewRule::Leave::OnceHidden);
    other->Show();
    view->Show();
    view->Hide();
    view->Show();  // turned round during its hide: its show starts again
    EXPECT_EQ(Entries(view), 1);
    EXPECT_EQ(Entries(other), 1);
    view->Hide();
    EXPECT_EQ(Entries(view), 0);
    EXPECT_EQ(Entries(other), 1);
    // The total also catches entries that belong to neither view.
    EXPECT_EQ(GameManager::ActiveViews.size(), 1u);
}

}  // namespace
