#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/core/Node.h"
#include "platform/routine/RoutineScheduler.h"

using namespace platform;

namespace {

// The journal outlives the engine, whose shutdown still runs the components' hooks.
class FrameTest : public pellmora::test::EngineTest {
protected:
    std::vector<std::string> journal;
};

struct PhaseRecorder : Component {
    std::vector<std::string>* journal = nullptr;
    void Note(const char* what) {
        if (journal) journal->push_back(what);
    }
    void OnPhysicsStep() override { Note("physics"); }
    void OnFirstFrame() override { Note("first"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
};

Routine WaitThenNote(std::vector<std::string>* journal) {
    co_await Wait::NextFrame();
    journal->push_back("routine");
}

Routine EndOfFrameNote(std::vector<std::string>* journal) {
    co_await Wait::EndOfFrame();
    journal->push_back("end of frame");
}

TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
    Node* go = engine->CreateObject("recorder");
    auto* r = go->Add<PhaseRecorder>();
    r->journal = &journal;
    Frames(1);  // first frame: the component starts; no physics step yet (it had not started)
    journal.clear();

    r->StartRoutine(WaitThenNote(&journal));
    engine->Routines().RunAfterFrames(1, [&] { journal.push_back("timed"); });
    engine->Destroy(go);
    // The end-of-frame routine must wait for the end of the frame it is started in, so it is
    // started from inside that frame.
    engine->Routines().RunAfterFrames(1, [&] { RoutineService::Start(EndOfFrameNote(&journal)); });
    Frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"physics", "update", "routine", "timed", "late", "end of frame", "destroy"}));
}

TEST_F(FrameTest, FixedStepsFollowScaledTime) {
    auto* r = engine->CreateObject("r")->Add<PhaseRecorder>();
    r->journal = &journal;
    Frames(1);
    journal.clear();
    engine->Frame(0.05f);  // two and a half steps of 0.02 s
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "physics"), 2);
    journal.clear();
    engine->Frame(0.01f);  // the half step carried over completes one more
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "physics"), 1);
    journal.clear();
    engine->SetTimeScale(0.0f);
    engine->Frame(0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "physics"), 0);
}

TEST_F(FrameTest, ClocksAdvance) {
    engine->SetTimeScale(0.5f);
    std::int64_t before = clock->UtcNowTicks();
    Frames(40);
    const FrameClock& t = engine->Time();
    EXPECT_EQ(t.frameCount, 40);
    EXPECT_NEAR(t.time, 0.5f, 1e-4f);
    EXPECT_NEAR(t.unscaledTime, 1.0f, 1e-4f);
    EXPECT_NEAR(t.realTimeSinceStart, 1.0, 1e-4);
    EXPECT_NEAR(t.deltaTime, kFrame * 0.5f, 1e-6f);
    EXPECT_NEAR(t.unscaledDelta, kFrame, 1e-6f);
    // The headless device clock follows real frame time.
    EXPECT_NEAR(static_cast<double>(clock->UtcNowTicks() - before) / kTicksPerSecond, 1.0, 1e-3);
}

// ---- routines ----

Routine Steps(std::vector<std::string>* journal, bool* flag) {
    journal->push_back("start");
    co_await Wait::Until([flag] { return *flag; });
    journal->push_back("condition");
    co_await Wait::Seconds(0.2);
    journal->push_back("seconds");
}

TEST_F(FrameTest, RoutineRunsToItsFirstWaitAndTestsConditionsFromTheNextFrame) {
    bool flag = true;  // already true, yet not tested in the frame the wait began
    auto* host = engine->CreateObject("host")->Add<PhaseRecorder>();
    host->journal = &journal;
    auto handle = host->StartRoutine(Steps(&journal, &flag));
    EXPECT_EQ(journal.back(), "start");
    EXPECT_TRUE(handle.InProgress());
    journal.clear();
    Frames(1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "condition"), journal.end());

    // 0.2 s from the frame in which the wait began: resumes at the first frame at or after it.
    const std::int64_t from = engine->Time().frameCount;
    ASSERT_TRUE(RunUntil([&] { return handle.Finished(); }, 100 * kFrame));
    EXPECT_EQ(engine->Time().frameCount - from, 8);  // 8 frames of 1/40 s = 0.2 s
    EXPECT_FALSE(handle.InProgress());
}

Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await Wait::NextFrame();
    }
}

// A paused engine stands still, as an application in the background does, and goes on from
// where it stood.
TEST_F(FrameTest, APausedEngineRunsNoFrameUntilThePauseEnds) {
    int routine = 0;
    auto* r = engine->CreateObject("recorder")->Add<PhaseRecorder>();
    r->journal = &journal;
    RoutineService::Start(Forever(&routine));
    Frames(2);
    const FrameClock before = engine->Time();
    const int routineBefore = routine;
    journal.clear();
    engine->SetPaused(true);
    Frames(40);
    Seconds(1);  // no time passes, so this ends at once
    EXPECT_EQ(engine->Time().frameCount, before.frameCount);
    EXPECT_EQ(engine->Time().time, before.time);
    EXPECT_EQ(engine->Time().realTimeSinceStart, before.realTimeSinceStart);
    EXPECT_EQ(routine, routineBefore);
    EXPECT_TRUE(journal.empty());

    engine->SetPaused(false);
    Frames(1);
    EXPECT_EQ(engine->Time().frameCount, before.frameCount + 1);
    EXPECT_EQ(routine, routineBefore + 1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "update"), journal.end());
}

TEST_F(FrameTest, ComponentRoutinesStopWithDeactivationServiceRoutinesGoOn) {
    int owned = 0, service = 0;
    Node* go = engine->CreateObject("owner");
    auto* c = go->Add<PhaseRecorder>();
    c->journal = &journal;
    auto ownedHandle = c->StartRoutine(Forever(&owned));
    auto serviceHandle = RoutineService::Start(Forever(&service));
    Frames(3);
    EXPECT_EQ(owned, 4);
    go->SetShown(false);
    EXPECT_TRUE(ownedHandle.Stopped());
    Frames(3);
    EXPECT_EQ(owned, 4);
    EXPECT_EQ(service, 7);
    engine->Destroy(go);
    Frames(2);
    EXPECT_EQ(service, 9);
    EXPECT_TRUE(serviceHandle.InProgress());
    serviceHandle.Stop();
    serviceHandle.Stop();  // harmless
    Frames(1);
    EXPECT_EQ(service, 9);
    EXPECT_TRUE(serviceHandle.Stopped());
}

Routine Throws(int* counter) {
    co_await Wait::NextFrame();
    ++*counter;
    throw std::runtime_error("boom");
}

Routine Child(std::vector<std::string>* journal) {
    journal->push_back("child start");
    co_await Wait::NextFrame();
    journal->push_back("child end");
}

Routine Parent(std::vector<std::string>* journal) {
    journal->push_back("parent start");
    co_await Child(journal);
    journal->push_back("parent end");
}

TEST_F(FrameTest, AnExceptionEndsOnlyItsRoutineAndIsLogged) {
    LogCapture log;
    int failing = 0, healthy = 0;
    auto* host = engine->CreateObject("Host")->Add<PhaseRecorder>();
    auto bad = host->StartRoutine(Throws(&failing));
    auto good = host->StartRoutine(Forever(&healthy));
    Frames(3);
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(healthy, 4);
    EXPECT_TRUE(bad.Finished());
    EXPECT_TRUE(good.InProgress());
    ASSERT_EQ(log.CountContaining("boom", LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Host"));
}

TEST_F(FrameTest, NestedRoutineRunsToItsEnd) {
    auto handle = RoutineService::Start(Parent(&journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"parent start", "child start"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
    EXPECT_TRUE(handle.Finished());
}

Routine StopsItself(Component* self, int* after) {
    co_await Wait::NextFrame();
    self->StopAllRoutines();
    ++*after;  // runs to the next wait, like any stopped routine
    co_await Wait::NextFrame();
    ++*after;
}

TEST_F(FrameTest, RoutineStoppingItselfIsSafe) {
    int after = 0;
    auto* host = engine->CreateObject("host")->Add<PhaseRecorder>();
    auto h = host->StartRoutine(StopsItself(host, &after));
    Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(h.Stopped());
}

Routine EndOfFrameTwice(std::vector<std::int64_t>* frames, platform::Engine* engine) {
    co_await Wait::EndOfFrame();
    frames->push_back(engine->Time().frameCount);
    co_await Wait::EndOfFrame();
    frames->push_back(engine->Time().frameCount);
}

TEST_F(FrameTest, EndOfFrameWaitStartedBetweenFramesEndsWithTheNextFrame) {
    std::vector<std::int64_t> frames;
    Frames(2);
    RoutineService::Start(EndOfFrameTwice(&frames, engine.get()));  // between frames 2 and 3
    Frames(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 4}));
}

Routine WaitOnSharedFlag(std::shared_ptr<bool> flag) {
    auto set = [flag] { return *flag; };
    co_await Wait::Until(set);
}

// Stopping a routine that waits on a condition holding a copy of a shared object releases that
// copy exactly once.
TEST_F(FrameTest, StoppingAConditionWaitReleasesItsCaptures) {
    auto flag = std::make_shared<bool>(false);
    std::weak_ptr<bool> watch = flag;
    auto handle = RoutineService::Start(WaitOnSharedFlag(flag));
    Frames(2);
    flag.reset();
    EXPECT_FALSE(watch.expired());
    handle.Stop();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(watch.use_count(), 0);
}

TEST_F(FrameTest, InvokeUsesGameTimeAndRepeatsOnSchedule) {
    auto* host = engine->CreateObject("host")->Add<PhaseRecorder>();
    int once = 0, repeated = 0;
    host->Invoke([&] { ++once; }, 0.5f);
    host->InvokeEvery([&] { ++repeated; }, 0.1f, 0.25f);
    EXPECT_TRUE(host->IsInvoking());
    Seconds(1.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 4);  // 0.1, 0.35, 0.6, 0.85
    engine->SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_EQ(repeated, 4);
    engine->SetTimeScale(1.0f);
    host->CancelInvoke();
    Seconds(1.0);
    EXPECT_EQ(repeated, 4);
}

// Switches others off and on from its own update, and names itself in the journal.
struct Switcher : Component {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    std::function<void()> onUpdate;
    void OnUpdate() override {
        journal->push_back(name);
        if (onUpdate) onUpdate();
    }
};

// The update walk keeps only active, enabled components with the hook; members that leave or
// come back during the walk are called as their place in the order of arrival says.
TEST_F(FrameTest, TheUpdateWalkFollowsComponentsSwitchedDuringIt) {
    std::vector<Switcher*> s;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto* c = engine->CreateObject(name)->Add<Switcher>();
        c->journal = &journal;
        c->name = name;
        s.push_back(c);
    }
    // Only placed data: it must not stop the walk from reaching the others.
    engine->CreateObject("data")->Add<Component>();
    Frames(1);
    journal.clear();

    // c turns a (already called) off and d (still to come) off; b comes back after a frame away.
    s[1]->SetEnabled(false);
    s[2]->onUpdate = [&] {
        s[0]->SetEnabled(false);
        s[3]->node().SetShown(false);
    };
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));

    journal.clear();
    s[2]->onUpdate = [&] {
        s[0]->SetEnabled(true);
        s[1]->SetEnabled(true);
        s[3]->node().SetShown(true);
    };
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "d"})) << "those behind the walk wait for the next frame";
    journal.clear();
    s[2]->onUpdate = nullptr;
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d"}));
}

}  // namespace
