/*
 * Tests the camera's conversions between world and screen, the choice of Camera::Main() and
 * loading a camera from a template. Projection checks cover both perspective and orthographic
 * mode, starting from a screen of 1080 by 1920, with pixels counted from the bottom left and z
 * holding depth. The test for Main() changes enabled, shown and destroyed state step by step, so
 * its later expectations build on the steps before them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <glm/glm.hpp>

#include "EngineTest.h"
#include "TempDir.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/content/ContentLibrary.h"

using namespace platform;

namespace {

class CameraTest : public pellmora::test::EngineTest {
protected:
    Camera* MakeCamera(bool orthographic, glm::vec3 position, glm::vec3 lookAt) {
        Node* go = engine->CreateObject("camera");
        go->transform().SetPosition(position);
        go->transform().LookAt(lookAt);
        auto* camera = go->Add<Camera>();
        camera->orthographic = orthographic;
        return camera;
    }

    // Takes away the part of the offset that lies along the ray; the length of what remains is the
    // perpendicular distance. It treats the ray as an endless line, so points behind the origin
    // need a separate check.
    static float DistanceToRay(const Ray& ray, glm::vec3 p) {
        const glm::vec3 d = glm::normalize(ray.direction);
        const glm::vec3 offset = p - ray.origin;
        return glm::length(offset - d * glm::dot(offset, d));
    }
};

TEST_F(CameraTest, ScreenPointsAndRaysAgreeWithTheWorld) {
    const glm::vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 0, 7}, {1, -2, -3}};
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera(orthographic, {2, 10, -12}, {0, 0, 0});
        camera->orthographicSize = 8.0f;
        const Transform& t = camera->transform();
        for (glm::vec3 p : points) {
            const glm::vec3 screen = camera->ScreenPointOf(p);
            EXPECT_NEAR(screen.z, glm::dot(p - t.Position(), t.Forward()), 1e-3f);
            const Ray ray = camera->RayThrough(glm::vec2(screen));
            EXPECT_LT(DistanceToRay(ray, p), 1e-3f) << orthographic << " " << p.x;
            EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f);  // in front of the origin
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_NEAR(glm::dot(ray.origin - t.Position(), t.Forward()), camera->nearClipPlane, 1e-4f);
            // screen still carries its depth in z, which is what lets a pixel lead back to a
            // single world point.
            const glm::vec3 back = camera->WorldPointAt(screen);
            EXPECT_LT(glm::length(back - p), 1e-3f);
        }

        // The middle of the screen looks straight ahead.
        const Ray centre = camera->RayThrough(glm::vec2(540, 960));
        EXPECT_LT(glm::length(centre.direction - t.Forward()), 1e-5f);
        EXPECT_LT(glm::length(centre.origin - (t.Position() + t.Forward() * camera->nearClipPlane)), 1e-4f);
        camera->SetEnabled(false);
    }
}

TEST_F(CameraTest, ScreenAxesPointRightAndUpFromTheBottomLeft) {
    // Looking along +z from the origin with a 90 degree view: at depth 2 the view is 4 high
    // and 4 * 1080/1920 wide.
    Camera* perspective = MakeCamera(false, {0, 0, 0}, {0, 0, 1});
    perspective->fieldOfView = 90.0f;
    // Half the view height at depth 2 is 2, so y = 1 lies halfway from the centre to the top: 960
    // + 0.5 * 960 = 1440.
    EXPECT_LT(glm::length(perspective->ScreenPointOf({0, 1, 2}) - glm::vec3(540, 1440, 2)), 1e-2f);
    EXPECT_LT(glm::length(perspective->ScreenPointOf({-1.125f, -2, 2}) - glm::vec3(0, 0, 2)), 1e-2f);

    Camera* flat = MakeCamera(true, {0, 0, 0}, {0, 0, 1});
    flat->orthographicSize = 10.0f;
    // orthographicSize is half the height, so the half width is 10 * 1080 / 1920 = 5.625 and this
    // point is the top right corner, whatever its depth.
    EXPECT_LT(glm::length(flat->ScreenPointOf({5.625f, 10, 3}) - glm::vec3(1080, 1920, 3)), 1e-2f);

    // A wider screen widens the view, not the height.
    Screen::SetSize(1920, 1080);
    // The half width is now 10 * 1920 / 1080 = 17.7778, while y = 10 is still the top edge.
    EXPECT_LT(glm::length(flat->ScreenPointOf({17.7778f, 10, 3}) - glm::vec3(1920, 1080, 3)), 1e-2f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    MakeCamera(false, {0, 0, 0}, {0, 0, 1});  // not marked
    Camera* disabled = MakeCamera(false, {0, 0, 0}, {0, 0, 1});
    disabled->isMain = true;
    disabled->SetEnabled(false);
    Camera* first = MakeCamera(false, {0, 0, 0}, {0, 0, 1});
    first->isMain = true;
    Camera* second = MakeCamera(false, {0, 0, 0}, {0, 0, 1});
    second->isMain = true;
    EXPECT_EQ(Camera::Main(), first);

    first->node().SetShown(false);
    EXPECT_EQ(Camera::Main(), second);
    disabled->SetEnabled(true);
    // The camera called disabled was created before second but enabled after it, so the order of
    // enabling decides.
    EXPECT_EQ(Camera::Main(), second);
    engine->Destroy(&second->node());
    Frames(1);
    EXPECT_EQ(Camera::Main(), disabled);
}

TEST_F(CameraTest, TemplatesAuthorEveryField) {
    pellmora::test::TempDir dir{"camera"};
    dir.Write("templates/rig.json", R"({"name": "rig", "components": [{"type": "Camera",
        "orthographic": true, "fieldOfView": 40, "orthographicSize": 12, "nearClipPlane": 1,
        "farClipPlane": 300, "isMain": true}]})");
    platform::ContentLibrary library(dir.path());
    auto rig = library.Clone("rig");

    auto* camera = rig->Get<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_EQ(camera->orthographicSize, 12.0f);
    EXPECT_EQ(camera->nearClipPlane, 1.0f);
    EXPECT_EQ(camera->farClipPlane, 300.0f);
    EXPECT_TRUE(camera->isMain);
    EXPECT_EQ(Camera::Main(), nullptr);  // not in the world yet
    // Adopt takes over the tree without rebuilding it, so the camera pointer taken earlier stays
    // valid.
    engine->Adopt(std::move(rig));
    EXPECT_EQ(Camera::Main(), camera);
}

}  // namespace
