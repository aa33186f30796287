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
        journal->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name() + at);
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
        GameObject* go = engine->CreateObject(name);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = trigger;
        go->AddComponent<ContactRecorder>()->journal = &journal;
        return box;
    }

    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;  // outlives the engine, whose shutdown may still report contacts
};

TEST_F(TriggerTest, ABoxSlidingThroughEntersAndLeavesOnTheStepsWhereItOverlaps) {
    Box("door", {0, 0, 0}, true);
    BoxCollider* walker = Box("walker", {-3.1f, 0, 0}, false);
    auto* slider = walker->gameObject().AddComponent<Slider>();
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
        {true, false, false, true},
        {false, true, false, true},
        {true, true, false, true},
        {false, false, false, false},
        {true, false, true, false},
    };
    // Each case far from the others.
    float x = 0.0f;
    for (const Case& c : cases) {
        x += 100.0f;
        BoxCollider* first = Box("a", {x, 0, 0}, c.firstTrigger);
        if (c.sameObject) {
            first->gameObject().AddComponent<BoxCollider>()->isTrigger = c.secondTrigger;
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
        engine->Destroy(&a->gameObject());
        engine->Destroy(&b->gameObject());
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

    visitor->gameObject().SetActive(false);
    EXPECT_EQ(Take(), (Journal{"door exit visitor @0.04", "visitor exit door @0.04"}));
    visitor->gameObject().SetActive(true);
    Frames(1);
    ASSERT_EQ(Take().size(), 2u);

    // Destroyed: out of the world from the request on; only the door hears of it.
    engine->Destroy(&visitor->gameObject());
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
    auto* recorder = visitor->gameObject().GetComponent<ContactRecorder>();
    // Destroyed from inside its own entry: the rest of the frame has no fixed step left.
    recorder->onEnter = [&](Collider&) { engine->Destroy(&visitor->gameObject()); };
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"door enter visitor @0.02", "visitor enter door @0.02", "door exit visitor @0.02"}));
}

TEST_F(TriggerTest, ByDefaultTheOtherSideIsNotToldOfARemoval) {
    Box("door", {0, 0, 0}, true);
    BoxCollider* visitor = Box("visitor", {0.5f, 0, 0}, false);
    Frames(1);
    Take();
    engine->Destroy(&visitor->gameObject());
    Box("other", {5, 0, 0}, false)->gameObject().SetActive(false);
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

TEST_F(TriggerTest, AColliderSwitchedOffByAnEarlierEntryHearsNothing) {
    BoxCollider* door = Box("door", {0, 0, 0}, true);
    Box("first", {0.5f, 0, 0}, false);
    BoxCollider* second = Box("second", {-0.5f, 0, 0}, false);
    door->gameObject().GetComponent<ContactRecorder>()->onEnter = [&](Collider& other) {
        if (other.gameObject().Name() == "first") second->gameObject().SetActive(false);
    };
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"door enter first @0.02", "first enter door @0.02"}));
    EXPECT_EQ(Physics::Current().OverlapCount(), 1);
}

}  // namespace
