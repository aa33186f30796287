/*
 * Follows a treatment room from loading through booking and treatment to its destruction. Booking
 * assigns a customer to a bed, StartTreatment returns the duration and swaps the customer for the
 * bed's patient figure, and a countdown then frees the bed. Other tests change the model and fire
 * its level event to see which beds open, or invoke the tap buttons directly. Time moves only when
 * a test steps frames, so the checks between steps see exact intermediate states.
 */
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

namespace pellmora::test {
namespace {

using platform::LogCapture;

TEST_F(RoomTest, BookingTakesTheFirstFreeUnlockedBedInListOrder) {
    Room(3);
    // Beds start out locked here, as InitRoom is not called; bed 0 is left that way to show that
    // booking passes over it.
    BedAt(1).SetIsLocked(false);
    BedAt(2).SetIsLocked(false);

    Customer* first = NewCustomer();
    Customer* second = NewCustomer();
    Customer* third = NewCustomer();
    ASSERT_TRUE(room->BookBed(first));
    EXPECT_EQ(first->bedId, 1) << "bed 0 is locked";
    EXPECT_EQ(BedAt(1).customer, first);
    EXPECT_FALSE(BedAt(1).isAvailable);
    ASSERT_TRUE(room->BookBed(second));
    EXPECT_EQ(second->bedId, 2);

    EXPECT_FALSE(room->BookBed(third)) << "the room is full";
    // A refused customer keeps -1, the value that stands for no bed.
    EXPECT_EQ(third->bedId, -1);
    EXPECT_TRUE(BedAt(0).isAvailable);
    EXPECT_FALSE(BedAt(0).customer);
    EXPECT_EQ(BedAt(1).customer, first);
    EXPECT_EQ(BedAt(2).customer, second);
}

TEST_F(RoomTest, RefusedTreatmentsStartNothing) {
    Room(3);
    room->InitRoom();
    BedAt(0).SetIsLocked(false);   // free
    // Set by hand, because BookBed never hands out a locked bed and this state could not be
    // reached through it.
    BedAt(1).isAvailable = false;  // booked but still locked
    BedAt(1).customer = NewCustomer();
    struct Case {
        int bed;
        const char* message;
    };
    // With three beds, -1 and 3 lie just outside the list at either end; they are refused with the
    // same message as an empty bed.
    const Case cases[] = {
        {0, "Cannot start treatment. Bed not occupied."},
        {-1, "Cannot start treatment. Bed not occupied."},
        {3, "Cannot start treatment. Bed not occupied."},
        {1, "Cannot start treatment. Bed is locked."},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of 1 belongs to this call alone.
        LogCapture log;
        EXPECT_EQ(room->StartTreatment(c.bed), 0.0f) << "bed " << c.bed;
        EXPECT_EQ(log.Count(c.message), 1) << "bed " << c.bed;
    }
    // Gives a wrongly started countdown the chance to show itself in the checks below.
    Frames(3);
    EXPECT_TRUE(BedAt(0).isAvailable);
    EXPECT_FALSE(BedAt(1).isAvailable) << "a refused start must not run the countdown";
    EXPECT_EQ(BedAt(1).customer->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(BedAt(1).dummyCharacter->node().IsShown());
}

TEST_F(RoomTest, CountdownRunsForTheTreatmentTimeAndFreesTheBedOneFrameAfterZero) {
    // At 0.02 seconds a frame, the 10 second treatment takes about 500 frames; the loop's limit of
    // 1000 only stops a countdown that never ends.
    constexpr float kDt = 1.0f / 50.0f;
    Room(1);
    BedAt(0).SetIsLocked(false);
    std::vector<int> started, ended;
    room->_onTreatmentStart = [&](int i) { started.push_back(i); };
    room->_onTreatmentEnd = [&](int i) { ended.push_back(i); };
    Customer* customer = BookedWithEscort();
    Assistant* escort = BedAt(0).assistant.Get();
    // Settles the new objects before the treatment, so that the timing below begins from a running
    // state.
    engine->Frame(kDt);

    EXPECT_FLOAT_EQ(room->StartTreatment(0), 10.0f);
    BaseBed& bed = BedAt(0);
    EXPECT_EQ(started, std::vector<int>{0});
    EXPECT_EQ(customer->transform().LocalScale(), glm::vec3(0.0f)) << "the patient figure takes its place";
    EXPECT_EQ(customer->transform().Position(), bed.customerPosition->Position());
    EXPECT_EQ(escort->transform().Position(), bed.assistantPosition->Position());
    EXPECT_TRUE(bed.dummyCharacter->node().IsShown());
    EXPECT_EQ(bed.dummyCharacter->GetSkinData(), Skin::Look(&customerBody, &customerHead, &customerProp));
    EXPECT_EQ(bed.animator->PlayCount(), 1);
    EXPECT_EQ(bed.animator->CurrentState(), "Idle") << "the current state restarts";

    const double start = engine->Time().time;
    // The animator parameter holds the time left, which makes the countdown visible from outside.
    float last = bed.animator->GetFloat("TreatmentTime");
    int frames = 0;
    while (bed.animator->GetFloat("TreatmentTime") > 0.0f && frames < 1000) {
        engine->Frame(kDt);
        ++frames;
        const float now = bed.animator->GetFloat("TreatmentTime");
        // Strictly less, so a countdown that stalls for even one frame fails here.
        ASSERT_LT(now, last) << "frame " << frames;
        last = now;
    }
    // The tolerance is two and a half frames, enough for rounding in the summed steps.
    EXPECT_NEAR(engine->Time().time - start, 10.0, 0.05);
    EXPECT_FALSE(bed.isAvailable) << "the bed is freed one frame after the countdown reaches 0";
    EXPECT_TRUE(ended.empty());

    // This one frame separates reaching zero from freeing the bed; the end callback, the cleared
    // references and the customer's return to full size all belong to it.
    engine->Frame(kDt);
    EXPECT_TRUE(bed.isAvailable);
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_FALSE(bed.customer);
    EXPECT_FALSE(bed.assistant);
    EXPECT_EQ(customer->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(customer->transform().Position(), bed.customerPosition->Position());
    EXPECT_FALSE(bed.dummyCharacter->node().IsShown());
}

TEST_F(RoomTest, TreatmentTimeFollowsTheEscortsTimeMultiple) {
    struct Case {
        float multiple;
        float expected;
        bool endsAtOnce;
    };
    // The results fit 10 × (2 - multiple): 1.2 gives 8, 2 gives 0 and 2.5 gives -5. Zero or less
    // still counts as a treatment, but it is over within the call.
    const Case cases[] = {{1.0f, 10.0f, false}, {1.2f, 8.0f, false}, {2.0f, 0.0f, true}, {2.5f, -5.0f, true}};
    Room(static_cast<int>(std::size(cases)));
    for (auto& bed : room->beds) bed->SetIsLocked(false);
    Frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Customer* customer = BookedWithEscort(c.multiple);
        // Uses the booked bedId and not i, because the two part ways: the third case frees bed 2
        // at once, so the fourth customer is given bed 2 again and bed 3 stays unused.
        EXPECT_NEAR(room->StartTreatment(customer->bedId), c.expected, 1e-4f) << "multiple " << c.multiple;
        EXPECT_EQ(BedAt(customer->bedId).isAvailable, c.endsAtOnce) << "multiple " << c.multiple;
    }
    // The beds still in treatment count down side by side.
    Seconds(7.9);
    EXPECT_FALSE(BedAt(0).isAvailable);
    EXPECT_FALSE(BedAt(1).isAvailable);
    Seconds(0.2);
    EXPECT_FALSE(BedAt(0).isAvailable);
    EXPECT_TRUE(BedAt(1).isAvailable);
    Seconds(2.0);
    EXPECT_TRUE(BedAt(0).isAvailable);
}

TEST_F(RoomTest, LoadingAnUnlockedRoomShowsEveryBedInUseAtOnce) {
    // The model is set before InitRoom, which is what makes this a load: beds in use open
    // directly, with no box to tap.
    model.SetIsUnlocked(true);
    model.currentBeds = 3;
    Room(4);
    room->InitRoom();

    EXPECT_FALSE(room->lockedRoot->IsShown());
    for (int i = 0; i < 3; ++i) {
        BaseBed& bed = BedAt(i);
        EXPECT_FALSE(bed.IsLocked()) << i;
        EXPECT_TRUE(bed.rootMesh->IsShown()) << i;
        EXPECT_TRUE(bed.groundArea->IsShown()) << i;
        EXPECT_FALSE(bed.unlockBoxRoot->IsShown()) << i;
        EXPECT_EQ(bed.doctorCharacter->GetSkinData(), Skin::Look(&doctorBody, &doctorHead, nullptr)) << i;
    }
    // The fourth bed is beyond the three in use, so it shows nothing at all, not even a box.
    BaseBed& spare = BedAt(3);
    EXPECT_TRUE(spare.IsLocked());
    EXPECT_FALSE(spare.rootMesh->IsShown());
    EXPECT_FALSE(spare.groundArea->IsShown());
    EXPECT_FALSE(spare.unlockBoxRoot->IsShown());
}

TEST_F(RoomTest, LockedRoomKeepsItsLockedLookAndNoBookableBed) {
    Room(2);
    room->InitRoom();
    EXPECT_TRUE(room->lockedRoot->IsShown());
    for (auto& bed : room->beds) {
        EXPECT_TRUE(bed->IsLocked());
        EXPECT_FALSE(bed->rootMesh->IsShown());
    }
    // Both beds are free but locked, so it is the lock that refuses the booking.
    EXPECT_FALSE(room->BookBed(NewCustomer()));
}

TEST_F(RoomTest, BedsThatComeIntoUseDuringPlayWaitForTheirBox) {
    Room(2);
    room->InitRoom();
    Frames(1);

    // The room is bought: its first bed shows a box, the room itself is open.
    model.SetIsUnlocked(true);
    // The room follows the model through this event. Setting the fields alone would not make it
    // look again, so the test fires the event after each change.
    model.onLevelChanged.Invoke();
    EXPECT_FALSE(room->lockedRoot->IsShown());
    EXPECT_TRUE(BedAt(0).unlockBoxRoot->IsShown());
    EXPECT_TRUE(BedAt(0).IsLocked());
    EXPECT_FALSE(BedAt(1).unlockBoxRoot->IsShown()) << "not in use yet";
    EXPECT_FALSE(room->BookBed(NewCustomer())) << "no booking before the box is opened";

    BedAt(0).unlockedBoxButton->onClick.Invoke();
    EXPECT_FALSE(BedAt(0).IsLocked());
    // This customer is never treated, so bed 0 stays taken for the rest of the test.
    EXPECT_TRUE(room->BookBed(NewCustomer()));

    // A checkpoint adds the second bed.
    model.currentBeds = 2;
    model.onLevelChanged.Invoke();
    EXPECT_TRUE(BedAt(1).unlockBoxRoot->IsShown());
    EXPECT_TRUE(BedAt(1).groundArea->IsShown());
    EXPECT_FALSE(BedAt(1).rootMesh->IsShown());
    // With bed 0 taken, a booking could succeed only through bed 1, so the refusal shows that its
    // box must be opened first.
    EXPECT_FALSE(room->BookBed(NewCustomer()));
    EXPECT_FALSE(BedAt(0).unlockBoxRoot->IsShown()) << "an opened bed is left alone";

    BedAt(1).unlockedBoxButton->onClick.Invoke();
    Customer* late = NewCustomer();
    EXPECT_TRUE(room->BookBed(late));
    // Bed 0 is still occupied, which leaves the newly opened bed as the one to be given.
    EXPECT_EQ(late->bedId, 1);
}

TEST_F(RoomTest, LevelChangesOfTheModelReachOnlyLiveRooms) {
    model.SetIsUnlocked(true);
    Room(1);
    room->InitRoom();
    Frames(1);
    engine->Destroy(&room->node());
    // Lets the destruction finish, so that the room has dropped its subscription before the event
    // fires again.
    Frames(1);
    // The model outlives the location; a later level change must not touch the old room.
    model.currentBeds = 1;
    // A listener left behind would be called on a destroyed room here; the zero count after it
    // confirms that none remained.
    model.onLevelChanged.Invoke();
    EXPECT_EQ(model.onLevelChanged.ListenerCount(), 0);
}

TEST_F(RoomTest, ARoomTapClicksAndBuzzesOnlyWhenThePointerIsOffTheScreenElements) {
    GameConfig::SetSound(true);
    GameConfig::SetVibration(true);
    // The haptic is configured by name, and the final check expects it to arrive as the HapticType
    // of that name.
    config.buttonClickHaptic = "LightImpact";
    Room(1);
    room->InitRoom();
    Frames(1);

    platform::Node* panel = engine->CreateObject("Panel");
    panel->transform().SetPosition({540.0f, 960.0f, 0.0f});
    panel->Add<platform::Image>();
    platform::InputScript::Tap(*engine, {540.0f, 960.0f});  // leaves the pointer over the panel
    // Invoked directly, so the panel does not block the event itself; the room has to notice where
    // the pointer is and stay silent.
    room->interactButton->onClick.Invoke();
    EXPECT_EQ(engine->FindRoot("Audio_click"), nullptr);
    EXPECT_TRUE(platform::Haptics::Played().empty());

    platform::InputScript::Tap(*engine, {100.0f, 100.0f});
    room->interactButton->onClick.Invoke();
    EXPECT_NE(engine->FindRoot("Audio_click"), nullptr);
    // Comparing the whole list also proves that the earlier tap over the panel added no buzz of
    // its own.
    EXPECT_EQ(platform::Haptics::Played(), std::vector<platform::HapticType>{platform::HapticType::LightImpact});
}

}  // namespace
}  // namespace pellmora::test
