/*
 * Loads a second scene over two root objects and checks that the tree whose child carries
 * DontDestroy is still there a frame later, while the other is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineTest.h"
#include "core/essentials/DontDestroy.h"
#include "platform/core/SceneManager.h"

namespace {

class DontDestroyTest : public pellmora::test::EngineTest {};

TEST_F(DontDestroyTest, KeepsItsObjectsTreeThroughASceneLoad) {
    engine->Scenes().SetScenes({"boot", "Main"}, [](int) { return std::vector<std::unique_ptr<platform::Node>>{}; });
    engine->Scenes().LoadImmediately(0);
    // The component sits on the child, yet its parent Boot has to survive with it.
    engine->CreateObject("Boot")->CreateChild("Keeper")->Add<DontDestroy>();
    engine->CreateObject("Splash");

    engine->Scenes().LoadScene("Main");
    Frames(1);
    ASSERT_NE(engine->FindRoot("Boot"), nullptr);
    EXPECT_NE(engine->FindRoot("Boot")->Find("Keeper"), nullptr);
    EXPECT_EQ(engine->FindRoot("Splash"), nullptr);
}

}  // namespace
