/*
 * Builds four views and checks how the manager finds, shows and hides them by category and id. The
 * show-started and hide-started listeners of each view append to one shared log, so a comparison
 * tells both which views were reached and in what order. The log is cleared between steps, since
 * it otherwise keeps the lines of the step before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "toolkit_UiTest.h"

using namespace platform;

namespace {

// The values match the plain ints given to MakeView, so a lookup by ScreenId::Store and one by 12
// ask for the same id.
enum class ScreenId { Shop = 11, Store = 12 };

class ViewManagerTest : public pellmora::test::UiTest {
protected:
    View* MakeView(const std::string& name, ViewCategory category, int id) {
        auto* view = Rect(name, {0, 0}, {400, 400})->Add<View>();
        view->category = category;
        view->id = id;
        // The name is captured by value, as the listener outlives the caller's string.
        view->onHideStarted.Add([this, name] { log.push_back(name + " hides"); });
        view->onShowStarted.Add([this, name] { log.push_back(name + " shows"); });
        return view;
    }
};

TEST_F(ViewManagerTest, ViewsAreFoundByCategoryAndId) {
    View* shopA = MakeView("ShopA", ViewCategory::GamePlay, 11);
    View* common = MakeView("Common11", ViewCategory::Common, 11);
    View* shopB = MakeView("ShopB", ViewCategory::GamePlay, 11);
    View* store = MakeView("Store", ViewCategory::GamePlay, 12);
    ViewManager& views = ViewManager::Current();
    EXPECT_EQ(&views, &ViewManager::Of(*engine));

    EXPECT_EQ(views.GetViews(ViewCategory::GamePlay, 11), (std::vector<View*>{shopA, shopB}));
    EXPECT_EQ(views.GetViews(ViewCategory::Common, 11), (std::vector<View*>{common}));
    EXPECT_EQ(views.GetViews(ViewCategory::GamePlay, ScreenId::Store), (std::vector<View*>{store}));
    EXPECT_TRUE(views.GetViews(ViewCategory::Common, 12).empty());

    // Show and hide reach every view of the id and nothing else.
    views.Hide(ViewCategory::GamePlay, ScreenId::Shop, false);
    EXPECT_EQ(log, (std::vector<std::string>{"ShopA hides", "ShopB hides"}));
    EXPECT_TRUE(common->IsVisible());
    log.clear();
    views.Show(ViewCategory::GamePlay, 11);
    EXPECT_EQ(log, (std::vector<std::string>{"ShopA shows", "ShopB shows"}));

    // Hide all takes every visible view of every category, once.
    store->Hide(false);
    // Drops Store's own line from the instant hide, so its absence below shows that HideAll passes
    // over a view already hidden.
    log.clear();
    views.HideAll();
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"ShopA hides", "Common11 hides", "ShopB hides"}));
    for (View* v : views.Views()) EXPECT_FALSE(v->IsVisible());

    // Destroyed views leave the manager at the end of their frame.
    engine->Destroy(&shopA->node());
    Frames(1);
    EXPECT_EQ(views.GetViews(ViewCategory::GamePlay, 11), (std::vector<View*>{shopB}));
}

}  // namespace
