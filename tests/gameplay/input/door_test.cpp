/*
 * Moves box-shaped figures in and out of a door's trigger volume and watches the animator's "Open"
 * flag. Entries and exits reach AutomaticDoors through the physics step, so a position change has
 * no effect until a frame has run. The door keeps a list of those inside and closes a set delay
 * after the list becomes empty. Single tests cover delay, pause and list bookkeeping, while a
 * parameterised test replays timed entries and exits.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "gameplay/input/AutomaticDoors.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"

using namespace platform;

namespace {

// A door whose 2 x 2 x 2 volume sits at the origin, and figures that step in and out of it.
class DoorTest : public pellmora::test::EngineTest {
protected:
    static constexpr glm::vec3 kInside{0, 0, 0};
    // The volume reaches only 1 unit from the origin, so a figure 10 units away is well clear of
    // it.
    static constexpr glm::vec3 kOutside{10, 0, 0};

    void SetUp() override {
        EngineTest::SetUp();
        Node* go = engine->CreateObject("door");
        auto* volume = go->Add<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {2, 2, 2};
        door = go->Add<AutomaticDoors>();
        door->animator = go->CreateChild("leaves")->Add<Animator>();
    }

    Node* Figure(const char* name) {
        Node* go = engine->CreateObject(name);
        go->transform().SetPosition(kOutside);
        go->Add<BoxCollider>()->size = {0.5f, 1.8f, 0.5f};
        // Creation order matters: the timeline cases refer to figures by their index in this list.
        figures.push_back(go);
        return go;
    }

    // Moves a figure; the door hears of it at the next physics step.
    void Step(Node* figure, bool in) {
        figure->transform().SetPosition(in ? kInside : kOutside);
        Frames(1);
    }

    bool IsOpen() const { return door->animator->GetBool("Open"); }

    AutomaticDoors* door = nullptr;
    std::vector<Node*> figures;
};

TEST_F(DoorTest, StaysOpenWhileAnyoneIsInsideAndClosesAfterTheDelay) {
    Node* a = Figure("a");
    Node* b = Figure("b");
    Frames(2);
    EXPECT_FALSE(IsOpen());

    Step(a, true);
    EXPECT_TRUE(IsOpen());
    Step(b, true);
    Step(a, false);
    // Far longer than the close delay, so a door that closed after the first exit would be caught
    // here.
    Seconds(5);
    EXPECT_TRUE(IsOpen()) << "b is still inside";
    EXPECT_EQ(door->activeCharacters.size(), 1u);

    Step(b, false);
    // Together with the next wait this brackets the default delay: still open at 1.9 s, closed by
    // 2.05 s.
    Seconds(1.9);
    EXPECT_TRUE(IsOpen());
    Seconds(0.15);
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(door->activeCharacters.empty());
}

// One figure's comings and goings at the door, in seconds from the start.
struct Move {
    // Moves must be listed in ascending time, because the replay stops at the first one that is
    // not yet due.
    double at;
    // Index into the fixture's figures: 0 is "a", 1 is "b".
    int who;
    bool in;
};

struct TimelineCase {
    const char* name;
    float coolDown;
    std::vector<Move> moves;
    double closesAt;  // negative: still open at the end
};

class DoorTimelineTest : public DoorTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(DoorTimelineTest, ClosesOnlyACoolDownAfterTheLastExit) {
    const TimelineCase& c = GetParam();
    door->closeCoolDown = c.coolDown;
    Figure("a");
    Figure("b");
    const double start = engine->Time().unscaledTime;
    auto now = [&] { return engine->Time().unscaledTime - start; };

    std::size_t next = 0;
    double closedAt = -1;
    while (now() < 8.0) {
        // Applies every move that is due before the frame runs, so two moves with the same time
        // reach the door in the same physics step.
        while (next < c.moves.size() && c.moves[next].at <= now()) {
            const Move& m = c.moves[next++];
            figures[static_cast<std::size_t>(m.who)]->transform().SetPosition(m.in ? kInside : kOutside);
        }
        // Sampled before the frame so that the change from open to closed can be seen; only the
        // first such change is recorded.
        const bool wasOpen = IsOpen();
        Frames(1);
        if (wasOpen && !IsOpen() && closedAt < 0) closedAt = now();
        // Holds for these cases because none of them has an entry after its expected close.
        if (closedAt >= 0) {
            EXPECT_FALSE(IsOpen()) << "opened again at " << now();
        }
    }
    if (c.closesAt < 0) {
        EXPECT_LT(closedAt, 0) << "closed at " << closedAt;
        EXPECT_TRUE(IsOpen());
    } else {
        EXPECT_NEAR(closedAt, c.closesAt, 0.06);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Door, DoorTimelineTest,
    ::testing::Values(
        TimelineCase{"AnotherEntersBeforeTheClose", 2.0f, {{0, 0, true}, {1, 0, false}, {2, 1, true}}, -1},
        TimelineCase{"TwoLeaveOneSecondApart", 2.0f, {{0, 0, true}, {0, 1, true}, {1, 0, false}, {2, 1, false}}, 4.0},
        TimelineCase{"ReentryAndASecondExitRestartTheDelay",
                     2.0f,
                     {{0, 0, true}, {1, 0, false}, {2, 0, true}, {2.5, 0, false}},
                     4.5},
        TimelineCase{"ShortCoolDown", 0.5f, {{0, 0, true}, {1, 0, false}}, 1.5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DoorTest, TheCloseDelayRunsWhileTheGameIsPaused) {
    Node* a = Figure("a");
    Step(a, true);
    Step(a, false);
    // Time is stopped only after the exit, so the whole delay has to run on unscaled time.
    engine->SetTimeScale(0.0f);
    Seconds(2.1);
    EXPECT_FALSE(IsOpen());
}

// The physics world sends no exit for an object removed inside the volume, and the door only
// forgets a figure on its exit.
TEST_F(DoorTest, AFigureDestroyedInsideKeepsTheDoorOpen) {
    Node* a = Figure("a");
    Node* b = Figure("b");
    Step(a, true);
    Step(b, true);
    engine->Destroy(a);
    Frames(1);
    // This is the last exit the door will hear of, yet the entry for the destroyed figure remains,
    // so the list never empties and no close begins.
    Step(b, false);
    Seconds(5);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(door->activeCharacters.size(), 1u);
}

TEST_F(DoorTest, AFigureWithTwoCollidersIsListedOncePerEntry) {
    Node* a = Figure("a");
    auto* second = a->Add<BoxCollider>();
    second->center = {1.5f, 0, 0};
    second->size = {0.5f, 1.8f, 0.5f};
    // The first box is centred at x = -1 and the second at -1 + 1.5 = 0.5. Both overlap the
    // volume, which spans -1 to 1, and each adds its own entry for the same figure.
    a->transform().SetPosition({-1, 0, 0});  // both colliders inside
    Frames(1);
    EXPECT_EQ(door->activeCharacters.size(), 2u);

    // With the figure at 0 the second box spans 1.25 to 1.75, just outside. Its exit must remove
    // one entry and leave the other, or the door would close on a figure still inside.
    Step(a, true);  // the second collider is out again
    EXPECT_EQ(door->activeCharacters.size(), 1u);
    Seconds(3);
    EXPECT_TRUE(IsOpen());

    Step(a, false);
    Seconds(2.1);
    EXPECT_FALSE(IsOpen());
}

}  // namespace
