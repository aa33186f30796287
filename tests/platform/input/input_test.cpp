/*
 * Checks how queued pointer events become the state that components see in each frame. A watcher
 * component records pointer 0 in OnUpdate, and each test queues events or plays an InputScript
 * gesture, then compares the recording with one expected row per frame: down, held, up and y.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/InstallPhysicsAndInput.h"

using namespace platform;

namespace {

struct Seen {
    // `down` and `up` hold for the one frame of a transition. In the press frame `held` is already
    // true, and in the release frame it is already false.
    bool down, held, up;
    float y;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Seen. A
// press at 20 prints as "DH- y=20".
void PrintTo(const Seen& s, std::ostream* os) {
    *os << (s.down ? "D" : "-") << (s.held ? "H" : "-") << (s.up ? "U" : "-") << " y=" << s.y;
}

// What the game's components see: the state in OnUpdate and again in OnLateUpdate.
struct PointerWatcher : Component {
    std::vector<Seen>* seen = nullptr;
    Seen Now() const {
        return {Input::PointerPressed(0), Input::PointerHeld(0), Input::PointerReleased(0), Input::MousePosition().y};
    }
    void OnUpdate() override { seen->push_back(Now()); }
    // Relies on OnUpdate having run earlier in the same frame: it compares with the newest row,
    // and `seen` must not be empty.
    void OnLateUpdate() override { EXPECT_EQ(seen->back(), Now()); }
};

class InputTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallPhysicsAndInput(*engine);
        engine->CreateObject("watcher")->Add<PointerWatcher>()->seen = &seen;
        // This frame's row is thrown away, so that a test's first row belongs to its own events.
        Frames(1);
        seen.clear();
    }
    std::vector<Seen> seen;
};

TEST_F(InputTest, ATapIsPressedInOneFrameAndReleasedInTheNext) {
    InputScript::Tap(*engine, {10, 20});
    Frames(1);
    // Three rows after a single Frames(1) show that Tap runs two frames itself, one for the press
    // and one for the release.
    EXPECT_EQ(seen, (std::vector<Seen>{{true, true, false, 20}, {false, false, true, 20}, {false, false, false, 20}}));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, EventsQueuedTogetherStillTakeOneTransitionAFrame) {
    Input::QueuePress({0, 1});
    Input::QueueMove({0, 2});
    Input::QueueRelease({0, 3});
    Input::QueuePress({0, 4});
    Frames(4);
    // The move shares the press's frame, giving y 2, but the release waits for frame two and the
    // next press for frame three. Frame four has no event left and just stays held.
    EXPECT_EQ(seen,
              (std::vector<Seen>{
                  {true, true, false, 2}, {false, false, true, 3}, {true, true, false, 4}, {false, true, false, 4}}));
    EXPECT_EQ(Input::TouchCount(), 1);

    // A second press while held and a release while up only move the pointer.
    seen.clear();
    Input::QueuePress({0, 5});
    Frames(1);
    Input::QueueRelease({0, 6});
    Input::QueueRelease({0, 7});
    Frames(2);
    // The second release is no transition, so it does not wait a frame: its y of 7 already shows
    // in the row where the first one lifts the pointer.
    EXPECT_EQ(seen, (std::vector<Seen>{{false, true, false, 5}, {false, false, true, 7}, {false, false, false, 7}}));
}

TEST_F(InputTest, ADragMovesOneStepAFrameBetweenPressAndRelease) {
    InputScript::Drag(*engine, {50, 100}, {50, 500}, 4);
    // Four steps of (500 - 100) / 4 = 100 each, between a press frame at 100 and a release frame
    // at 500, make six rows.
    EXPECT_EQ(seen, (std::vector<Seen>{{true, true, false, 100},
                                       {false, true, false, 200},
                                       {false, true, false, 300},
                                       {false, true, false, 400},
                                       {false, true, false, 500},
                                       {false, false, true, 500}}));
}

TEST_F(InputTest, AHoldKeepsThePointerDownForItsFrames) {
    InputScript::Hold(*engine, {0, 9}, 3);
    EXPECT_EQ(seen,
              (std::vector<Seen>{
                  {true, true, false, 9}, {false, true, false, 9}, {false, true, false, 9}, {false, false, true, 9}}));
    EXPECT_FALSE(Input::PointerHeld(1));
}

}  // namespace
