#include <gtest/gtest.h>

#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Notice.h"
#include "toolkit_UiTest.h"

namespace pellmora::test {
namespace {

using namespace platform;

class NoticeTest : public UiTest {};

// The notice covers the game until OK: taps meant for the game under it go nowhere.
TEST_F(NoticeTest, CoversTheGameUntilItsOkIsTapped) {
    int gameClicks = 0;
    Node* gameButton = Box("GameButton", {0, -220}, {1000, 400});
    gameButton->Add<Button>()->onClick.Add([&] { ++gameClicks; });

    Ref<Node> notice = ShowNotice(*engine, "The saved game was put back from a backup");
    Frames(1);
    InputScript::Tap(*engine, Screen({-400, -220}));  // beside OK, over the game's button
    EXPECT_TRUE(notice);
    EXPECT_EQ(gameClicks, 0);

    InputScript::Tap(*engine, Screen({0, -220}));  // OK
    Frames(1);
    EXPECT_FALSE(notice);
    EXPECT_EQ(gameClicks, 0);
    InputScript::Tap(*engine, Screen({0, -220}));
    EXPECT_EQ(gameClicks, 1);
}

}  // namespace
}  // namespace pellmora::test
