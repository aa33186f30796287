#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/InstallPhysicsAndInput.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

// Notes every contact of its object as "<self> enter <other> @<fixed time>".
struct ContactRecorder : Component {
    Journal* journal = nullptr;
    std::function<void(Collider&)> onEnter;
    void Note(const char* what, Collider& other) {
        char at[32];
        std::snprintf(at, sizeof at, " @%.2f", engine().Time().fixedTime);
        journal->push_back(node().Name() + " " + what + " " + other.node().Name() + at);
    }
    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
};

// Slides along x at a fixed speed, one move per physics step.
struct Slider : Component {
    float startX = 0.0f;
    float speed = 0.0f;
    void OnPhysicsStep() override {
        transform().SetPosition({startX + speed * static_cast<float>(engine().Time().fixedTime), 0, 0});
    }
};

class TriggerTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallPhysicsAndInput(*engine);
    }

    BoxCollider* Box(const char* name, glm::vec3 position, bool trigger) {
        Node* go = engine->CreateObject(name);
        go->transform().SetPosition(position);
        auto* box = go->Add<BoxCollider>();
        box->isTrigger = trigger;
        go->Add<ContactRecorder>()->journal = &journal;
        return box;
    }

    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;  // outlives the engine, whose shutdown may still report contacts
};

TEST_F(TriggerTest, ABoxSlidingThroughEntersAndLeavesOnTheStepsWhereItOverlaps) {
    Box("door", {0, 0, 0}, true);
    BoxCollider* walker = Box("walker", {-3.1f, 0, 0}, false);
    auto* slider = walker->node().Add<Slider>();
    slider->startX = -3.1f;
    slider->speed = 10.0f;
    // Unit boxes touch once the walker's x reaches -1 (after 0.21 s) and part once it passes
    // 1 (after 0.41 s); steps of 0.02 s in frames of 1/40 s fall at 0.22 and 0.42.
    Seconds(1.0);
    EXPECT_EQ(journal, (Journal{"door enter walker @0.22", "walker enter door @0.22", "door exit walker @0.42",
                                "walker exit door @0.42"}));
}

TEST_F(TriggerTest, PairsNeedATriggerAndTwoObjects) {
    struct Case {
        bool firstTrigger, secondTrigger, sameObject;
        bool reported;
    };
    const Case cases[] = {
        {true, false, false, true},   {false, true, false, true}, {true, true, false, true},
        {false, false, false, false}, {true, false, true, false},
    };
    // Each case far from the others.
    float x = 0.0f;
    for (const Case& c : cases) {
        x += 100.0f;
        BoxCollider* first = Box("a", {x, 0, 0}, c.firstTrigger);
        if (c.sameObject) {
            first->node().Add<BoxCollider>()->isTrigger = c.secondTrigger;
        } else {
            Box("b", {x + 0.5f, 0, 0}, c.secondTrigger);
        }
        Frames(2);
        EXPECT_EQ(Take().size(), c.reported ? 2u : 0u) << c.firstTrigger << c.secondTrigger << c.sameObject;
    }
}

TEST_F(TriggerTest, TurnedBoxesOverlapOnlyWhereTheyReallyMeet) {
    struct Case {
        const char* name;
        glm::vec3 eulerA, positionB, eulerB;
        bool overlap;
    };
    // Every pair lies within each other's world bounds; only the turned shapes tell them apart.
    const Case cases[] = {
        {"clear of a diamond's slanted face", {0, 45, 0}, {1.1f, 0, 1.1f}, {0, 0, 0}, false},
        {"across a diamond's slanted face", {0, 45, 0}, {0.7f, 0, 0.7f}, {0, 0, 0}, true},
        // Edge beside edge: no face of either box parts them, only an axis across two edges.
        {"edge clear of an edge", {45, 0, 0}, {-1.3f, 1.1f, 0.5f}, {45, 45, 0}, false},
        {"edge into an edge", {45, 0, 0}, {-0.78f, 0.66f, 0.3f}, {45, 45, 0}, true},
    };
    for (const Case& c : cases) {
        BoxCollider* a = Box("a", {0, 0, 0}, true);
        a->transform().SetEulerAngles(c.eulerA);
        BoxCollider* b = Box("b", c.positionB, false);
        b->transform().SetEulerAngles(c.eulerB);
        EXPECT_TRUE(a->WorldBounds().Intersects(b->WorldBounds())) << c.name;
        EXPECT_EQ(a->Overlaps(*b), c.overlap) << c.name;
        EXPECT_EQ(b->Overlaps(*a), c.overlap) << c.name;
        Frames(2);
        EXPECT_EQ(Take().size(), c.overlap ? 2u : 0u) << c.name;
        engine->Destroy(&a->node());
        engine->Destroy(&b->node());
        Frames(1);
        Take();
    }
}

TEST_F(TriggerTest, LeavingTheWorldEndsThePairWithAnExit) {
    Physics::Current().reportExitOnRemoval = true;
    Box("door", {0, 0, 0}, true);
    BoxCollider* visitor = Box("visitor", {0.5f, 0, 0}, false);
    Frames(1);
    ASSERT_EQ(Take().size(), 2u);

    // Switched off: both sides are told at once, and the pair comes back when it returns.
    visitor->SetEnabled(false);
    EXPECT_EQ(Take(), (Journal{"door exit visitor @0.02", "visitor exit door @0.02"}));
    visitor->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"door enter visitor @0.04", "visitor enter door @0.04"}));

    visitor->node().SetShown(false);
    EXPECT_EQ(Take(), (Journal{"door exit visitor @0.04", "visitor exit door @0.04"}));
    visitor->node().SetShown(true);
    Frames(1);
    ASSERT_EQ(Take().size(), 2u);

    // Destroyed: out of the world from the request on; only the door hears of it.
    engine->Destroy(&visitor->node());
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"door exit visitor @0.08"}));
    Frames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Physics::Current().OverlapCount(), 0);
}

TEST_F(TriggerTest, AnObjectDestroyedBetweenStepsIsReportedWhenItGoes) {
    Physics::Current().reportExitOnRemoval = true;
    Box("door", {0, 0, 0}, true);
    BoxCollider* visitor = Box("visitor", {0.5f, 0, 0}, false);
    auto* recorder = visitor->node().Get<ContactRecorder>();
    // Destroyed from inside its own entry: the rest of the frame has no fixed step left.
    recorder->onEnter = [&](Collider&) { engine->Destroy(&visitor->node()); };
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"door enter visitor @0.02", "visitor enter door @0.02", "door exit visitor @0.02"}));
}

TEST_F(TriggerTest, ByDefaultTheOtherSideIsNotToldOfARemoval) {
    Box("door", {0, 0, 0}, true);
    BoxCollider* visitor = Box("visitor", {0.5f, 0, 0}, false);
    Frames(1);
    Take();
    engine->Destroy(&visitor->node());
    Box("other", {5, 0, 0}, false)->node().SetShown(false);
    Frames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Physics::Current().OverlapCount(), 0);

    // A collider moved out of the trigger still leaves normally.
    BoxCollider* walker = Box("walker", {0.5f, 0, 0}, false);
    Frames(1);
    Take();
    walker->transform().SetPosition({3, 0, 0});
    Frames(1);
    EXPECT_EQ(Take().size(), 2u);
}

// Only colliders that moved (or arrived) are looked at after a step; every other pair keeps its
// state. Each case starts a door and a walker, lets a step pass, acts, and reads what the next
// steps report.
TEST_F(TriggerTest, MovingRestingRemovedAndReenabledCollidersReportAsTheyOverlap) {
    enum class Act { Nothing, MoveWalker, MoveDoor, MoveCarrier, OffAndOn, OffMoveOutOn };
    struct Case {
        const char* name;
        glm::vec3 walkerAt;
        bool onCarriedChild;  // the walker's box sits on a child of a "carrier" object
        float doorSize;
        Act act;
        glm::vec3 to;
        bool startsInside;
        Journal after;
        int overlapsAfter;
    };
    const Journal enter{"door enter walker", "walker enter door"};
    const Journal exit{"door exit walker", "walker exit door"};
    const Case cases[] = {
        {"resting inside", {0.5f, 0, 0}, false, 1.0f, Act::Nothing, {}, true, {}, 1},
        {"resting apart", {5, 0, 0}, false, 1.0f, Act::Nothing, {}, false, {}, 0},
        {"walker moves in", {5, 0, 0}, false, 1.0f, Act::MoveWalker, {0.5f, 0, 0}, false, enter, 1},
        {"walker moves out", {0.5f, 0, 0}, false, 1.0f, Act::MoveWalker, {5, 0, 0}, true, exit, 0},
        {"walker jumps across the world", {0.5f, 0, 0}, false, 1.0f, Act::MoveWalker, {900, 0, -700}, true, exit, 0},
        {"door moves onto a resting walker", {5, 0, 0}, false, 1.0f, Act::MoveDoor, {5.5f, 0, 0}, false, enter, 1},
        {"parent carries the walker in", {5, 0, 0}, true, 1.0f, Act::MoveCarrier, {0.5f, 0, 0}, false, enter, 1},
        {"walker moves within the door", {0.2f, 0, 0}, false, 1.0f, Act::MoveWalker, {-0.3f, 0, 0}, true, {}, 1},
        {"switched off and on inside", {0.5f, 0, 0}, false, 1.0f, Act::OffAndOn, {}, true, enter, 1},
        {"switched off, moved out, on", {0.5f, 0, 0}, false, 1.0f, Act::OffMoveOutOn, {5, 0, 0}, true, {}, 0},
        {"walker enters a door wider than the grid",
         {300, 0, 0},
         false,
         400.0f,
         Act::MoveWalker,
         {150, 0, 150},
         false,
         enter,
         1},
    };
    // Names and kinds only: the steps' times are covered above.
    auto plain = [](const Journal& j) {
        Journal out;
        for (const std::string& line : j) out.push_back(line.substr(0, line.find(" @")));
        return out;
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on its own strip of the world.
        z += 2000.0f;
        const glm::vec3 base{0, 0, z};
        BoxCollider* door = Box("door", base, true);
        door->size = glm::vec3(c.doorSize, 1.0f, c.doorSize);
        Node* carrier = nullptr;
        BoxCollider* walker = nullptr;
        if (c.onCarriedChild) {
            carrier = engine->CreateObject("carrier");
            carrier->transform().SetPosition(base);
            Node* child = carrier->CreateChild("walker");
            child->transform().SetLocalPosition(c.walkerAt);
            walker = child->Add<BoxCollider>();
            child->Add<ContactRecorder>()->journal = &journal;
        } else {
            walker = Box("walker", base + c.walkerAt, false);
        }
        Frames(1);
        EXPECT_EQ(plain(Take()), c.startsInside ? enter : Journal{});

        switch (c.act) {
            case Act::Nothing: break;
            case Act::MoveWalker: walker->transform().SetPosition(base + c.to); break;
            case Act::MoveDoor: door->transform().SetPosition(base + c.to); break;
            case Act::MoveCarrier: carrier->transform().SetPosition(base + c.to - c.walkerAt); break;
            case Act::OffAndOn:
                walker->SetEnabled(false);
                Frames(1);
                walker->SetEnabled(true);
                break;
            case Act::OffMoveOutOn:
                walker->SetEnabled(false);
                Frames(1);
                walker->transform().SetPosition(base + c.to);
                Frames(1);
                walker->SetEnabled(true);
                break;
        }
        Frames(3);
        EXPECT_EQ(plain(Take()), c.after);
        EXPECT_EQ(Physics::Current().OverlapCount(), c.overlapsAfter);

        engine->Destroy(&door->node());
        engine->Destroy(carrier ? carrier : &walker->node());
        Frames(1);
        Take();
    }
}

TEST_F(TriggerTest, AColliderSwitchedOffByAnEarlierEntryHearsNothing) {
    BoxCollider* door = Box("door", {0, 0, 0}, true);
    Box("first", {0.5f, 0, 0}, false);
    BoxCollider* second = Box("second", {-0.5f, 0, 0}, false);
    door->node().Get<ContactRecorder>()->onEnter = [&](Collider& other) {
        if (other.node().Name() == "first") second->node().SetShown(false);
    };
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"door enter first @0.02", "first enter door @0.02"}));
    EXPECT_EQ(Physics::Current().OverlapCount(), 1);
}

}  // namespace
