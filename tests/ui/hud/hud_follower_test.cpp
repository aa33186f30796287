/*
 * Moves a target in world space, runs frames and reads back where the element that follows it ends
 * up in its parent strip. SetUp builds the camera, target and strip; Follower() then makes the
 * element under test and stores it in `element`, so it has to run before Local() is read. With the
 * camera as built here, a world coordinate times 192 is the expected local pixel coordinate,
 * unless clamping or an offset comes in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HudTest.h"
#include "platform/camera/Camera.h"
#include "ui/hud/WorldToScreenUIPosition.h"

namespace {

using platform::Node;

// An orthographic camera 10 units in front of the origin, 192 pixels to a world unit, with the
// origin at the centre of the screen; the follower's element sits in a strip centred there too,
// so its local position is its screen point less (540, 960).
class FollowerTest : public pellmora::test::HudTest {
protected:
    // The screen is 1920 pixels high and shows twice the orthographic size of 5, so 1920 / 10 =
    // 192.
    static constexpr float kPixelsPerUnit = 192.0f;

    void SetUp() override {
        HudTest::SetUp();
        auto camera = Node::Create("Camera");
        auto* c = camera->Add<platform::Camera>();
        c->orthographic = true;
        c->orthographicSize = 5.0f;
        c->isMain = true;
        camera->transform().SetPosition({0, 0, -10});
        engine->Adopt(std::move(camera));
        target = engine->CreateObject("Target");
        strip = engine->Adopt(Element("Strip", {0, 0}, {1080, 300}), canvas);
    }

    // Points `element` at the new object without destroying the one before, so a test that makes a
    // second follower destroys the first itself.
    WorldToScreenUIPosition* Follower(glm::vec2 localClamp, bool clamp = true, bool alwaysFollow = true) {
        auto o = Element("Label");
        auto* f = o->Add<WorldToScreenUIPosition>();
        f->target = &target->transform();
        f->localClamp = localClamp;
        f->activeLocalClamp = clamp;
        f->alwaysFollow = alwaysFollow;
        element = strip->AddChild(std::move(o));
        return f;
    }

    glm::vec3 Local() const { return element->transform().LocalPosition(); }

    Node* target = nullptr;
    Node* strip = nullptr;
    Node* element = nullptr;
};

TEST_F(FollowerTest, LocalXIsClampedToTheRangeAndYFollows) {
    struct Case {
        float localX;  // where the point lies, in the strip's pixels
        bool clamp;
        float drawnX;
    };
    const std::vector<Case> cases{{450, true, 300}, {-500, true, -300}, {120, true, 120}, {450, false, 450}};
    for (const Case& c : cases) {
        Follower({-300, 300}, c.clamp);
        // 450 pixels is 450 / 192 = 2.34375 units, which projects back to 450 and is then cut to
        // 300; y has no clamp and stays at 192.
        target->transform().SetPosition({c.localX / kPixelsPerUnit, 1.0f, 0.0f});
        Frames(1);
        EXPECT_NEAR(Local().x, c.drawnX, 1e-3f) << c.localX << (c.clamp ? " clamped" : "");
        EXPECT_NEAR(Local().y, kPixelsPerUnit, 1e-3f);
        EXPECT_EQ(Local().z, 0.0f);
        engine->Destroy(element);
        Frames(1);
    }
}

TEST_F(FollowerTest, OffsetIsScaledByTheTargetsOwnScale) {
    Follower({0, 0}, false);
    element->Get<WorldToScreenUIPosition>()->offset = {0.0f, 2.0f};
    // y is 0.5 + 2.0 x 1.5 = 3.5 units, or 672 pixels; the depth of 4 changes nothing under an
    // orthographic camera.
    target->transform().SetPosition({1.0f, 0.5f, 4.0f});
    target->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    Frames(1);
    // Three units above the target.
    EXPECT_NEAR(Local().x, 1.0f * kPixelsPerUnit, 1e-3f);
    EXPECT_NEAR(Local().y, 3.5f * kPixelsPerUnit, 1e-3f);
}

TEST_F(FollowerTest, FollowsEveryFrameOrPlacesItselfOnce) {
    WorldToScreenUIPosition* follower = Follower({-1000, 1000});
    Frames(1);
    target->transform().SetPosition({1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(Local().x, kPixelsPerUnit, 1e-3f);

    engine->Destroy(element);
    follower = Follower({-1000, 1000}, true, false);
    target->transform().SetPosition({-1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(Local().x, -kPixelsPerUnit, 1e-3f);
    // It switched itself off after placing, which is why the move to 2.0 below does not bring it
    // to 384.
    EXPECT_FALSE(follower->enabled());
    target->transform().SetPosition({2.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_NEAR(Local().x, -kPixelsPerUnit, 1e-3f) << "stays where it was placed";
}

TEST_F(FollowerTest, WithoutTargetOrCameraTheElementStays) {
    WorldToScreenUIPosition* follower = Follower({-1000, 1000});
    follower->target.Reset();
    element->transform().SetLocalPosition({25, 50, 0});
    Frames(1);
    EXPECT_EQ(Local(), glm::vec3(25, 50, 0));

    // The camera goes before the target is set again: with both present for a frame, the element
    // would be moved to the target's point.
    engine->Destroy(engine->FindRoot("Camera"));
    Frames(1);
    follower->target = &target->transform();
    Frames(1);
    EXPECT_EQ(Local(), glm::vec3(25, 50, 0)) << "no camera left to project with";
}

}  // namespace
