/*
 * Checks how a janitor finds, walks to and collects litter, and how it goes home when there is
 * none. The fixture builds a walkable floor, a home and two spots with hidden litter, then Hire
 * places the figure under the home node. Tests bring litter out with Show, advance the engine by
 * frames or seconds, and read the janitor's target and _cleaningTrash to follow its state. Most
 * timings rest on a search that comes one second after the janitor starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "EngineTest.h"
#include "core/config/GameConfig.h"
#include "gameplay/characters/Janitor.h"
#include "gameplay/level/Trash.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/PathRequester.h"
#include "platform/physics/BoxCollider.h"

namespace {

using platform::Node;

// A location with the janitor's home at the origin and two litter spots, all under one root as
// the location templates have them.
class JanitorTest : public pellmora::test::EngineTest {
protected:
    // The config is a member of the fixture, so the global pointer set here must be cleared in
    // TearDown before the fixture dies. The scan has to follow the floor's collider settings,
    // since the walkable area is built from them.
    void SetUp() override {
        EngineTest::SetUp();
        GameConfig::SetInstance(&config);
        Node* floor = engine->CreateObject("Floor");
        floor->transform().SetPosition({0, -0.1f, 0});
        auto* box = floor->Add<platform::BoxCollider>();
        box->size = {40, 0.2f, 40};
        box->navRole = platform::BoxCollider::WalkableFloor;
        platform::NavMesh::Of(*engine).Scan();

        location = engine->CreateObject("Location");
        home = location->CreateChild("Janitor");
        // East is created before west, and the test of the list expects that order.
        east = Spot("East", {6, 0, 0});
        west = Spot("West", {-6, 0, 4});
    }
    void TearDown() override {
        GameConfig::SetInstance(nullptr);
        EngineTest::TearDown();
    }

    // Builds a spot whose single litter object starts hidden, so a test decides when there is
    // something to collect.
    Trash* Spot(const char* name, glm::vec3 at) {
        Node* spot = location->CreateChild(name);
        spot->transform().SetPosition(at);
        auto* trash = spot->Add<Trash>();
        trash->trashObjects = {spot->CreateChild("Litter")};
        trash->trashObjects.front()->SetShown(false);
        return trash;
    }

    // The janitor figure at its home, offset by `fromHome`; created switched off when asked.
    Janitor* Hire(glm::vec3 fromHome = glm::vec3(0.0f), bool active = true) {
        Node* figure = home->CreateChild("Figure");
        // Set before the component is added, so that a janitor hired as inactive has not been
        // active at any time before its test switches it on.
        figure->SetShown(active);
        figure->transform().SetLocalPosition(fromHome);
        figure->Add<platform::PathRequester>();
        auto* janitor = figure->Add<Janitor>();
        janitor->SetRefs();
        return janitor;
    }

    GameConfig config;
    Node* location = nullptr;
    Node* home = nullptr;
    Trash* east = nullptr;
    Trash* west = nullptr;
};

TEST_F(JanitorTest, ListsEveryLitterSpotOfItsLocation) {
    Janitor* janitor = Hire();
    ASSERT_EQ(janitor->trashList.size(), 2u);
    EXPECT_EQ(janitor->trashList[0].Get(), east);
    EXPECT_EQ(janitor->trashList[1].Get(), west);
}

TEST_F(JanitorTest, CollectsHalfASecondAfterArrivingAndHeadsForTheNextSpotAtOnce) {
    // Slowed game time: the search counts game seconds, the wait before collecting real ones.
    engine->SetTimeScale(0.5f);
    Janitor* janitor = Hire();
    east->Show();
    west->Show();
    Frames(1);
    EXPECT_FALSE(janitor->_cleaningTrash) << "the first search is a second after its creation";

    std::int64_t from = engine->Time().frameCount;
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(janitor->_cleaningTrash); }, 5.0));
    // At half speed one game second lasts 1 / 0.5 = 2 real seconds. The tolerance of one and a
    // half frames absorbs the frame already run and the rounding to whole frames.
    EXPECT_NEAR(FramesSince(from), 2.0, 1.5 * kFrame) << "one second of game time";
    Trash* first = janitor->_cleaningTrash;
    // Either spot may be picked first; the rest of the test follows the choice made.
    Trash* second = first == east ? west : east;
    EXPECT_EQ(janitor->target.Get(), &first->transform());

    ASSERT_TRUE(RunUntil([&] { return !janitor->IsMoving(); }, 5.0));
    EXPECT_TRUE(first->IsActive());
    from = engine->Time().frameCount;
    ASSERT_TRUE(RunUntil([&] { return !first->IsActive(); }, 5.0));
    // A wait counted in game time would take 0.5 / 0.5 = 1 second here and fail this check.
    EXPECT_NEAR(FramesSince(from), 0.5, 1.5 * kFrame);
    // No frame runs between the collection and these checks, so the next order must be given in
    // the same frame.
    EXPECT_EQ(janitor->_cleaningTrash.Get(), second) << "no wait for the timer";
    EXPECT_EQ(janitor->target.Get(), &second->transform());
    EXPECT_TRUE(janitor->IsMoving());

    ASSERT_TRUE(RunUntil([&] { return !second->IsActive(); }, 5.0));
    EXPECT_FALSE(janitor->_cleaningTrash);
}

struct HomeCase {
    const char* name;
    float distance;
    bool walksHome;
};

class JanitorHomeTest : public JanitorTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(JanitorHomeTest, WithoutLitterItWalksHomeOnlyFromFartherThanATenth) {
    Janitor* janitor = Hire({GetParam().distance, 0, 0});
    // Just past the first search at one second, when the decision to walk home has been made.
    Seconds(1.05);
    EXPECT_EQ(janitor->IsMoving(), GetParam().walksHome);
    if (!GetParam().walksHome) return;
    EXPECT_EQ(janitor->target.Get(), &home->transform());
    ASSERT_TRUE(RunUntil([&] { return !janitor->IsMoving(); }, 5.0));
    const glm::vec3 offset = janitor->transform().LocalPosition();
    // Height is left out of the distance; the snap is checked on the floor plane.
    EXPECT_LT(glm::length(glm::vec2(offset.x, offset.z)), 1e-3f) << "snapped onto its home";
    EXPECT_FALSE(janitor->_cleaningTrash);
}

INSTANTIATE_TEST_SUITE_P(Janitor, JanitorHomeTest,
                         ::testing::Values(HomeCase{"CloseEnough", 0.05f, false}, HomeCase{"TooFar", 0.2f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(JanitorTest, LitterThatShowsUpOnTheWayHomeTakesOverTheWalk) {
    // About 14 units from home, so that the walk is still under way when the litter appears at
    // 1.05 + 0.3 = 1.35 seconds.
    Janitor* janitor = Hire({10, 0, -10});
    Seconds(1.05);
    ASSERT_EQ(janitor->target.Get(), &home->transform());
    Seconds(0.3);
    ASSERT_TRUE(janitor->IsMoving()) << "still on its way home";
    west->Show();
    // Reaches 2.05 seconds, just past the second search.
    Seconds(0.7);
    EXPECT_EQ(janitor->_cleaningTrash.Get(), west);
    EXPECT_EQ(janitor->target.Get(), &west->transform());
}

TEST_F(JanitorTest, LitterCollectedByThePlayerMeanwhileIsDropped) {
    Janitor* janitor = Hire();
    east->Show();
    ASSERT_TRUE(RunUntil([&] { return janitor->_cleaningTrash.Get() == east; }, 5.0));
    east->OnClick();  // the player was quicker
    ASSERT_TRUE(RunUntil([&] { return !janitor->IsMoving(); }, 5.0));
    EXPECT_FALSE(janitor->_cleaningTrash);

    // The next search finds nothing and sends it home.
    ASSERT_TRUE(RunUntil([&] { return janitor->target.Get() == &home->transform(); }, 1.1));
}

TEST_F(JanitorTest, LitterCollectedDuringTheWaitLeadsToTheNextSearchAtOnce) {
    Janitor* janitor = Hire();
    east->Show();
    ASSERT_TRUE(RunUntil([&] { return janitor->_cleaningTrash.Get() == east; }, 5.0));
    ASSERT_TRUE(RunUntil([&] { return !janitor->IsMoving(); }, 5.0));
    east->OnClick();
    west->Show();
    // 0.2 of the 0.5 seconds have passed; the 0.4 allowed below cover the remaining 0.3 with a
    // small margin.
    Seconds(0.2);
    EXPECT_EQ(janitor->_cleaningTrash.Get(), east) << "still waiting out its half second";
    ASSERT_TRUE(RunUntil([&] { return janitor->_cleaningTrash.Get() == west; }, 0.4));
    EXPECT_FALSE(east->IsActive());
}

TEST_F(JanitorTest, SearchesOnlyWhileSwitchedOn) {
    Janitor* janitor = Hire();
    Frames(1);
    janitor->node().SetShown(false);
    east->Show();
    // Long enough for several searches, had the timer kept running while switched off.
    Seconds(3.0);
    EXPECT_FALSE(janitor->_cleaningTrash);
    EXPECT_TRUE(east->IsActive());

    janitor->node().SetShown(true);
    ASSERT_TRUE(RunUntil([&] { return !east->IsActive(); }, 3.0));
}

TEST_F(JanitorTest, AJanitorFirstSwitchedOnLaterStartsSearchingThen) {
    Janitor* janitor = Hire(glm::vec3(0.0f), false);
    east->Show();
    Seconds(3.0);
    EXPECT_TRUE(east->IsActive());

    janitor->node().SetShown(true);
    // 0.9 seconds stay short of the first search and the further 0.3 reach 1.2, which brackets the
    // one-second mark. A timer running since creation would not fit, as three seconds had already
    // gone by.
    Seconds(0.9);
    EXPECT_FALSE(janitor->_cleaningTrash) << "its timer starts at its first activation";
    ASSERT_TRUE(RunUntil([&] { return janitor->_cleaningTrash.Get() == east; }, 0.3));
}

}  // namespace
