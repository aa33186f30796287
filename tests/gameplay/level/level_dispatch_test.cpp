#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "level_world.h"

namespace level_test {
namespace {

// One customer of a case: its state, its booked bed, and whether some other assistant already
// serves it.
struct Waiting {
    CustomerState state;
    int bedId = -1;
    bool served = false;
};

struct DispatchCase {
    std::string name;
    std::vector<Waiting> customers;
    bool bedFree;  // the room's only bed in use
    int linked;    // the customer the free assistant takes, or -1
    int booked;    // the customer a bed is booked for, or -1
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

using S = CustomerState;

const DispatchCase kCases[] = {
    {"FirstAtTheDeskInListOrder", {{S::WaitingForAssistant}, {S::WaitingForAssistant}}, true, 0, -1},
    {"OtherStatesArePassedOver",
     {{S::Arriving},
      {S::CommunicatingWithAssistant},
      {S::ArrivingAtTreatmentRoom},
      {S::ReceivingTreatment},
      {S::WaitingForAssistantToRoom}},
     true,
     4,
     -1},
    {"EscortTakenLikeAnInterview", {{S::WaitingForAssistantToRoom}, {S::WaitingForAssistant}}, true, 0, -1},
    {"CustomerWithAnAssistantIsPassedOver",
     {{S::WaitingForAssistant, -1, true}, {S::WaitingForAssistant}},
     true,
     1,
     -1},
    {"BedBookedAndTheWalkStops", {{S::WaitingForAvailableBed}, {S::WaitingForAssistant}}, true, -1, 0},
    {"FullRoomStillStopsTheWalk", {{S::WaitingForAvailableBed}, {S::WaitingForAssistant}}, false, -1, -1},
    {"CustomerThatHasItsBedIsPassedOver", {{S::WaitingForAvailableBed, 0}, {S::WaitingForAssistant}}, false, 1, -1},
    {"WaitingForBedWithAnAssistantIsPassedOver",
     {{S::WaitingForAvailableBed, -1, true}, {S::WaitingForAssistantToRoom}},
     true,
     1,
     -1},
    {"NothingToDo", {{S::Arriving}, {S::ReceivingTreatment}}, true, -1, -1},
};

class LevelDispatch : public LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        room = AddRoom(10.0, 5.0f, 1, true);
        Start();
        Seconds(0.2);  // the player's assistant is out of its box
        player = level->assistants.front();
        ASSERT_TRUE(player->IsAvailable());
        // Never in the level's list, so never picked: it only stands for "someone serves it".
        other = engine->Adopt(library.Clone("level_assistant"))->Get<Assistant>();
    }

    // A customer that was never released: its state and links are the test's to set.
    Customer* Add(const Waiting& w) {
        auto* c = engine->Adopt(library.Clone("level_customer"))->Get<Customer>();
        c->level = level;
        c->treatmentRoom = room;
        c->state = w.state;
        c->bedId = w.bedId;
        c->deskSlot = static_cast<int>(level->customers.size());
        if (w.served) c->assignedAssistant = other;
        level->customers.emplace_back(c);
        return c;
    }

    TreatmentRoom* room = nullptr;
    Assistant* player = nullptr;
    Assistant* other = nullptr;
};

class LevelDispatchWalk : public LevelDispatch, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(LevelDispatchWalk, OneFrameMakesAtMostTheOneMove) {
    const DispatchCase& c = GetParam();
    room->beds[0]->isAvailable = c.bedFree;
    std::vector<Customer*> customers;
    for (const Waiting& w : c.customers) customers.push_back(Add(w));

    Frames(1);

    for (int i = 0; i < static_cast<int>(customers.size()); ++i) {
        const Customer* customer = customers[static_cast<std::size_t>(i)];
        const bool takenByPlayer = customer->assignedAssistant.Get() == player;
        EXPECT_EQ(takenByPlayer, i == c.linked) << "customer " << i;
        const bool bookedNow = c.customers[static_cast<std::size_t>(i)].bedId < 0 && customer->bedId >= 0;
        EXPECT_EQ(bookedNow, i == c.booked) << "customer " << i;
    }
    if (c.linked >= 0) {
        EXPECT_EQ(player->_currentCustomer.Get(), customers[static_cast<std::size_t>(c.linked)]);
    }
    if (c.booked >= 0) {
        EXPECT_EQ(customers[static_cast<std::size_t>(c.booked)]->bedId, 0);
        EXPECT_EQ(room->beds[0]->customer.Get(), customers[static_cast<std::size_t>(c.booked)]);
        EXPECT_FALSE(room->beds[0]->isAvailable);
    }
}

INSTANTIATE_TEST_SUITE_P(Level, LevelDispatchWalk, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return p.param.name; });

// A full room ahead in the list holds up the desk behind it for as long as the room stays full.
TEST_F(LevelDispatch, FullRoomHoldsUpTheDeskUntilABedFrees) {
    room->beds[0]->isAvailable = false;
    Customer* waitingForBed = Add({S::WaitingForAvailableBed});
    Customer* atDesk = Add({S::WaitingForAssistant});

    Seconds(2.0);
    EXPECT_FALSE(atDesk->assignedAssistant);
    EXPECT_EQ(waitingForBed->bedId, -1);

    room->beds[0]->isAvailable = true;
    Frames(1);
    EXPECT_EQ(waitingForBed->bedId, 0);
    EXPECT_FALSE(atDesk->assignedAssistant);
    Frames(1);
    EXPECT_EQ(atDesk->assignedAssistant.Get(), player);
}

// No bed is booked while nobody is free, and a boxed assistant is nobody until its box opens.
TEST_F(LevelDispatch, BookingsAndLinksWaitForAnUnboxedFreeAssistant) {
    levelConfig.currentAssistantCount = 2.0f;
    Seconds(1.1);  // one pass: a second assistant, boxed
    ASSERT_EQ(level->assistants.size(), 2u);
    Assistant* boxed = level->assistants[1];
    ASSERT_FALSE(boxed->IsAvailable());

    Customer* interviewed = Add({S::CommunicatingWithAssistant});
    player->SetCustomer(interviewed);
    Customer* waitingForBed = Add({S::WaitingForAvailableBed});
    Customer* atDesk = Add({S::WaitingForAssistant});

    Seconds(2.0);
    EXPECT_EQ(waitingForBed->bedId, -1) << "booked although no assistant was free";
    EXPECT_FALSE(atDesk->assignedAssistant);

    boxed->OnBoxButtonClicked(false);
    Frames(1);
    EXPECT_EQ(waitingForBed->bedId, 0);
    Frames(1);
    EXPECT_EQ(atDesk->assignedAssistant.Get(), boxed);
}

}  // namespace
}  // namespace level_test
