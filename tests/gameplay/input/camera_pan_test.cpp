/*
 * Drives CameraPan with queued pointer input and checks the camera's z position and the recorded
 * velocity after every step. A drag turns vertical finger travel into movement along z, a release
 * lets the camera coast under drag, and a range bounds both. The base fixture has no location
 * loaded and so uses the rig's own range. The derived one loads a location through GameManager and
 * expects that location's range instead. Input is queued first and takes effect in the next engine
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "EngineTest.h"
#include "core/config/GameConfig.h"
#include "core/config/LevelConfig.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/input/CameraPan.h"
#include "gameplay/level/Level.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/ContentLibrary.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Image.h"

namespace pellmora::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The camera rig with no location loaded, so the rig's own range applies.
class CameraPanTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Pan speed 0.5 and drag 2 are the numbers behind the expected values below; a test that
        // needs large movements raises the speed itself.
        config.cameraPanSpeed = 0.5f;
        config.cameraDrag = 2.0f;
        GameConfig::SetInstance(&config);
        platform::Node* rig = engine->CreateObject("Camera");
        rig->transform().SetPosition({3.0f, 20.0f, 10.0f});
        rig->Add<platform::Camera>()->isMain = true;
        pan = rig->Add<CameraPan>();
        pan->panRange = {-20.0f, 40.0f};
        engine->Frame(kDt);
    }

    glm::vec3 CameraPosition() const { return pan->transform().Position(); }

    // Press at y0, one move per frame through the given heights; no release.
    void DragThrough(float y0, std::initializer_list<float> ys) {
        // The press gets a frame of its own, so the first move already has a starting point to
        // measure from. The x coordinate stays at 540, which leaves only vertical travel.
        platform::Input::QueuePress({540.0f, y0});
        engine->Frame(kDt);
        for (float y : ys) {
            platform::Input::QueueMove({540.0f, y});
            engine->Frame(kDt);
        }
    }
    void Release(float y) {
        platform::Input::QueueRelease({540.0f, y});
        engine->Frame(kDt);
    }

    GameConfig config;
    CameraPan* pan = nullptr;
};

TEST_F(CameraPanTest, DraggingUpMovesTheCameraTowardLowerZByTheFingersTravel) {
    // In numbers, 100 px × 0.5 / 60 is about 0.833 units, so z goes from 10 to about 9.167.
    DragThrough(900.0f, {960.0f, 1000.0f});
    // 60 px then 40 px at pan speed 0.5 and 1/60 s a frame.
    EXPECT_NEAR(CameraPosition().z, 10.0f - (60.0f + 40.0f) * 0.5f * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(CameraPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(CameraPosition().y, 20.0f);
    EXPECT_NEAR(pan->_velocity.y, 40.0f * 0.5f * kDt, 1e-6f) << "the last frame's movement";

    const float z = CameraPosition().z;
    // No release comes before this press. If travel were still measured from an older point, the
    // result would differ from the 60 px dragged here.
    DragThrough(1000.0f, {940.0f});
    EXPECT_NEAR(CameraPosition().z, z + 60.0f * 0.5f * kDt, 1e-5f) << "a new press starts from its own point";
}

TEST_F(CameraPanTest, TheCameraNeverLeavesTheRangeWhetherDraggedOrCoasting) {
    config.cameraPanSpeed = 40.0f;
    // At speed 40 a single 300 px move is worth 300 × 40 / 60 = 200 units, far more than the
    // 60-unit range, so the camera has to stop at the bound.
    DragThrough(100.0f, {400.0f, 700.0f, 1000.0f});
    EXPECT_FLOAT_EQ(CameraPosition().z, -20.0f);
    Release(1000.0f);
    // The velocity still points outward after the release, so the bound must also hold for five
    // seconds of coasting frames.
    for (int i = 0; i < 300; ++i) {
        engine->Frame(kDt);
        ASSERT_GE(CameraPosition().z, -20.0f);
    }

    DragThrough(1800.0f, {1200.0f, 600.0f});
    EXPECT_FLOAT_EQ(CameraPosition().z, 40.0f);
    Release(600.0f);
    for (int i = 0; i < 300; ++i) {
        engine->Frame(kDt);
        ASSERT_LE(CameraPosition().z, 40.0f);
    }
}

TEST_F(CameraPanTest, AfterReleaseTheCameraCoastsAndSlowsDownUntilItStops) {
    DragThrough(900.0f, {930.0f});
    // One 30 px move gives 30 × 0.5 / 60 = 0.25.
    const glm::vec3 recorded = pan->_velocity;
    ASSERT_GT(recorded.y, 0.0f);

    float z = CameraPosition().z;
    // The frame that handles the release is already the first coasting frame: velocity falls from
    // 0.25 to about 0.2417 in it. The frame counter below therefore starts at 1.
    Release(930.0f);
    // Each coasting frame keeps 1 − drag × dt of the velocity and moves by the fixed step.
    glm::vec3 expected = recorded * (1.0f - 2.0f * kDt);
    EXPECT_NEAR(pan->_velocity.y, expected.y, 1e-6f);
    EXPECT_NEAR(CameraPosition().z, z - expected.y * 0.5f * engine->Time().fixedStep, 1e-5f);

    int frames = 1;
    while (glm::length(pan->_velocity) > 0.0f && frames < 1000) {
        z = CameraPosition().z;
        const glm::vec3 before = pan->_velocity;
        engine->Frame(kDt);
        ++frames;
        // While the camera coasts, every frame must move it and keep the same share of the
        // velocity. In the frame that stops it, the velocity is set to zero outright, and the
        // branch below checks that it would have dropped under 0.01 anyway.
        if (glm::length(pan->_velocity) > 0.0f) {
            EXPECT_LT(CameraPosition().z, z);
            EXPECT_NEAR(pan->_velocity.y / before.y, 1.0f - 2.0f * kDt, 1e-5f);
        } else {
            EXPECT_LT(glm::length(before * (1.0f - 2.0f * kDt)), 0.01f) << "stops only below 0.01";
        }
    }
    // Solves 0.25 × (1 − 2/60)^n = 0.01 for n, which gives about 94.9 and rounds up to 95 frames.
    // One frame of tolerance absorbs rounding near the threshold.
    const int expectedFrames = static_cast<int>(std::ceil(std::log(0.01f / recorded.y) / std::log(1.0f - 2.0f * kDt)));
    EXPECT_NEAR(frames, expectedFrames, 1);

    z = CameraPosition().z;
    engine->Frame(kDt);
    // Compared exactly, because even a tiny remaining drift would mean the camera had not stopped.
    EXPECT_EQ(CameraPosition().z, z) << "stopped for good";
}

TEST_F(CameraPanTest, APressCatchesTheCoastingCamera) {
    DragThrough(900.0f, {930.0f});
    Release(930.0f);
    ASSERT_GT(glm::length(pan->_velocity), 0.0f);
    // The finger does not move after this press, so the press alone must clear the velocity.
    platform::Input::QueuePress({540.0f, 500.0f});
    engine->Frame(kDt);
    EXPECT_EQ(pan->_velocity, glm::vec3(0.0f));
}

TEST_F(CameraPanTest, ADragOverAScreenElementNeitherPansNorStopsTheCoasting) {
    DragThrough(900.0f, {930.0f});
    Release(930.0f);
    const glm::vec3 coasting = pan->_velocity;
    ASSERT_GT(coasting.y, 0.0f);

    platform::Node* panel = engine->CreateObject("Panel");
    // Screen elements are placed in pixels. The panel is centred on the press point, and the drag
    // strays only 40 px from there.
    panel->transform().SetPosition({540.0f, 500.0f, 0.0f});
    panel->Add<platform::Image>();
    const float z = CameraPosition().z;
    DragThrough(500.0f, {520.0f, 540.0f});
    // With the finger down on the panel, coasting is suspended: the velocity does not decay and
    // the camera does not move.
    EXPECT_EQ(pan->_velocity, coasting);
    EXPECT_EQ(CameraPosition().z, z);

    // The release frame applies a single step of drag, as if the time spent on the panel had not
    // passed.
    Release(540.0f);
    EXPECT_NEAR(pan->_velocity.y, coasting.y * (1.0f - 2.0f * kDt), 1e-6f) << "coasting goes on after the finger lifts";
}

// With a location loaded, its own range replaces the rig's.
class CameraPanInLocationTest : public CameraPanTest {
protected:
    void SetUp() override {
        CameraPanTest::SetUp();
        levelConfig.cameraPanRange = {-5.0f, 15.0f};
        levelConfig.levelTemplate = platform::TemplateRef(library, "camera_location");
        config.backgroundMusic = &music;
        // The manager's object stays off: only its location load runs, from inside a frame as
        // on the manager's first frame.
        platform::Node* managerObject = engine->CreateObject("GameManager");
        managerObject->SetShown(false);
        // The routine below reaches the manager through this static pointer, so it must be set
        // before any frame runs.
        GameManager::instance = managerObject->Add<GameManager>();
        GameManager::instance->levelConfigs = {&levelConfig};
        platform::RoutineService::RunAfterFrames(1, [] { GameManager::instance->LoadLevel(); });
        // Leaves enough time for the location load to finish; the tests cannot go on without a
        // current level.
        Seconds(2.2);
        ASSERT_NE(GameManager::instance->CurrentLevel(), nullptr);
        // Points the loaded level at the fixture's config, which holds the range from -5 to 15
        // that the test expects.
        GameManager::instance->CurrentLevel()->levelConfig = &levelConfig;
    }

    // Members are destroyed in reverse order, so the library outlives levelConfig, whose template
    // reference was made from it.
    platform::ContentLibrary library{std::filesystem::path(__FILE__).parent_path() / "fixtures"};
    LevelConfig levelConfig;
    platform::AudioClip music{"music", "", 60.0f};
};

TEST_F(CameraPanInLocationTest, TheLocationsRangeBoundsTheCamera) {
    EXPECT_EQ(pan->GetPanRange(), glm::vec2(-5.0f, 15.0f));
    config.cameraPanSpeed = 40.0f;
    // One 900 px move is worth 600 units at this speed, so the camera ends on the bound in a
    // single frame.
    DragThrough(100.0f, {1000.0f});
    EXPECT_FLOAT_EQ(CameraPosition().z, -5.0f);
    DragThrough(1800.0f, {100.0f});
    EXPECT_FLOAT_EQ(CameraPosition().z, 15.0f);
}

}  // namespace
}  // namespace pellmora::test
