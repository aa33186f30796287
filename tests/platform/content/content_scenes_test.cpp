/*
 * Loads the scenes of the "good" fixture into a running engine and checks what a component can see
 * when its OnCreate runs. A callback shared by all probes writes one line for each into a list,
 * whose text and order are then compared for both scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTypes.h"
#include "EngineTest.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/SceneManager.h"

using namespace platform;
using namespace content_test;

namespace {

class ContentScenesTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Probe::onCreate = [this](Probe& p) {
            // A dash stands for an empty reference, as in "lid target=Lid peer=-".
            std::string line =
                p.label + " target=" + (p.target ? p.target->Name() : "-") + " peer=" + (p.peer ? p.peer->label : "-");
            // Written in whole tenths, so a rate of 1.5 reads 15; a probe without settings adds
            // nothing.
            if (p.settings) line += " rate=" + std::to_string(static_cast<int>(p.settings->rate * 10));
            created.push_back(line);
        };
    }
    void TearDown() override {
        // The callback holds this, so it must not stay set once the test object is gone.
        Probe::onCreate = nullptr;
        EngineTest::TearDown();
    }

    ContentLibrary library{FixtureRoot("good")};
    std::vector<std::string> created;
};

TEST_F(ContentScenesTest, OnCreateSeesFieldsFilledAndRefsResolved) {
    library.InstallScenes(*engine);
    ASSERT_EQ(engine->Scenes().SceneCount(), 2);
    EXPECT_EQ(engine->Scenes().IndexOf("second"), 1);

    engine->Scenes().LoadImmediately(0);
    // World's probe is created before the UI root is in the world, yet already points into it.
    EXPECT_EQ(created, (std::vector<std::string>{
                           "world target=Panel peer=panel rate=15",
                           "crate target=Lid peer=lid",
                           "lid target=Lid peer=-",
                           "panel target=World peer=- rate=15",
                       }));
    EXPECT_NE(engine->FindRoot("World"), nullptr);
    EXPECT_NE(engine->FindRoot("UI"), nullptr);

    created.clear();
    engine->Scenes().LoadScene("second");
    Frames(1);
    EXPECT_EQ(created, (std::vector<std::string>{"solo target=Child peer=child", "child target=Grandchild peer=-"}));
    EXPECT_EQ(engine->Scenes().ActiveSceneName(), "second");
    EXPECT_EQ(engine->FindRoot("World"), nullptr);
}

}  // namespace
