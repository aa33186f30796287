#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "NavTest.h"
#include "platform/log/Log.h"

using namespace platform;
using pellmora::test::NavTest;

namespace {

// The room of most cases: a 20 × 12 floor (x from −10 to 10, z from −6 to 6) split by a wall
// at x = 0 with a doorway from z = 2 to z = 2 + width; characters cross from one half to the
// other along z = −3, well away from the doorway.
constexpr glm::vec3 kWest{-6, 0, -3};
constexpr glm::vec3 kEast{6, 0, -3};
constexpr float kDoorStart = 2.0f;

class DividedRoomTest : public NavTest {
protected:
    void BuildRoom(float doorway) {
        Floor("floor", {0, 0, 0}, {20, 12});
        if (doorway > 0) {
            Wall("wall south", 0, -6, kDoorStart);
            Wall("wall north", 0, kDoorStart + doorway, 6);
        } else {
            Wall("wall", 0, -6, 6);
        }
        Nav().Scan();
    }
};

struct DoorCase {
    const char* name;
    float doorway;
    bool passable;
};

class DoorwayTest : public DividedRoomTest, public ::testing::WithParamInterface<DoorCase> {};

// Erosion by the agent's radius closes any gap narrower than two radii (0.6 m).
TEST_P(DoorwayTest, PathCrossesTheWallOnlyThroughADoorwayWideEnough) {
    const DoorCase& c = GetParam();
    BuildRoom(c.doorway);
    const PathResult path = PathBetween(kWest, kEast);
    if (!c.passable) {
        EXPECT_TRUE(path.error);
        EXPECT_NE(path.errorText.find("cannot be reached"), std::string::npos) << path.errorText;
        EXPECT_TRUE(path.waypoints.empty());
        return;
    }
    ASSERT_FALSE(path.error) << path.errorText;
    ASSERT_GE(path.waypoints.size(), 3u) << "a straight line would go through the wall";
    EXPECT_LT(glm::distance(path.waypoints.front(), kWest), 0.1f);
    EXPECT_LT(glm::distance(path.waypoints.back(), kEast), 0.1f);
    for (const glm::vec3& p : path.waypoints) {
        EXPECT_NEAR(p.y, 0.0f, 0.15f);
        EXPECT_TRUE(p.x >= -10 && p.x <= 10 && p.z >= -6 && p.z <= 6) << p.x << "," << p.z;
    }
    const float radius = Nav().settings.agentRadius, slack = 0.15f;
    int crossings = 0;
    for (std::size_t i = 1; i < path.waypoints.size(); ++i) {
        const glm::vec3 a = path.waypoints[i - 1], b = path.waypoints[i];
        if ((a.x < 0) == (b.x < 0)) continue;
        ++crossings;
        const float z = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
        // Through the doorway, keeping the agent's radius from its posts.
        EXPECT_GE(z, kDoorStart + radius - slack);
        EXPECT_LE(z, kDoorStart + c.doorway - radius + slack);
    }
    EXPECT_EQ(crossings, 1);
}

INSTANTIATE_TEST_SUITE_P(Nav, DoorwayTest,
                         ::testing::Values(DoorCase{"Wide", 1.2f, true}, DoorCase{"Narrow", 0.4f, false},
                                           DoorCase{"None", 0.0f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Ask from inside a frame: in a component's update, and in an engine module that runs before
// the navigation mesh's own turn (input is such a module).
struct AskOnUpdate : Component {
    std::function<void()> ask;
    void OnUpdate() override {
        if (auto once = std::exchange(ask, nullptr)) once();
    }
};
struct AskBeforeFrame : EngineModule {
    std::function<void()> ask;
    void BeforeFrame(Engine&) override {
        if (auto once = std::exchange(ask, nullptr)) once();
    }
};

TEST_F(DividedRoomTest, AnUnreachableTargetIsAnsweredWithAnErrorInALaterFrame) {
    auto& earlyModule = engine->AddModule(std::make_unique<AskBeforeFrame>());
    BuildRoom(0);
    PathRequester* who = Character();
    auto* asker = who->node().Add<AskOnUpdate>();
    Frames(1);

    struct Moment {
        const char* name;
        std::function<void(std::function<void()>)> arm;
    };
    Answer previous;
    const std::vector<Moment> moments = {
        {"update", [&](std::function<void()> ask) { asker->ask = std::move(ask); }},
        {"earlier module", [&](std::function<void()> ask) { earlyModule.ask = std::move(ask); }},
        {"callback of an answer",
         [&](const std::function<void()>& ask) {
             Character("other")->RequestPath(kEast, kEast, [ask](const PathResult&) { ask(); });
         }},
    };
    for (const Moment& moment : moments) {
        Answer answer;
        std::int64_t askedIn = -1;
        moment.arm([&] {
            askedIn = engine->Time().frameCount;
            Ask(who, kWest, kEast, answer);
            EXPECT_FALSE(answer.result) << moment.name << ": answered within the call";
        });
        ASSERT_TRUE(AwaitAnswer(answer, 10)) << moment.name << ": the request never ended";
        EXPECT_TRUE(answer.result->error) << moment.name;
        EXPECT_GT(answer.frame, askedIn) << moment.name;
    }
}

TEST_F(NavTest, FloorThatAppearsIsWalkedOnceItsBoundsAreUpdated) {
    // Two floors sixteen metres apart; the bridge between them is not there at the scan, so
    // the tiles in the middle hold no ground at all.
    Floor("west", {-12, 0, 0}, {8, 6});
    Floor("east", {12, 0, 0}, {8, 6});
    BoxCollider* bridge = Floor("bridge", {0, 0, 0}, {18, 2});
    bridge->node().SetShown(false);
    Nav().Scan();
    const int tilesBefore = Nav().TileCount();
    const glm::vec3 from{-14, 0, 0}, to{14, 0, 0};
    EXPECT_TRUE(PathBetween(from, to).error);

    bridge->node().SetShown(true);
    Nav().UpdateBounds(bridge->WorldBounds());
    const PathResult across = PathBetween(from, to);
    ASSERT_FALSE(across.error) << across.errorText;
    EXPECT_GT(Nav().TileCount(), tilesBefore);
    for (const glm::vec3& p : across.waypoints)
        if (std::abs(p.x) < 8) {
            EXPECT_LE(std::abs(p.z), 1.0f) << "off the bridge at x " << p.x;
        }

    bridge->node().SetShown(false);
    Nav().UpdateBounds(bridge->WorldBounds());
    EXPECT_TRUE(PathBetween(from, to).error) << "the bridge is gone";
    EXPECT_EQ(Nav().TileCount(), tilesBefore);
}

TEST_F(DividedRoomTest, AsynchronousScanReportsRisingProgressAndSwapsTheMeshInAtTheEnd) {
    Floor("floor", {0, 0, 0}, {20, 12});
    Wall("wall south", 0, -6, kDoorStart);
    Wall("wall north", 0, kDoorStart + 1.2f, 6);
    Nav().settings.tilesPerFrame = 1;
    auto scan = Nav().ScanAsync();
    EXPECT_EQ(Nav().ScanAsync(), scan) << "a running scan is not started again";
    EXPECT_TRUE(Nav().IsScanning());

    std::vector<float> seen;
    for (int i = 0; i < 100 && !scan->isDone; ++i) {
        Frames(1);
        seen.push_back(scan->progress);
        if (!scan->isDone) {
            EXPECT_FALSE(Nav().HasMesh()) << "swapped in before the last tile";
        }
    }
    ASSERT_TRUE(scan->isDone);
    EXPECT_FLOAT_EQ(scan->progress, 1.0f);
    EXPECT_GE(seen.size(), 3u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_FALSE(Nav().IsScanning());
    EXPECT_FALSE(PathBetween(kWest, kEast).error);

    // The door is shut; until the new scan ends, the old mesh still answers.
    Wall("door", 0, kDoorStart, kDoorStart + 1.2f);
    scan = Nav().ScanAsync();
    EXPECT_FALSE(PathBetween(kWest, kEast).error);
    ASSERT_TRUE(RunUntil([&] { return scan->isDone; }, 10.0));
    EXPECT_TRUE(PathBetween(kWest, kEast).error);
}

TEST_F(NavTest, ARequestBeforeAnyMeshIsAnsweredWithAnErrorInALaterFrame) {
    Floor("floor", {0, 0, 0}, {10, 10});
    Answer answer;
    Ask(Character(), {-2, 0, 0}, {2, 0, 0}, answer);
    const std::int64_t askedIn = engine->Time().frameCount;
    EXPECT_FALSE(answer.result);
    ASSERT_TRUE(AwaitAnswer(answer));
    EXPECT_TRUE(answer.result->error);
    EXPECT_FALSE(answer.result->errorText.empty());
    EXPECT_GT(answer.frame, askedIn);
}

struct OffCase {
    const char* name;
    glm::vec3 from, to;
    const char* text;
};

class OffTheMeshTest : public NavTest, public ::testing::WithParamInterface<OffCase> {};

// The floor is a 10 × 10 square turned by 45°: a diamond whose corners reach 7.07 along the
// axes, while the corners of its bounding box are more than four metres off the floor.
TEST_P(OffTheMeshTest, PointsAwayFromTheGroundAreErrors) {
    const OffCase& c = GetParam();
    Floor("diamond", {0, 0, 0}, {10, 10}, 45.0f);
    Nav().Scan();
    const PathResult path = PathBetween(c.from, c.to);
    EXPECT_TRUE(path.error);
    EXPECT_NE(path.errorText.find(c.text), std::string::npos) << path.errorText;
}

INSTANTIATE_TEST_SUITE_P(
    Nav, OffTheMeshTest,
    ::testing::Values(OffCase{"StartFarAway", {40, 0, 40}, {0, 0, 0}, "start point"},
                      OffCase{"TargetFarAway", {0, 0, 0}, {40, 0, -40}, "target point"},
                      OffCase{"TargetHighAbove", {0, 0, 0}, {1, 10, 1}, "target point"},
                      OffCase{"TargetInTheBoundingBoxOnly", {0, 0, 0}, {6.5f, 0, 6.5f}, "target point"}),
    [](const auto& p) { return std::string(p.param.name); });

// The same request is answered again without a search, but never from a mesh or settings that
// have changed since: each change below turns the answer round.
TEST_F(DividedRoomTest, ARequestAskedAgainGetsTheAnswerOfTheMeshAsItIsNow) {
    BoxCollider* door = Wall("door", 0, kDoorStart, kDoorStart + 1.2f);
    door->node().SetShown(false);
    BuildRoom(1.2f);
    // From a little above the floor, so that narrower search extents lose the ground.
    const glm::vec3 from = kWest + glm::vec3(0, 1.5f, 0);
    auto shut = [&](bool closed) {
        door->node().SetShown(closed);
        return door->WorldBounds();
    };
    struct Change {
        const char* name;
        std::function<void()> make;
        const char* error;  // empty for a path
    };
    const std::vector<Change> changes = {
        {"as built", [] {}, ""},
        {"door shut, full scan", [&] { shut(true), Nav().Scan(); },
         "The target cannot be reached from the start point"},
        {"door open, bounds update", [&] { Nav().UpdateBounds(shut(false)); }, ""},
        {"two corners at most", [&] { Nav().settings.maxWaypoints = 2; },
         "The path has more corners than a path may hold"},
        {"corners back", [&] { Nav().settings.maxWaypoints = 256; }, ""},
        {"short search extents",
         [&] {
             Nav().settings.searchExtents = {2, 1, 2};
         },
         "There is no walkable ground near the start point"},
        {"extents back",
         [&] {
             Nav().settings.searchExtents = {2, 2, 2};
         },
         ""},
        {"door shut, scan over frames",
         [&] {
             shut(true);
             auto scan = Nav().ScanAsync();
             ASSERT_TRUE(RunUntil([&] { return scan->isDone; }, 10.0));
         },
         "The target cannot be reached from the start point"},
    };
    PathRequester* who = Character();
    for (const Change& change : changes) {
        change.make();
        std::vector<PathResult> answers;
        for (int time = 0; time < 2; ++time) {
            Answer answer;
            const std::int64_t askedIn = engine->Time().frameCount;
            Ask(who, from, kEast, answer);
            ASSERT_TRUE(AwaitAnswer(answer)) << change.name;
            EXPECT_GT(answer.frame, askedIn) << change.name << ": answered within the call";
            answers.push_back(*answer.result);
        }
        for (const PathResult& r : answers) {
            EXPECT_EQ(r.errorText, change.error) << change.name;
            EXPECT_EQ(r.error, *change.error != '\0') << change.name;
        }
        EXPECT_EQ(answers[0].waypoints, answers[1].waypoints) << change.name;
    }
}

TEST_F(NavTest, TurnedFloorIsWalkedToItsCorners) {
    Floor("diamond", {0, 0, 0}, {10, 10}, 45.0f);
    Nav().Scan();
    const PathResult path = PathBetween({-6, 0, 0}, {6, 0, 0});
    ASSERT_FALSE(path.error) << path.errorText;
    EXPECT_LT(glm::distance(path.waypoints.back(), glm::vec3(6, 0, 0)), 0.1f);
}

}  // namespace

// A floor a million metres wide would list some 10^10 tiles; it is refused from its bounds
// alone, with an error, and the ground beside it is still walked.
TEST_F(NavTest, FloorTooWideForTheMeshIsLeftOutBeforeItsTilesAreListed) {
    Floor("ground", {0, 0, 0}, {8, 6});
    Floor("endless", {0, -5, 0}, {1e6f, 1e6f});
    platform::LogCapture log;
    Nav().Scan();
    EXPECT_EQ(log.CountContaining("a floor spans more tiles than the mesh holds", platform::LogLevel::Error), 1);
    const PathResult walk = PathBetween({-3, 0, -2}, {3, 0, 2});
    EXPECT_FALSE(walk.error) << walk.errorText;
}
