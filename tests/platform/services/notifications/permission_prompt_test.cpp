/*
 * Runs the notification permission prompt inside a live engine. A request to the service puts a
 * prompt node among the engine's root objects, the test presses its buttons through onClick, and
 * the answer is read back from the data folder or the service. Frames have to pass between a
 * request or tap and its check.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "TempDir.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/services/notifications/PermissionPrompt.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/Label.h"

namespace {

namespace fs = std::filesystem;
using platform::DesktopNotificationService;
using platform::NotificationPermission;

// The permission asked on the prompt drawn over the game, answered by taps on its buttons.
class PermissionPromptTest : public pellmora::test::EngineTest {
protected:
    // The base SetUp comes first because InstallUi needs the engine, and the service is made once
    // the UI is in place.
    void SetUp() override {
        EngineTest::SetUp();
        platform::InstallUi(*engine);
        service = std::make_unique<DesktopNotificationService>(dataDir, "Pellmora",
                                                               platform::PermissionPrompt::OverTheGame("Pellmora"));
    }
    void TearDown() override {
        // The service goes before the engine, the reverse of the order in SetUp.
        service.reset();
        EngineTest::TearDown();
    }

    // Looks the prompts up afresh on each call, so no node pointer is kept across frames in which
    // a prompt may be removed.
    std::vector<platform::Node*> Prompts() const {
        std::vector<platform::Node*> out;
        for (platform::Node* root : engine->RootObjects())
            if (root->Name() == "NotificationPermission") out.push_back(root);
        return out;
    }
    // Invokes the handler directly, without any pointer input. A name that matches no button does
    // nothing, and the failure then shows in the checks that follow.
    void Tap(const std::string& name) {
        for (platform::Node* prompt : Prompts())
            for (auto* button : prompt->FindAllInTree<platform::Button>())
                if (button->node().Name() == name) button->onClick.Invoke();
        Frames(1);
    }

    pellmora::test::TempDir folder{"prompt"};
    const fs::path dataDir = folder.path() / "data";
    std::unique_ptr<DesktopNotificationService> service;
};

TEST_F(PermissionPromptTest, ThePromptStandsOverTheGameUntilThePlayerAnswers) {
    service->RequestPermission();
    Frames(1);
    ASSERT_EQ(Prompts().size(), 1u);
    platform::Canvas* canvas = Prompts()[0]->Get<platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->ownDrawOrder);
    EXPECT_GE(canvas->drawOrder, 1000) << "above every canvas of the game";
    std::vector<std::string> texts;
    for (auto* label : Prompts()[0]->FindAllInTree<platform::Label>()) texts.push_back(label->Text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Pellmora would like to send you notifications."), texts.end());

    // The game goes on under it, and asking again puts no second prompt.
    const std::int64_t frame = engine->Time().frameCount;
    Seconds(10.0);
    EXPECT_GT(engine->Time().frameCount, frame);
    service->RequestPermission();
    Frames(1);
    EXPECT_EQ(Prompts().size(), 1u);
    // Neither ten seconds of waiting nor a second request counts as an answer, so nothing is
    // stored until a tap.
    EXPECT_EQ(DesktopNotificationService::StoredPermission(dataDir), NotificationPermission::NotAsked);

    Tap("DontAllow");
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(DesktopNotificationService::StoredPermission(dataDir), NotificationPermission::Denied);
    // A denial does not block asking again: without a new prompt, the tap on Allow would find no
    // button and the permission would stay denied.
    service->RequestPermission();
    Frames(1);
    Tap("Allow");
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(service->IsPermissionGranted());
}

}  // namespace
