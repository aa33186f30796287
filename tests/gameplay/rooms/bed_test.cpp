/*
 * Tests how a bed's lock state drives its floor in the navigation graph, its unlock box and its
 * figures. The graph tests scan a distant hall once, keep that tile count as a baseline, and judge
 * by later counts whether a bed's floor was added. Updates arrive a frame after the change that
 * asks for them, so those tests step frames before counting. The last two tests use the plain room
 * fixture for the unlock sound and for the patient's look.
 */
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "platform/nav/NavMesh.h"

namespace pellmora::test {
namespace {

// The walkable floor of the rest of the location, far from the beds, so that a bed's floor
// patch adds tiles of its own when the graph is updated over it.
class BedGraphTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        auto* hall = engine->CreateObject("Hall")->Add<platform::BoxCollider>();
        // Covers x -65 to -55 with its top at y = 0, well away from bed floors that end at x -2.
        hall->node().transform().SetPosition({-60.0f, -0.1f, 0.0f});
        hall->size = {10.0f, 0.2f, 10.0f};
        hall->navRole = platform::BoxCollider::WalkableFloor;
        Room(2);
        // Comes before the scan so that the floors of the still locked beds are off and the
        // baseline holds the hall alone.
        room->InitRoom();
        Nav().Scan();
        tilesOfHall = Nav().TileCount();
    }

    platform::NavMesh& Nav() { return platform::NavMesh::Of(*engine); }

    int tilesOfHall = 0;
};

TEST_F(BedGraphTest, UnlockingRebuildsTheFloorGraphOneFrameLater) {
    BedAt(0).SetIsLocked(false);
    BedAt(0).InitBed();
    EXPECT_EQ(Nav().TileCount(), tilesOfHall) << "the floor's activation must take effect first";
    Frames(1);
    EXPECT_GT(Nav().TileCount(), tilesOfHall);
}

TEST_F(BedGraphTest, SettingTheLockFlagToItsOwnValueSchedulesNothing) {
    // Floors switched on by hand enter the graph only if an update is asked for.
    BaseBed& locked = BedAt(0);
    // The bed is already locked, so the next call changes nothing. Had it asked for an update,
    // this floor would have shown up in the count.
    locked.groundArea->SetShown(true);
    locked.SetIsLocked(true);
    Frames(2);
    EXPECT_EQ(Nav().TileCount(), tilesOfHall);

    BaseBed& unlocked = BedAt(1);
    unlocked.SetIsLocked(false);
    // The real change above does schedule an update; it has to run out here, or it would pick up
    // the floor switched on next.
    Frames(2);  // its floor was still off then
    unlocked.groundArea->SetShown(true);
    unlocked.SetIsLocked(false);
    Frames(2);
    EXPECT_EQ(Nav().TileCount(), tilesOfHall);
}

TEST_F(BedGraphTest, WaitingForTheBoxPutsTheFloorInTheGraphAndCanBeRepeated) {
    BaseBed& bed = BedAt(0);
    bed.SetAsUnlocked();
    EXPECT_TRUE(bed.unlockBoxRoot->IsShown());
    EXPECT_TRUE(bed.groundArea->IsShown());
    Frames(1);
    const int withFloor = Nav().TileCount();
    EXPECT_GT(withFloor, tilesOfHall);

    // Hidden by hand so that the repeated call has something to restore; an equal count afterwards
    // means the tiles were replaced and not added twice.
    bed.groundArea->SetShown(false);
    bed.SetAsUnlocked();
    EXPECT_TRUE(bed.IsLocked());
    EXPECT_TRUE(bed.unlockBoxRoot->IsShown());
    Frames(1);
    EXPECT_EQ(Nav().TileCount(), withFloor) << "shown again and updated again";
}

TEST_F(RoomTest, TappingTheBoxUnlocksTheBedAndPlaysTheUnlockSoundWhenSoundIsOn) {
    for (bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        GameConfig::SetSound(sound);
        // There is no room yet in the first pass. In the second, the old one is destroyed and
        // given a frame to go before its successor is built.
        if (room) engine->Destroy(&room->node());
        Frames(1);
        Room(1);
        room->InitRoom();
        Frames(1);
        BaseBed& bed = BedAt(0);
        bed.SetAsUnlocked();

        bed.unlockedBoxButton->onClick.Invoke();
        EXPECT_FALSE(bed.IsLocked());
        EXPECT_FALSE(bed.unlockBoxRoot->IsShown());
        EXPECT_TRUE(bed.rootMesh->IsShown());
        EXPECT_TRUE(bed.groundArea->IsShown());
        EXPECT_EQ(bed.doctorCharacter->GetSkinData(), Skin::Look(&doctorBody, &doctorHead, nullptr));
        EXPECT_EQ(engine->FindRoot("Audio_unlock") != nullptr, sound);
        // The clip lasts 1.0 second, so 1.2 leaves a margin for its removal.
        Seconds(1.2);
        EXPECT_EQ(engine->FindRoot("Audio_unlock"), nullptr) << "the one-shot sound is removed when done";
    }
}

TEST_F(RoomTest, PatientFigureWearsTheCustomersCurrentLookOnlyDuringTheTreatment) {
    Room(1);
    BedAt(0).SetIsLocked(false);
    BedAt(0).InitBed();
    Customer* customer = BookedWithEscort();
    platform::Mesh roomProp{"room prop"};
    // Changed after the booking, so the figure must copy the look at the start of treatment and
    // not when the bed was booked.
    customer->characterSkin->SetMiscMesh(&roomProp);
    customer->characterSkin->SetWheelChair(true);
    BaseBed& bed = BedAt(0);
    EXPECT_FALSE(bed.dummyCharacter->node().IsShown());

    int starts = 0, ends = 0;
    bed.onTreatmentStart.Add([&] { ++starts; });
    bed.onTreatmentEnd.Add([&] { ++ends; });
    room->StartTreatment(0);
    EXPECT_EQ(bed.dummyCharacter->GetSkinData(), Skin::Look(&customerBody, &customerHead, &roomProp));
    EXPECT_EQ(starts, 1);
    // Just past the 10 seconds of treatment, which leaves room for the extra frame that frees the
    // bed.
    Seconds(10.1);
    EXPECT_FALSE(bed.dummyCharacter->node().IsShown());
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace pellmora::test
