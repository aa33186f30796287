#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/GameConfig.h"
#include "gameplay/characters/BaseCharacter.h"
#include "gameplay/characters/ObjectAutoMove.h"
#include "platform/core/Node.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/PathRequester.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"

using namespace platform;

namespace {

// A kind of character: like customers and assistants it writes its speed factor before each
// order.
class Walker : public BaseCharacter {
public:
    float factor = 1.0f;
    void MoveTo(Transform* destination) override {
        speedMultiple = factor;
        BaseCharacter::MoveTo(destination);
    }
    void MoveTo(glm::vec3 point) override {
        speedMultiple = factor;
        BaseCharacter::MoveTo(point);
    }
};

float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// Heading of a forward vector in degrees, 0 along +z and 90 along +x.
float Heading(glm::vec3 forward) {
    float h = glm::degrees(std::atan2(forward.x, forward.z));
    return h < 0 ? h + 360.0f : h;
}

// A 24 x 16 floor with its top at y = 0, walked by characters at speed 4.
class MoveTest : public pellmora::test::EngineTest {
protected:
    static constexpr float kSpeed = 4.0f;

    void SetUp() override {
        EngineTest::SetUp();
        config.defaultCharacterSpeed = kSpeed;
        GameConfig::SetInstance(&config);
        Box("floor", {0, -0.1f, 0}, {24, 0.2f, 16}, BoxCollider::WalkableFloor);
        NavMesh::Of(*engine).Scan();
    }
    void TearDown() override {
        GameConfig::SetInstance(nullptr);
        EngineTest::TearDown();
    }

    Node* Box(const char* name, glm::vec3 center, glm::vec3 size, BoxCollider::NavRole role) {
        Node* go = engine->CreateObject(name);
        go->transform().SetPosition(center);
        auto* box = go->Add<BoxCollider>();
        box->size = size;
        box->navRole = role;
        return go;
    }

    // A character standing at `at`, its animator on a child as on the figure templates.
    Walker* Spawn(glm::vec3 at, bool withRequester = true) {
        Node* go = engine->CreateObject("walker");
        go->transform().SetPosition(at);
        if (withRequester) go->Add<PathRequester>();
        auto* walker = go->Add<Walker>();
        walker->animator = go->CreateChild("model")->Add<Animator>();
        walker->OnArrivedCallback.Add([this] { ++arrivals; });
        walker->OnStartCallback.Add([this] { ++starts; });
        return walker;
    }

    // Runs frames while the character is on its way, at most 800; false when it is still walking.
    bool WalkOut(Walker* walker) {
        return RunUntil([walker] { return !walker->IsMoving(); }, 800 * kFrame);
    }

    static bool Animating(Walker* walker) { return walker->animator->GetBool("IsMoving"); }
    static glm::vec3 Position(Walker* walker) { return walker->transform().Position(); }

    GameConfig config;
    int arrivals = 0;
    int starts = 0;
};

TEST_F(MoveTest, WalksAroundAWallToAPointAtTheConfiguredSpeedAndArrivesOnce) {
    // A wall across the floor with a way round at its north end.
    Box("wall", {0, 1, -2.5f}, {0.4f, 2, 11}, BoxCollider::Obstacle);
    NavMesh::Of(*engine).Scan();
    const glm::vec3 a{-6, 0, -3}, b{6, 0, -3};
    Walker* walker = Spawn(a);
    Frames(3);
    EXPECT_EQ(walker->speed, kSpeed);
    EXPECT_FALSE(Animating(walker)) << "standing still";

    walker->MoveTo(b);
    EXPECT_TRUE(walker->IsMoving());
    EXPECT_EQ(walker->startPosition, a);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(walker->path); }, 10 * kFrame));
    ASSERT_GE(walker->path->waypoints.size(), 3u) << "the path should bend round the wall";

    // On the first leg the character covers speed x physics time.
    Frames(1);
    const glm::vec3 from = Position(walker);
    const double t0 = engine->Time().fixedTime;
    Frames(20);
    EXPECT_NEAR(glm::distance(Position(walker), from), kSpeed * (engine->Time().fixedTime - t0), 1e-3);
    EXPECT_TRUE(Animating(walker));

    bool crossedTheWall = false;
    int frames = 0;
    while (walker->IsMoving() && frames++ < 800) {
        Frames(1);
        const glm::vec3 p = Position(walker);
        if (std::abs(p.x) < 0.2f && p.z < 3.0f) crossedTheWall = true;
    }
    EXPECT_FALSE(crossedTheWall);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_FALSE(walker->path);
    EXPECT_EQ(arrivals, 1);
    // A move to a point ends where the walk ends: within reach of the end, not snapped onto it.
    const float left = FlatDistance(Position(walker), b);
    EXPECT_LT(left, 0.5f);
    EXPECT_GT(left, 0.3f);
    // It faces along its last leg (from the wall's end down to b) and stands upright.
    const glm::vec3 forward = walker->transform().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_GT(glm::dot(forward, glm::normalize(b - glm::vec3(0, 0, 3.3f))), 0.99f);

    Frames(2);
    EXPECT_FALSE(Animating(walker));
    EXPECT_EQ(arrivals, 1);
}

enum class TargetFate { Stays, Moves, Destroyed };

struct TargetCase {
    const char* name;
    TargetFate fate;
};

class MoveToTargetTest : public MoveTest, public ::testing::WithParamInterface<TargetCase> {};

// The path is laid to where the target stood at the order; arrival snaps onto where it stands
// then, in x and z, and takes its heading.
TEST_P(MoveToTargetTest, ArrivalSnapsOntoTheTargetKeepingItsOwnHeight) {
    Node* bed = engine->CreateObject("bed");
    bed->transform().SetPosition({5, 0.7f, 4});
    // A heading past 90 degrees and a tilt that must not survive.
    bed->transform().SetRotation(glm::angleAxis(glm::radians(135.0f), glm::vec3(0, 1, 0)) *
                                 glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));
    Walker* walker = Spawn({-5, 0, -4});
    Frames(2);
    walker->MoveTo(&bed->transform());
    Frames(10);
    ASSERT_TRUE(walker->path);

    const TargetFate fate = GetParam().fate;
    if (fate == TargetFate::Moves) bed->transform().SetPosition({5, 0.7f, 6});
    if (fate == TargetFate::Destroyed) engine->Destroy(bed);
    ASSERT_TRUE(WalkOut(walker));
    EXPECT_EQ(arrivals, 1);

    const glm::vec3 p = Position(walker);
    EXPECT_NEAR(p.y, 0.0f, 0.1f) << "keeps its own height";
    const float heading = Heading(walker->transform().Forward());
    EXPECT_NEAR(walker->transform().Forward().y, 0.0f, 1e-5f);
    switch (fate) {
        case TargetFate::Stays:
            EXPECT_FLOAT_EQ(p.x, 5.0f);
            EXPECT_FLOAT_EQ(p.z, 4.0f);
            EXPECT_NEAR(heading, 135.0f, 0.01f);
            break;
        case TargetFate::Moves:
            EXPECT_FLOAT_EQ(p.x, 5.0f);
            EXPECT_FLOAT_EQ(p.z, 6.0f);
            EXPECT_NEAR(heading, 135.0f, 0.01f);
            break;
        case TargetFate::Destroyed: {
            // No snap: it stops short of where the target stood, facing the way it walked.
            const float left = FlatDistance(p, {5, 0, 4});
            EXPECT_LT(left, 0.5f);
            EXPECT_GT(left, 0.3f);
            EXPECT_NEAR(heading, Heading(glm::vec3(10, 0, 8)), 1.0f);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Move, MoveToTargetTest,
                         ::testing::Values(TargetCase{"Stays", TargetFate::Stays},
                                           TargetCase{"Moves", TargetFate::Moves},
                                           TargetCase{"Destroyed", TargetFate::Destroyed}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MoveTest, APathWithoutWaypointsArrivesAtTheNextStepWithoutWalking) {
    Node* bed = engine->CreateObject("bed");
    bed->transform().SetPosition({3, 0, 2});
    Walker* walker = Spawn({-3, 0, -2});
    Frames(2);
    walker->MoveTo(&bed->transform());
    // The package answers with an empty path in place of the real search.
    walker->pathRequester->Cancel();
    walker->OnPathComplete(PathResult{});
    Frames(1);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(Position(walker).x, 3.0f);
    EXPECT_FLOAT_EQ(Position(walker).z, 2.0f);
    Frames(40);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(Position(walker).x, 3.0f);
}

struct StopCase {
    const char* name;
    int framesBeforeStop;  // 0: while the path is still being searched
};

class StopMovingTest : public MoveTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopMovingTest, StopsWhereItIsWithoutArriving) {
    Walker* walker = Spawn({-8, 0, 0});
    Frames(2);
    walker->MoveTo(glm::vec3(8, 0, 0));
    Frames(GetParam().framesBeforeStop);
    walker->StopMoving();
    const glm::vec3 stopped = Position(walker);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_FALSE(walker->path);

    Frames(120);
    EXPECT_EQ(Position(walker), stopped);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_FALSE(Animating(walker));
}

INSTANTIATE_TEST_SUITE_P(Move, StopMovingTest,
                         ::testing::Values(StopCase{"WhileSearching", 0}, StopCase{"WhileWalking", 20}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ReplaceCase {
    const char* name;
    int framesBeforeSecondOrder;  // 0: the first path is still being searched
};

class NewOrderTest : public MoveTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(NewOrderTest, ReplacesTheRunningOrderFromWhereTheCharacterStands) {
    const glm::vec3 first{8, 0, -4}, second{-8, 0, 5};
    Walker* walker = Spawn({-8, 0, -4});
    Frames(2);
    walker->MoveTo(first);
    Frames(GetParam().framesBeforeSecondOrder);
    const glm::vec3 here = Position(walker);
    walker->MoveTo(second);
    EXPECT_EQ(walker->startPosition, here);
    EXPECT_EQ(starts, 2);

    ASSERT_TRUE(WalkOut(walker));
    EXPECT_EQ(arrivals, 1) << "the first order never arrives";
    EXPECT_LT(FlatDistance(Position(walker), second), 0.5f);
    Frames(40);
    EXPECT_EQ(arrivals, 1);
    EXPECT_LT(FlatDistance(Position(walker), second), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Move, NewOrderTest,
                         ::testing::Values(ReplaceCase{"WhileSearching", 0}, ReplaceCase{"WhileWalking", 30}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MoveTest, AFailedPathLeavesTheCharacterMarkedAsMovingUntilTheNextOrderOrAStop) {
    // An island that no path reaches.
    Box("island", {20, -0.1f, 0}, {4, 0.2f, 4}, BoxCollider::WalkableFloor);
    NavMesh::Of(*engine).Scan();
    LogCapture log;
    const glm::vec3 a{-4, 0, 0};
    Walker* walker = Spawn(a);
    Frames(3);

    walker->MoveTo(glm::vec3(20, 0, 0));
    Frames(120);
    EXPECT_EQ(log.Count("Path calculation failed: The target cannot be reached from the start point"), 1);
    EXPECT_EQ(log.CountContaining("Path calculation failed: ", LogLevel::Warning), 1);
    EXPECT_TRUE(walker->IsMoving());
    EXPECT_FALSE(walker->path);
    EXPECT_EQ(Position(walker), a);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(Animating(walker)) << "marked as moving, but standing still";

    // The next order starts afresh and arrives.
    walker->MoveTo(glm::vec3(4, 0, 0));
    ASSERT_TRUE(WalkOut(walker));
    EXPECT_EQ(arrivals, 1);
    EXPECT_LT(FlatDistance(Position(walker), {4, 0, 0}), 0.5f);

    // A stop ends it as well.
    walker->MoveTo(glm::vec3(20, 0, 0));
    Frames(20);
    ASSERT_TRUE(walker->IsMoving());
    walker->StopMoving();
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_EQ(log.CountContaining("Path calculation failed: ", LogLevel::Warning), 2);
}

struct OrderIgnoredCase {
    const char* name;
    bool withRequester;
    bool afterFirstFrame;
};

class IgnoredOrderTest : public MoveTest, public ::testing::WithParamInterface<OrderIgnoredCase> {};

TEST_P(IgnoredOrderTest, DoesNothingAtAll) {
    const glm::vec3 a{-4, 0, 0};
    Walker* walker = Spawn(a, GetParam().withRequester);
    if (GetParam().afterFirstFrame) Frames(2);
    walker->MoveTo(glm::vec3(4, 0, 0));
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_EQ(starts, 0);
    Frames(80);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_EQ(Position(walker), a);
    EXPECT_EQ(arrivals, 0);
}

INSTANTIATE_TEST_SUITE_P(Move, IgnoredOrderTest,
                         ::testing::Values(OrderIgnoredCase{"BeforeTheFirstFrame", true, false},
                                           OrderIgnoredCase{"WithoutAPathRequester", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct FactorCase {
    const char* name;
    float factor;
    float headingAfterOneStep;  // degrees, turning from +z toward +x
};

class SpeedFactorTest : public MoveTest, public ::testing::WithParamInterface<FactorCase> {};

// One physics step of 0.02 s: the factor scales the step and the turn toward the walking
// direction (a full turn once the turn factor reaches 1).
TEST_P(SpeedFactorTest, ScalesTheStepAndTheTurn) {
    const FactorCase& c = GetParam();
    const glm::vec3 a{-8, 0, 0};
    Walker* walker = Spawn(a);
    walker->factor = c.factor;
    Frames(2);
    walker->MoveTo(glm::vec3(8, 0, 0));
    EXPECT_EQ(walker->speedMultiple, c.factor);
    engine->Frame(0.02f);  // the path comes and one physics step walks it
    ASSERT_TRUE(walker->path);

    EXPECT_NEAR(Position(walker).x - a.x, kSpeed * c.factor * 0.02f, 1e-4f);
    EXPECT_NEAR(walker->CurrentSpeed(), kSpeed * c.factor, 1e-6f);
    EXPECT_NEAR(Heading(walker->transform().Forward()), c.headingAfterOneStep, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Move, SpeedFactorTest,
                         ::testing::Values(FactorCase{"Half", 0.5f, 8.33f}, FactorCase{"One", 1.0f, 17.08f},
                                           FactorCase{"Double", 2.0f, 35.50f}, FactorCase{"Six", 6.0f, 90.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// The follower walks to its target, stops within its stop distance, follows a target that
// moves, and stands still while the target is inactive.
TEST_F(MoveTest, FollowerWalksToItsTargetAndStopsNearIt) {
    Node* mark = engine->CreateObject("mark");
    mark->transform().SetPosition({5, 0, 4});
    Node* go = engine->CreateObject("follower");
    go->transform().SetPosition({-5, 0, 4});
    go->Add<PathRequester>();
    auto* follower = go->Add<ObjectAutoMove>();
    follower->targetPosition = &mark->transform();
    follower->stopDistance = 1.0f;

    Seconds(5.0);
    EXPECT_FALSE(follower->IsMoving());
    EXPECT_LE(FlatDistance(go->transform().Position(), mark->transform().Position()), 1.0f);

    mark->transform().SetPosition({5, 0, -4});
    Seconds(5.0);
    EXPECT_FALSE(follower->IsMoving());
    EXPECT_LE(FlatDistance(go->transform().Position(), mark->transform().Position()), 1.0f);

    mark->SetShown(false);
    glm::vec3 before = go->transform().Position();
    mark->transform().SetPosition({-5, 0, -4});
    Seconds(2.0);
    EXPECT_FALSE(follower->IsMoving());
    EXPECT_EQ(go->transform().Position(), before);
}

}  // namespace
