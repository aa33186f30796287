/*
 * Writes a template and an audio clip as JSON, clones the template through the content library and
 * checks that the authored values arrive in the component fields. The path runs from file to
 * library to node tree, and then by child name and component type to single fields. Names and
 * values in the JSON and in the checks must be changed together, since nothing else links them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "EngineTest.h"
#include "core/audio/ButtonClickSound.h"
#include "core/essentials/BoxColliderGizmo.h"
#include "core/essentials/DontDestroy.h"
#include "core/essentials/LifecycleEvents.h"
#include "core/essentials/Mover.h"
#include "core/essentials/PointerDownUpHandler.h"
#include "core/essentials/Scaler.h"
#include "core/essentials/SelfDestroy.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "TempDir.h"
#include "platform/ui/Button.h"

namespace {

// Designers place these components with their fields in templates and scenes.
class SmallContentTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An ofstream does not create missing folders; without these two calls the writes below
        // would fail silently.
        std::filesystem::create_directories(dir.path() / "templates");
        std::filesystem::create_directories(dir.path() / "audio");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a library reads it.
        std::ofstream(dir.path() / "audio/click.json") << R"({"type": "AudioClip", "name": "click", "length": 0.2})";
        // Covers the different kinds of field: flags, numbers, vectors, enum names, nested values,
        // a reference to a sibling node and a reference to an asset. SelfDestroy and the other
        // components sit together on one node, so each has to pick out its own entry.
        std::ofstream(dir.path() / "templates/widgets.json") << R"({
          "name": "Widgets",
          "components": [{"type": "DontDestroy"}],
          "children": [
            {"name": "Goal", "transform": {"position": [4, 0, 0]}},
            {"name": "Lift", "components": [
              {"type": "Mover", "playOnEnable": true, "startDelay": {"useRandomValue": true, "valueRange": [0.5, 1.5]},
               "duration": {"value": 2}, "target": {"ref": "Goal"}, "ease": "Linear", "loopType": "PingPong",
               "loops": -1, "_startPosition": [1, 2, 3]},
              {"type": "Scaler", "playOnEnable": false, "startScale": [1, 1, 1], "endScale": [2, 2, 2],
               "duration": 0.5, "ease": "OutBack", "startDelay": 0.1, "loops": true, "loopCount": 3,
               "loopType": "Incremental"},
              {"type": "SelfDestroy", "lifeTime": 4},
              {"type": "LifecycleEvents", "whenCreated": true, "whenDestroyed": true},
              {"type": "BoxColliderGizmo", "gizmoColor": [0, 1, 0, 0.5], "showGizmo": false}
            ]},
            {"name": "Buy", "components": [
              {"type": "Button", "interactable": false},
              {"type": "PointerDownUpHandler"},
              {"type": "ButtonClickSound"},
              {"type": "AudioSource", "clip": {"asset": "audio/click"}, "outputGroup": "SFX", "loop": true,
               "volume": 0.5, "playOnCreate": false}
            ]}
          ]
        })";
    }

    pellmora::test::TempDir dir;
};

TEST_F(SmallContentTest, AuthoredFieldsReachTheComponents) {
    // Declared before the clone, so the nodes are destroyed first and the library that made them
    // afterwards.
    platform::ContentLibrary library(dir.path());
    std::unique_ptr<platform::Node> widgets = library.Clone("widgets");
    ASSERT_NE(widgets->Get<DontDestroy>(), nullptr);

    platform::Node* lift = widgets->Find("Lift");
    // Looked up by type on the node and asserted before use, because a type that failed to load
    // would otherwise end in a null dereference.
    auto* mover = lift->Get<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->playOnEnable);
    EXPECT_TRUE(mover->startDelay.useRandomValue);
    // 0.5 and 1.5 are exact in a float, so the vectors can be compared directly.
    EXPECT_EQ(mover->startDelay.valueRange, glm::vec2(0.5f, 1.5f));
    EXPECT_EQ(mover->duration.value, 2.0f);
    // The reference names a node, but the field holds that node's transform. It must point into
    // this clone, so the address is compared and not the position.
    EXPECT_EQ(mover->target.Get(), &widgets->Find("Goal")->transform());
    EXPECT_EQ(mover->ease, platform::Ease::Linear);
    EXPECT_EQ(mover->loopType, platform::RepeatKind::PingPong);
    EXPECT_EQ(mover->loops, -1);
    EXPECT_EQ(mover->_startPosition, glm::vec3(1, 2, 3));

    auto* scaler = lift->Get<Scaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FALSE(scaler->playOnEnable);
    EXPECT_EQ(scaler->endScale, glm::vec3(2.0f));
    EXPECT_EQ(scaler->ease, platform::Ease::OutBack);
    // 0.1 has no exact binary form, so this check allows a few units in the last place.
    EXPECT_FLOAT_EQ(scaler->startDelay, 0.1f);
    EXPECT_TRUE(scaler->loops);
    EXPECT_EQ(scaler->loopCount, 3);
    EXPECT_EQ(scaler->loopType, platform::RepeatKind::Incremental);

    EXPECT_EQ(lift->Get<SelfDestroy>()->lifeTime, 4.0f);
    auto* events = lift->Get<LifecycleEvents>();
    EXPECT_TRUE(events->whenCreated);
    // Left out of the JSON, so the field keeps its default while its two neighbours are set.
    EXPECT_FALSE(events->whenEnabled);
    EXPECT_TRUE(events->whenDestroyed);
    auto* gizmo = lift->Get<BoxColliderGizmo>();
    EXPECT_EQ(gizmo->gizmoColor, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_FALSE(gizmo->showGizmo);

    platform::Node* buy = widgets->Find("Buy");
    EXPECT_FALSE(buy->Get<platform::Button>()->interactable);
    EXPECT_NE(buy->Get<PointerDownUpHandler>(), nullptr);
    EXPECT_NE(buy->Get<ButtonClickSound>(), nullptr);
    auto* source = buy->Get<platform::AudioSource>();
    // The clip is written as a path without extension, audio/click, and resolves to the object
    // loaded from audio/click.json. The pointer is asserted first because the next checks read
    // through it.
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name, "click");
    EXPECT_FLOAT_EQ(source->clip->length, 0.2f);
    EXPECT_EQ(source->outputGroup, "SFX");
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->volume, 0.5f);
    EXPECT_FALSE(source->playOnCreate);
}

}  // namespace
