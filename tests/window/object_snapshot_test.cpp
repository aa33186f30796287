// A figure of meshes inside a screen: left out of the world pass, drawn alone into its element's
// picture when one is taken.
#include <gtest/gtest.h>

#include "RendererTest.h"
#include "platform/camera/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"
#include "platform/ui/ObjectSnapshot.h"

namespace pellmora::test {
namespace {

class ObjectSnapshotTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        platform::Node* eye = engine->CreateObject("MainCamera");
        eye->transform().SetPosition({0, 0, -10});
        eye->Add<platform::Camera>()->isMain = true;
        platform::Node* layer = Layer(0);
        frame = Rect(layer, {0, 400}, {400, 400}, "Frame");
        frame->Add<platform::Image>();
        snapshot = frame->Add<platform::ObjectSnapshot>();
        // The figure stands where the main camera looks, under the screen element.
        figure = engine->CreateObject("Figure", frame);
        figure->transform().SetPosition({0, 0, 0});
        figure->Add<platform::MeshHolder>()->mesh = &ball;
        platform::Node* lens = engine->CreateObject("Lens", frame);
        lens->transform().SetPosition({0, 0, -6});
        snapshot->subject = figure;
        snapshot->camera = lens->Add<platform::Camera>();
        Frames(1);
    }

    platform::Mesh ball{"ball", "sphere", {0.9f, 0.2f, 0.2f, 1}, {3, 3, 3}};
    platform::Node* frame = nullptr;
    platform::Node* figure = nullptr;
    platform::ObjectSnapshot* snapshot = nullptr;
};

// The colour the window is cleared to behind the world.
constexpr glm::vec3 kSky{158, 199, 219};

TEST_F(ObjectSnapshotTest, TheFigureIsDrawnInItsPictureOnlyAndRoundInASquare) {
    const platform::Pixels clear = Draw();
    EXPECT_TRUE(Near(At(clear, {540, 960}), kSky)) << "the world pass left it out";
    EXPECT_TRUE(Near(At(clear, {540, 1360}), kSky)) << "no picture before one is taken";

    snapshot->Take();
    ASSERT_TRUE(snapshot->HasPicture());
    const platform::Pixels p = Draw();
    const glm::vec3 centre = At(p, {540, 1360});
    EXPECT_GT(centre.r, 100.0f);
    EXPECT_LT(centre.b, 60.0f);
    EXPECT_TRUE(Near(At(p, {350, 1180}), kSky)) << "the picture is clear around the figure";
    // A square picture keeps the ball round: as wide as it is tall.
    auto red = [&p](glm::vec2 at) { return At(p, at).r > 100.0f && At(p, at).b < 100.0f; };
    float left = 540, top = 1360;
    while (red({left - 1, 1360})) --left;
    while (red({540, top + 1})) ++top;
    EXPECT_NEAR(540 - left, top - 1360, 6.0f);
    EXPECT_TRUE(Near(At(p, {540, 960}), kSky));
}

}  // namespace
}  // namespace pellmora::test
