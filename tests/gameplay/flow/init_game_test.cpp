/*
 * Loads a boot scene built in code and checks three things: which boot object survives, how the
 * progress bar moves, and how the splash goes away. SetUp registers a scene builder that returns
 * the boot hierarchy for index 0 and a bare root otherwise. Each test loads scene 0, which fills
 * InitGame::Instance, then advances time and reads the bar and splash through that static pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/config/CharacterSkinConfig.h"
#include "flow_world.h"
#include "platform/core/SceneManager.h"
#include "platform/net/Network.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace {

using platform::Node;

// The boot scene built in code; the game scene is an empty root, so the boot sequence holds
// at its wait for the game manager and the bar's smoothing can be watched on its own.
class InitGameTest : public pellmora::test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // A static pointer carries over between tests. A boot component that finds another
        // instance in place removes itself, so a stale value could keep this test's boot object
        // from taking over.
        InitGame::Instance = nullptr;
        platform::Network::SetOverride(platform::NetworkReachability::ViaLocalNetwork);
        engine->Scenes().SetScenes({"boot", "Main"}, [this](int index) {
            std::vector<std::unique_ptr<Node>> roots;
            if (index == 0) {
                roots.push_back(BootRoot());
            } else {
                roots.push_back(Node::Create("MainRoot"));
            }
            return roots;
        });
    }

    // Returns a tree that is not yet in the engine, and the caller owns it. Both the scene builder
    // and the duplicate in the first test come from here, so the two copies differ in nothing but
    // age. They point at the same fixture-owned config and skins.
    std::unique_ptr<Node> BootRoot() {
        auto root = Node::Create("Boot");
        auto* init = root->Add<InitGame>();
        Node* splashObject = root->CreateChild("Splash");
        auto* splash = splashObject->Add<platform::View>();
        splash->category = platform::ViewCategory::Common;
        splash->id = static_cast<int>(ViewId::Common::Splash);
        Node* bar = splashObject->CreateChild("Bar");
        bar->Add<platform::UIRect>();
        auto* fill = bar->Add<platform::Image>();
        fill->fillMethod = platform::FillMethod::Horizontal;
        fill->SetFillAmount(0.0f);
        Node* offline = root->CreateChild("NoNetwork");
        auto* offlineView = offline->Add<platform::View>();
        offlineView->id = static_cast<int>(ViewId::Common::NoNetwork);
        offlineView->startHidden = true;
        init->splashView = splash;
        init->progressBar = fill;
        init->noNetworkPopup = offlineView;
        init->gameConfig = &config;
        init->characterSkinConfig = &skins;
        return root;
    }

    platform::Image* Bar() const { return InitGame::Instance->progressBar.Get(); }

    CharacterSkinConfig skins;
};

TEST_F(InitGameTest, TheFirstBootComponentLivesOnAndLaterCopiesRemoveThemselves) {
    engine->Scenes().LoadImmediately(0);
    InitGame* first = InitGame::Instance;
    ASSERT_NE(first, nullptr);
    Seconds(1.0);
    EXPECT_EQ(engine->Scenes().ActiveSceneIndex(), 1);
    ASSERT_NE(engine->FindRoot("Boot"), nullptr) << "the boot object survives the change to the game scene";
    EXPECT_EQ(GameConfig::Instance(), &config);
    EXPECT_EQ(CharacterSkinConfig::Instance(), &skins);

    // Adopting a second boot tree stands for the boot scene being loaded again while the first
    // object is still alive.
    engine->Adopt(BootRoot());
    EXPECT_EQ(InitGame::Instance, first);
    Frames(1);
    EXPECT_EQ(engine->FindRoot("Boot"), &first->node());
    // The duplicate needs a frame to disappear, so the roots are counted only after one has run.
    EXPECT_EQ(engine->RootObjects().size(), 2u);  // the first boot object and the game scene's root
}

TEST_F(InitGameTest, TheBarCoversItsShareOfTheGapToTheLoadProgressEachFrame) {
    engine->Scenes().LoadImmediately(0);
    InitGame::Instance->lerpSpeed = 2.0f;
    Seconds(1.0);
    for (int i = 0; i < 40; ++i) {
        const float before = Bar()->FillAmount();
        Frames(1);
        // Each frame closes kFrame × 2 of the gap that is left to 0.9. From 0.5 the gap is 0.4, so
        // the bar gains 0.8 × kFrame. The steps shrink with the gap, which is why the bar gets
        // close to 0.9 but stays below it.
        EXPECT_NEAR(Bar()->FillAmount(), before + (0.9f - before) * kFrame * 2.0f, 1e-5f);
    }
    EXPECT_LT(Bar()->FillAmount(), 0.9f);
    EXPECT_GT(Bar()->FillAmount(), 0.8f);
}

TEST_F(InitGameTest, HideFillsTheBarInOneSecondWithoutTheSmoothingThenHidesTheSplash) {
    engine->Scenes().LoadImmediately(0);
    Seconds(0.5);
    platform::View* splash = InitGame::Instance->splashView.Get();
    InitGame::Instance->Hide();
    const float start = Bar()->FillAmount();
    Seconds(0.5);
    EXPECT_GT(Bar()->FillAmount(), start);
    EXPECT_LT(Bar()->FillAmount(), 1.0f);
    EXPECT_TRUE(splash->IsVisible());
    Seconds(0.5);
    // Smoothing would only creep toward 1, so an exact 1 after one second shows that the closing
    // fill follows its own timing.
    EXPECT_FLOAT_EQ(Bar()->FillAmount(), 1.0f);
    EXPECT_TRUE(splash->IsHiding()) << "hidden with its animation";
    // The hide animation has finished by now, so the view is neither visible nor in transition.
    Seconds(0.5);
    EXPECT_FALSE(splash->IsVisible());
    EXPECT_FALSE(splash->IsHiding());
}

}  // namespace
