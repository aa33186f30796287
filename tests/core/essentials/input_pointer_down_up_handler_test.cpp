/*
 * Plays scripted pointer actions against a held-button handler and compares the frames at which
 * its repeat event fired. A table row lists the actions by frame, and one loop applies them,
 * advances the engine and checks the event counts and the final pressed state. Two further tests
 * cover how the handler finds its button and what happens to a running repeat when its object is
 * hidden or destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "core/essentials/PointerDownUpHandler.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Button.h"

namespace {

enum class Act { Down, Up, Exit, Pause, Lock };

// Steps that share a frame are applied in list order, so a row can lock the button just before
// pressing it.
struct Step {
    int frame;  // applied once this many frames have run
    Act act;
};

// The frames in fires count from the start of the row, not from the engine's start.
struct HoldCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> fires;  // frames at which whilePointerPressed ran
    int downs;
    int ups;
    bool pressedAtEnd;
};

class PointerDownUpHandlerTest : public pellmora::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeHandler();
    }

    // A fresh button with its handler, in place of the last one.
    void MakeHandler() {
        if (handler) {
            // The old object is destroyed and one frame run before the new one is made, so a
            // repeat left from the last row cannot add to the new counts.
            engine->Destroy(&handler->node());
            Frames(1);
        }
        fires.clear();
        downs = ups = 0;
        platform::Node* object = engine->CreateObject("BuyButton");
        button = object->Add<platform::Button>();
        handler = object->Add<PointerDownUpHandler>();
        handler->whilePointerPressed.Add([this] { fires.push_back(static_cast<int>(engine->Time().frameCount)); });
        handler->onPointerDown.Add([this] { ++downs; });
        handler->onPointerUp.Add([this] { ++ups; });
    }

    void Apply(Act act) {
        const platform::PointerEvent e;
        switch (act) {
            case Act::Down: handler->OnPointerDown(e); break;
            case Act::Up: handler->OnPointerUp(e); break;
            case Act::Exit: handler->OnPointerExit(e); break;
            // A pause ends the press without an up event: the paused row expects no ups and yet
            // isPressed() is false.
            case Act::Pause: engine->SetPaused(true); break;
            // Interactability matters at the press. Locking the button during a hold leaves the
            // repeats running, as the table's locked-while-held row shows.
            case Act::Lock: button->interactable = false; break;
        }
    }

    platform::Button* button = nullptr;
    PointerDownUpHandler* handler = nullptr;
    std::vector<int> fires;
    int downs = 0;
    int ups = 0;
};

// At 40 frames a second: the press, 20 frames (0.5 s) later, then every 0.2 s plus a frame.
const HoldCase kHoldCases[] = {
    {"held", {{0, Act::Down}}, {0, 20, 29, 38, 47, 56}, 1, 0, true},
    {"tap", {{0, Act::Down}, {5, Act::Up}}, {0}, 1, 1, false},
    {"released just before the half second", {{0, Act::Down}, {19, Act::Up}}, {0}, 1, 1, false},
    {"released after the first repeat", {{0, Act::Down}, {30, Act::Up}}, {0, 20, 29}, 1, 1, false},
    {"dragged off", {{0, Act::Down}, {30, Act::Exit}}, {0, 20, 29}, 1, 1, false},
    {"paused", {{0, Act::Down}, {30, Act::Pause}}, {0, 20, 29}, 1, 0, false},
    {"pressed again", {{0, Act::Down}, {10, Act::Up}, {30, Act::Down}}, {0, 30, 50, 59}, 2, 1, true},
    {"button not interactable", {{0, Act::Lock}, {0, Act::Down}}, {}, 0, 0, false},
    {"button locked while held", {{0, Act::Down}, {25, Act::Lock}}, {0, 20, 29, 38, 47, 56}, 1, 0, true},
    {"locked press keeps the old routine",
     {{0, Act::Down}, {5, Act::Up}, {10, Act::Lock}, {10, Act::Down}},
     {0},
     1,
     1,
     false},
};

TEST_F(PointerDownUpHandlerTest, RepeatsWhileHeld) {
    for (const HoldCase& c : kHoldCases) {
        SCOPED_TRACE(c.name);
        MakeHandler();
        const int start = static_cast<int>(engine->Time().frameCount);
        // Actions go in before their frame runs. At 40 frames a second 0.2 s is 8 frames, plus one
        // makes 9, so a hold fires at 20, 29, 38, 47 and 56; the next, at 65, lies past the 60
        // frames.
        for (int frame = 0; frame < 60; ++frame) {
            for (const Step& s : c.steps)
                if (s.frame == frame) Apply(s.act);
            Frames(1);
        }
        for (int& f : fires) f -= start;
        EXPECT_EQ(fires, c.fires);
        EXPECT_EQ(downs, c.downs);
        EXPECT_EQ(ups, c.ups);
        EXPECT_EQ(handler->isPressed(), c.pressedAtEnd);
        // The pause row would otherwise leave the engine paused for the rows after it.
        engine->SetPaused(false);
    }
}

TEST_F(PointerDownUpHandlerTest, TakesTheButtonOfItsOwnObject) {
    EXPECT_EQ(handler->button(), button);
    // With no Button on its object the handler ignores the press altogether.
    auto* loose = engine->CreateObject("Panel")->Add<PointerDownUpHandler>();
    EXPECT_EQ(loose->button(), nullptr);
    int fired = 0;
    loose->whilePointerPressed.Add([&] { ++fired; });
    loose->OnPointerDown(platform::PointerEvent{});
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(loose->isPressed());
}

TEST_F(PointerDownUpHandlerTest, TheRepeatOutlivesItsObjectsDeactivationButNotItsDestruction) {
    handler->OnPointerDown(platform::PointerEvent{});
    handler->node().SetShown(false);
    Frames(20);
    // The press itself and the first repeat, 20 frames or 0.5 s later.
    EXPECT_EQ(fires.size(), 2u);

    engine->Destroy(&handler->node());
    // 40 frames make one second, longer than either wait of the repeat.
    Frames(40);
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

}  // namespace
