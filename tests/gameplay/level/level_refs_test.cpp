/*
 * Checks that SetRefs can rebuild a level's references from its node tree alone. One snapshot is
 * taken of the references the fixture names, the level's fields are emptied, SetRefs runs, and a
 * second snapshot is compared with the first. Both come from the same clone, so equal means the
 * very same objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineTest.h"
#include "gameplay/characters/Janitor.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/level/FrontDesk.h"
#include "gameplay/level/Level.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "level_world.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Node.h"

namespace level_test {
namespace {

using LevelRefs = pellmora::test::EngineTest;

// The fields the fill writes, taken out of a level.
struct Filled {
    // Copies the references, so emptying the level later leaves the snapshot intact. A newly
    // filled field has to be added here, to the resets and to the comparisons, or it goes
    // untested.
    explicit Filled(const Level& l)
        : frontDesk(l.frontDesk),
          customerRoot(l.customerRoot),
          assistantRoot(l.assistantRoot),
          treatmentRoomRoot(l.treatmentRoomRoot),
          exitPoint(l.exitPoint),
          treatmentRooms(l.treatmentRooms),
          customerEntryPoints(l.customerEntryPoints),
          customerExitPoints(l.customerExitPoints),
          assistantExitPoints(l.assistantExitPoints),
          janitor(l.janitor) {}
    Ref<FrontDesk> frontDesk;
    Ref<platform::Transform> customerRoot, assistantRoot, treatmentRoomRoot, exitPoint;
    // Vectors compare by length and order, so the right rooms in another order still count as a
    // mismatch.
    std::vector<Ref<TreatmentRoom>> treatmentRooms;
    std::vector<Ref<platform::Collider>> customerEntryPoints, customerExitPoints, assistantExitPoints;
    Ref<Janitor> janitor;
};

// The authoring fill finds what a hand-written location template names: the same desk, gates
// left alone, the four roots, rooms in child order, customers in and out through the same areas.
TEST_F(LevelRefs, AuthoringFillMatchesTheTemplatesOwnReferences) {
    platform::ContentLibrary library{Fixtures()};
    // The test owns this tree and does not hand it to the engine. It must outlive both snapshots,
    // whose references point into it.
    std::unique_ptr<Node> location = library.Clone("level_location");
    Level* level = location->Get<Level>();
    ASSERT_NE(level, nullptr);
    const Filled authored(*level);
    // Two empty references would compare equal, so the fixture must really name these for the
    // comparisons to prove anything.
    ASSERT_TRUE(authored.frontDesk && level->investorButton && authored.janitor);
    ASSERT_EQ(authored.treatmentRooms.size(), 2u);

    ASSERT_EQ(authored.customerEntryPoints.size(), 2u);
    ASSERT_TRUE(authored.customerRoot && authored.assistantRoot && authored.treatmentRoomRoot && authored.exitPoint);

    // Emptied first, because a field that SetRefs skipped would otherwise keep its authored value
    // and pass.
    level->frontDesk.Reset();
    level->customerRoot.Reset();
    level->assistantRoot.Reset();
    level->treatmentRoomRoot.Reset();
    level->exitPoint.Reset();
    level->treatmentRooms.clear();
    level->customerEntryPoints.clear();
    level->customerExitPoints.clear();
    level->assistantExitPoints.clear();
    level->janitor.Reset();
    level->SetRefs();
    const Filled filled(*level);

    EXPECT_TRUE(filled.frontDesk == authored.frontDesk);
    EXPECT_TRUE(filled.customerRoot == authored.customerRoot);
    EXPECT_TRUE(filled.assistantRoot == authored.assistantRoot);
    EXPECT_TRUE(filled.treatmentRoomRoot == authored.treatmentRoomRoot);
    EXPECT_TRUE(filled.exitPoint == authored.exitPoint);
    EXPECT_TRUE(filled.treatmentRooms == authored.treatmentRooms);
    EXPECT_TRUE(filled.customerEntryPoints == authored.customerEntryPoints);
    EXPECT_TRUE(filled.customerExitPoints == authored.customerExitPoints);
    EXPECT_TRUE(filled.assistantExitPoints == authored.assistantExitPoints);
    EXPECT_TRUE(filled.janitor == authored.janitor);
}

}  // namespace
}  // namespace level_test
