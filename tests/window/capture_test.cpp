// The capture tool: one transparent PNG per object, each drawn alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "RendererTest.h"
#include "TempDir.h"
#include "core/tools/SaveImage.h"
#include "platform/camera/Camera.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"

namespace pellmora::test {
namespace {

// Places two objects side by side in front of one camera and hands both to the capture tool, so
// each picture can be checked for the object it should show and for the neighbour it should not.
// The meshes differ in shape and in dominant colour, red against blue.
class CaptureTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        // The relative savePath set below does not land inside this data folder but beside it: the
        // tests look for the pictures in root / "icons".
        platform::Application::SetDataFolder(root / "data");
        platform::Node* eye = engine->CreateObject("CaptureCamera");
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->Add<platform::Camera>();
        tool = engine->CreateObject("Tool")->Add<SaveImage>();
        tool->captureCamera = camera;
        tool->savePath = "icons";
        crate = Place("Crate", crateMesh, {-2, 0, 0});
        ball = Place("Ball", ballMesh, {2, 0, 0});
        tool->objectsToCapture = {crate, ball};
    }

    platform::Node* Place(const std::string& name, platform::Mesh& mesh, glm::vec3 at) {
        platform::Node* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        // The holder gets a pointer to a mesh owned by the fixture, so that mesh has to stay alive
        // for as long as the object may be drawn.
        o->Add<platform::MeshHolder>()->mesh = &mesh;
        return o;
    }
    // Where a world point lands in a capture (top-down rows).
    glm::ivec2 InPicture(glm::vec3 world) const {
        const glm::vec3 s = camera->ScreenPointOf(world);
        // Screen y runs up, and 1919 is the last row of a 1920-row capture: y 0 gives row 1919, y
        // 960 gives row 959. The constant must change together with the capture height.
        return {static_cast<int>(s.x), 1919 - static_cast<int>(s.y)};
    }

    // Declared before root, which is initialised from it; members are initialised in order of
    // declaration.
    TempDir dir{"capture"};
    const std::filesystem::path root = dir.path();
    platform::Camera* camera = nullptr;
    SaveImage* tool = nullptr;
    platform::Mesh crateMesh{"crate", "box", {0.9f, 0.3f, 0.2f, 1}, {2, 2, 2}};
    platform::Mesh ballMesh{"ball", "sphere", {0.2f, 0.4f, 0.9f, 1}, {2, 2, 2}};
    platform::Node* crate = nullptr;
    platform::Node* ball = nullptr;
};

TEST_F(CaptureTest, EachObjectIsDrawnAloneOnTransparentBlack) {
    platform::LogCapture log;
    ASSERT_TRUE(tool->CaptureAllScreenshots());
    const platform::Pixels crateShot = LoadPng(root / "icons" / "Crate.png");
    const platform::Pixels ballShot = LoadPng(root / "icons" / "Ball.png");
    ASSERT_EQ(crateShot.width, 1080);
    ASSERT_EQ(crateShot.height, 1920);
    ASSERT_EQ(ballShot.width, 1080);

    // A corner pixel lies away from both objects, so it shows the bare background, whose colour
    // must be zero as well as its alpha.
    EXPECT_EQ(crateShot.At(5, 5), glm::u8vec4(0, 0, 0, 0));
    const glm::u8vec4 crateSeen =
        crateShot.At(InPicture(crate->transform().Position()).x, InPicture(crate->transform().Position()).y);
    EXPECT_EQ(crateSeen.a, 255);
    EXPECT_GT(crateSeen.r, crateSeen.b);
    EXPECT_EQ(crateShot.At(InPicture(ball->transform().Position()).x, InPicture(ball->transform().Position()).y).a, 0)
        << "the other object stays out of the picture";
    EXPECT_EQ(ballShot.At(InPicture(ball->transform().Position()).x, InPicture(ball->transform().Position()).y).a, 255);
    EXPECT_EQ(ballShot.At(InPicture(crate->transform().Position()).x, InPicture(crate->transform().Position()).y).a, 0);

    // Only fully opaque or fully clear pixels, soft edges included.
    for (std::size_t i = 3; i < ballShot.rgba.size(); i += 4)
        ASSERT_TRUE(ballShot.rgba[i] == 0 || ballShot.rgba[i] == 255);

    // The run leaves visibility as its last picture needed it: the crate stays hidden and the
    // ball, last in the list, stays shown.
    EXPECT_FALSE(crate->IsShown());
    EXPECT_TRUE(ball->IsShown());
    EXPECT_TRUE(
        log.Contains("Screenshot saved to: " + std::filesystem::absolute(root / "icons" / "Ball.png").string()));
}

TEST_F(CaptureTest, ASavePathLeavingTheGamesFolderIsRefused) {
    // An absolute path, one that climbs out at once, and one that begins with an ordinary folder
    // name yet reduces to ../elsewhere.
    for (const std::string path : {"/tmp/icons", "../icons", "icons/../../elsewhere"}) {
        // A new capture for each path starts the count at zero, so exactly one error is expected
        // per refusal.
        platform::LogCapture log;
        tool->savePath = path;
        EXPECT_FALSE(tool->CaptureAllScreenshots()) << path;
        EXPECT_EQ(log.CountContaining("savePath", platform::LogLevel::Error), 1) << path;
        EXPECT_TRUE(crate->IsShown()) << "nothing changes before the refusal";
    }
    EXPECT_FALSE(std::filesystem::exists(root / "icons"));
    EXPECT_FALSE(std::filesystem::exists(root.parent_path() / "icons"));
}

TEST_F(CaptureTest, TwoObjectsOfOneNameWriteOneFileAndTheLaterWins) {
    // The tool's list holds the nodes themselves, so both are still captured after the renaming.
    // Both write Crate.png, and as the ball comes second in the list, its picture is the one that
    // remains.
    ball->SetName("Crate");
    ASSERT_TRUE(tool->CaptureAllScreenshots());
    const platform::Pixels shot = LoadPng(root / "icons" / "Crate.png");
    ASSERT_EQ(shot.width, 1080);
    EXPECT_EQ(shot.At(InPicture(ball->transform().Position()).x, InPicture(ball->transform().Position()).y).a, 255);
    EXPECT_EQ(shot.At(InPicture(crate->transform().Position()).x, InPicture(crate->transform().Position()).y).a, 0);
}

}  // namespace
}  // namespace pellmora::test
