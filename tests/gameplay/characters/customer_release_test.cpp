#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "../level/level_world.h"
#include "core/currency/CurrencyManager.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"

namespace {

using level_test::LevelWorld;
using platform::Node;
using platform::Ref;

// The customer on a running location: the level's own spawn loop releases it and its own
// dispatcher hands it to the player's assistant.
class CustomerRelease : public LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        Node* floor = Child(levelObject, "Floor");
        floor->transform().SetPosition({0, -0.1f, 0});
        auto* box = floor->Add<platform::BoxCollider>();
        box->size = {60, 0.2f, 60};
        box->navRole = platform::BoxCollider::WalkableFloor;
        // The staff's side of the desk is behind the customers' side.
        Node* staffSide = levelObject->Find("FrontDesk/AssistantPlaces");
        for (int i = 0; i < staffSide->ChildCount(); ++i) {
            platform::Transform& place = staffSide->Child(i)->transform();
            place.SetLocalPosition(place.LocalPosition() + glm::vec3(0, 0, 2));
        }
    }

    // A room placed across the floor from the desk, its bed's two places side by side.
    TreatmentRoom* Room(double production, float time) {
        TreatmentRoom* room = AddRoom(production, time, 1, true);
        room->node().transform().SetPosition({-8, 0, 12});
        room->beds[0]->assistantPosition->SetLocalPosition({2, 0, 0});
        return room;
    }

    int Running() const {
        return static_cast<int>(
            std::count_if(level->customers.begin(), level->customers.end(),
                          [](const Ref<Customer>& c) { return c && c->state != CustomerState::None; }));
    }
};

TEST_F(CustomerRelease, AReleasePopsTheCustomerInAndStartsItsVisit) {
    TreatmentRoom* room = Room(10.0, 5.0f);
    levelConfig.initialCustomerCount = 1;
    Start();

    ASSERT_EQ(level->customers.size(), 1u);
    Customer* customer = level->customers.front();
    EXPECT_EQ(customer->debugState, "Init Done");
    EXPECT_EQ(customer->treatmentRoom.Get(), room);
    EXPECT_EQ(customer->state, CustomerState::Arriving);
    EXPECT_TRUE(customer->_routineHandle.InProgress());
    EXPECT_TRUE(customer->node().IsShown());

    float largest = 0.0f;
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        largest = std::max(largest, customer->transform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "it pops in with an overshoot";
    EXPECT_FLOAT_EQ(customer->transform().LocalScale().x, 1.0f);

    // A second release of a running customer is refused and leaves its visit alone.
    const CustomerState state = customer->state;
    customer->Init();
    EXPECT_EQ(customer->debugState, "Init Failed");
    EXPECT_EQ(customer->state, state);
}

TEST_F(CustomerRelease, AReleasedCustomerIsServedPaysAndMakesRoomForTheNext) {
    Room(100.0, 1.0f);
    levelConfig.initialCustomerCount = 1;
    Start();
    const Ref<Customer> first = level->customers.front().Get();

    ASSERT_TRUE(RunUntil([] { return CurrencyManager::GetBalance(CurrencyType::Money) != 0.0; }, 30.0));
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 100.0) << "production × 1 × at least 1";
    EXPECT_EQ(first->debugState, "Treatment done");

    EXPECT_TRUE(RunUntil([&] { return !first; }, 10.0)) << "gone through the exit";
    // The level's next pass spawns a replacement and releases it.
    EXPECT_TRUE(RunUntil([&] { return Running() != 0; }, 5.0));
    EXPECT_EQ(Running(), 1);
}

}  // namespace
