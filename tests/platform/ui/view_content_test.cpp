#include <gtest/gtest.h>

#include <filesystem>

#include "platform/content/ContentLibrary.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewManager.h"
#include "toolkit_UiTest.h"

using namespace platform;

namespace {

class AuthoredViewTest : public pellmora::test::UiTest {
protected:
    ContentLibrary library{std::filesystem::path(__FILE__).parent_path() / "fixtures"};
};

TEST_F(AuthoredViewTest, AnAuthoredPopupShowsTakesClicksAndHides) {
    // A HUD button made after the popup, so drawn over it but for the popup's own draw order.
    Node* popup = engine->Adopt(library.Clone("store_popup"));
    Node* hudButton = engine->CreateObject("HudButton");
    hudButton->Add<UIRect>()->sizeOffset = {200, 200};
    hudButton->Add<Image>();
    hudButton->transform().SetPosition({980, 1820, 0});
    int hudClicks = 0;
    hudButton->Add<Button>()->onClick.Add([&] { ++hudClicks; });

    View* view = popup->Get<View>();
    ViewManager& views = ViewManager::Of(*engine);
    ASSERT_EQ(views.GetViews(ViewCategory::GamePlay, 12), (std::vector<View*>{view}));
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(popup->IsShown());

    views.Show(ViewCategory::GamePlay, 12);
    Frames(10);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_FALSE(view->IsShowing());

    // The authored pieces, as read.
    auto* price = popup->Find("Close/Price")->Get<Label>();
    EXPECT_EQ(price->Runs(), (std::vector<TextRun>{{TextRun::Kind::Sprite, "", 1}, {TextRun::Kind::Text, " 50", 0}}));
    ASSERT_EQ(price->sprites.size(), 2u);
    EXPECT_EQ(price->sprites[1]->name, "coin");
    EXPECT_EQ(price->alignment, TextAlignment::Right);
    auto* progress = popup->Find("Progress")->Get<Image>();
    EXPECT_EQ(progress->FillAmount(), 1.0f);
    EXPECT_EQ(progress->fillMethod, FillMethod::Radial);
    auto* name = popup->Find("Name")->Get<TextInput>();
    EXPECT_EQ(popup->Find("Name/Text")->Get<Label>()->Text(), "Ada");
    EXPECT_EQ(name->characterLimit, 12);
    EXPECT_EQ(popup->Find("Close")->Get<UIRect>()->ScreenRect().Center(), glm::vec2(980, 1820));

    // The price label passes its click to the close button; the HUD below gets nothing.
    popup->Find("Close")->Get<Button>()->onClick.Add([view] { view->Hide(); });
    InputScript::Tap(*engine, {980, 1820});
    EXPECT_TRUE(view->IsHiding());
    Frames(10);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(hudClicks, 0);

    // With the popup gone the HUD button is on top again.
    InputScript::Tap(*engine, {980, 1820});
    EXPECT_EQ(hudClicks, 1);
}

}  // namespace
