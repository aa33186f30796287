#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/essentials/Utils.h"
#include "gameplay/level/FrontDesk.h"
#include "gameplay/level/Slot.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/log/Log.h"

namespace {

std::filesystem::path DeskFixtures() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

// Stand-ins for the characters: the desk needs only a customer's desk place index.
struct Guest : platform::Component {
    // -1 means no place. A refused request must leave it at -1, so a caller can tell a refusal
    // from place 0.
    int deskSlot = -1;
};
struct Clerk : platform::Component {};
using GuestDesk = BasicFrontDesk<Guest, Clerk>;

class DeskTest : public pellmora::test::EngineTest {
protected:
    // A desk with `customerPlaces` and `assistantPlaces` places; a negative count leaves out
    // that side's root object.
    GuestDesk* MakeDesk(int customerPlaces, int assistantPlaces = -2) {
        // -2 means "as many as the customer side", which keeps it apart from -1, "no root at all".
        // MakeDesk(4) gives 4 and 4 places, MakeDesk(2, -1) gives two customer places and no
        // assistant root.
        if (assistantPlaces == -2) assistantPlaces = customerPlaces;
        auto root = platform::Node::Create("Desk");
        for (int side = 0; side < 2; ++side) {
            const int places = side == 0 ? customerPlaces : assistantPlaces;
            // Stops instead of skipping, so a missing customer root drops the assistant root too:
            // MakeDesk(-1, 3) would build neither.
            if (places < 0) break;
            platform::Node* placeRoot = root->CreateChild(side == 0 ? "CustomerPlaces" : "AssistantPlaces");
            for (int i = 0; i < places; ++i) placeRoot->CreateChild("Place" + std::to_string(i));
        }
        // The place roots must exist before this point. Tests read the slots straight after
        // MakeDesk without running a frame, so the desk has to find its places by the time Adopt
        // returns.
        auto* desk = root->Add<GuestDesk>();
        engine->Adopt(std::move(root));
        return desk;
    }

    Guest* MakeGuest() { return engine->CreateObject("Guest")->Add<Guest>(); }
};

TEST_F(DeskTest, SlotIsHeldUntilVacated) {
    Guest* first = MakeGuest();
    Guest* second = MakeGuest();
    Slot<Guest> slot;

    // Vacating a slot that was never occupied changes nothing.
    slot.Vacate();
    EXPECT_FALSE(slot.IsOccupied());
    EXPECT_EQ(slot.OccupyingObject(), nullptr);

    EXPECT_TRUE(slot.Occupy(first));
    EXPECT_TRUE(slot.IsOccupied());
    EXPECT_EQ(slot.OccupyingObject(), first);

    // A refused Occupy must not replace the occupant, so the first guest is checked again
    // afterwards.
    EXPECT_FALSE(slot.Occupy(second));
    EXPECT_EQ(slot.OccupyingObject(), first);

    slot.Vacate();
    EXPECT_FALSE(slot.IsOccupied());
    EXPECT_EQ(slot.OccupyingObject(), nullptr);
    EXPECT_TRUE(slot.Occupy(second));
    EXPECT_EQ(slot.OccupyingObject(), second);
}

// A customer removed without leaving its place properly must not free it behind the back of
// the routines that still count on it.
TEST_F(DeskTest, DestroyedOccupantKeepsItsPlace) {
    GuestDesk* desk = MakeDesk(1);
    Guest* gone = MakeGuest();
    ASSERT_TRUE(desk->GetAvailableCustomerSlotIndex(gone));
    engine->Destroy(&gone->node());
    // The occupant's reference reads null only after the destruction has gone through, which takes
    // a frame.
    Frames(1);

    const Slot<Guest>& place = desk->customerSlots[0];
    // Being occupied is kept apart from the occupant reference, so a null occupant does not mean a
    // free place.
    EXPECT_TRUE(place.IsOccupied());
    EXPECT_EQ(place.OccupyingObject(), nullptr);
    Guest* next = MakeGuest();
    // The desk has a single place, so this refusal can only come from the destroyed guest's hold
    // on it.
    EXPECT_FALSE(desk->GetAvailableCustomerSlotIndex(next));
    EXPECT_FALSE(desk->customerSlots[0].Occupy(next));
}

TEST_F(DeskTest, TemplatePlacesFaceTheirPartnersInChildOrder) {
    platform::ContentLibrary library{DeskFixtures()};
    platform::Node* root = engine->Adopt(library.Clone("desk"));
    auto* desk = root->Get<FrontDesk>();
    ASSERT_NE(desk, nullptr);
    ASSERT_EQ(desk->customerSlots.size(), 3u);
    ASSERT_EQ(desk->assistantSlots.size(), 4u);

    for (int i = 0; i < 4; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Compares addresses, so slot i must refer to the i-th child itself and not merely to a
        // spot with the same coordinates.
        EXPECT_EQ(desk->assistantSlots[index].position.Get(), &root->Child(1)->Child(i)->transform());
        EXPECT_FALSE(desk->assistantSlots[index].IsOccupied());
        if (i == 3) break;  // the spare assistant place has no customer place
        const platform::Transform& customer = *desk->customerSlots[index].position;
        const platform::Transform& assistant = *desk->assistantSlots[index].position;
        EXPECT_EQ(&customer, &root->Child(0)->Child(i)->transform());
        // Points from the assistant to the customer. For unit vectors the dot product is the
        // cosine of the angle between them, so 0.999 lets each side be off by about 2.5 degrees.
        const glm::vec3 across = glm::normalize(customer.Position() - assistant.Position());
        EXPECT_GT(glm::dot(assistant.Forward(), across), 0.999f) << "assistant place " << i;
        EXPECT_GT(glm::dot(customer.Forward(), -across), 0.999f) << "customer place " << i;
    }
}

TEST_F(DeskTest, MissingPlaceRootsLeaveThoseSidesEmpty) {
    struct Case {
        int customerPlaces, assistantPlaces;
        std::size_t customerSlots, assistantSlots;
    };
    for (const Case c : {Case{-1, -1, 0, 0}, Case{2, -1, 2, 0}}) {
        // Capturing has to begin before MakeDesk, because the error is logged while the desk is
        // being set up. A new capture for each case starts the count from zero.
        platform::LogCapture log;
        GuestDesk* desk = MakeDesk(c.customerPlaces, c.assistantPlaces);
        EXPECT_EQ(desk->customerSlots.size(), c.customerSlots);
        EXPECT_EQ(desk->assistantSlots.size(), c.assistantSlots);
        // One error even in the first case, where both roots are missing.
        EXPECT_EQ(log.CountContaining("Front desk \"Desk\" has no child", platform::LogLevel::Error), 1);
    }
}

// Places 0, 2 and 3 free: every pick is the shared picker's draw over the free indexes in
// index order, so the picks follow its sequence exactly and come out even.
TEST_F(DeskTest, FreePlaceIsTheSharedPickersDraw) {
    constexpr int kRounds = 600;
    GuestDesk* desk = MakeDesk(4);
    Guest* holder = MakeGuest();
    ASSERT_TRUE(desk->customerSlots[1].Occupy(holder));
    Guest* guest = MakeGuest();

    // Seeded after the desk and guests are made, so nothing drawn during set-up can shift the
    // sequence.
    Utils::Seed(77);
    std::vector<int> picks;
    for (int round = 0; round < kRounds; ++round) {
        guest->deskSlot = -1;
        ASSERT_TRUE(desk->GetAvailableCustomerSlotIndex(guest));
        picks.push_back(guest->deskSlot);
        Slot<Guest>& taken = desk->customerSlots[static_cast<std::size_t>(guest->deskSlot)];
        EXPECT_EQ(taken.OccupyingObject(), guest);
        // Frees the place so that the next round again chooses among 0, 2 and 3. Without this the
        // fourth round would find the desk full.
        taken.Vacate();
    }

    // The same seed replays the sequence. The lists match only if the desk makes exactly one draw
    // per request, over the free indexes in ascending order.
    Utils::Seed(77);
    std::vector<int> expected;
    for (int round = 0; round < kRounds; ++round) expected.push_back(Utils::GetRandomItem(std::vector<int>{0, 2, 3}));
    EXPECT_EQ(picks, expected);
    for (int index : {0, 2, 3}) {
        // 600 rounds over three places give about 200 hits each. The limits of 50 either way are
        // over four standard deviations (about 11.5) wide.
        const auto hits = std::count(picks.begin(), picks.end(), index);
        EXPECT_GT(hits, 150) << "place " << index;
        EXPECT_LT(hits, 250) << "place " << index;
    }
    EXPECT_EQ(desk->customerSlots[1].OccupyingObject(), holder);
}

TEST_F(DeskTest, FullDeskRefusesUntilAPlaceIsVacated) {
    GuestDesk* desk = MakeDesk(4);
    std::vector<Guest*> seated;
    std::set<int> places;
    for (int i = 0; i < 4; ++i) {
        Guest* guest = MakeGuest();
        ASSERT_TRUE(desk->GetAvailableCustomerSlotIndex(guest));
        EXPECT_EQ(desk->customerSlots[static_cast<std::size_t>(guest->deskSlot)].OccupyingObject(), guest);
        places.insert(guest->deskSlot);
        seated.push_back(guest);
    }
    // The places are drawn at random, so only the set is fixed: four guests on four different
    // places.
    EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));

    Guest* late = MakeGuest();
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(desk->GetAvailableCustomerSlotIndex(late));
    EXPECT_EQ(late->deskSlot, -1);

    // The third guest may sit at any index, so the freed place is read from the guest. It is then
    // the only free one, which leaves the draw a single outcome.
    const int freed = seated[2]->deskSlot;
    desk->customerSlots[static_cast<std::size_t>(freed)].Vacate();
    ASSERT_TRUE(desk->GetAvailableCustomerSlotIndex(late));
    EXPECT_EQ(late->deskSlot, freed);
    for (const Slot<Clerk>& place : desk->assistantSlots) EXPECT_FALSE(place.IsOccupied());
}

}  // namespace
