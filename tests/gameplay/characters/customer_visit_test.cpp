/*
 * Follows a customer's visit from the walk to the desk, through the bed, to the exit, together
 * with what it pays and how it looks when it leaves. The assistants stay boxed: the tests write
 * the customer's state and the bed's links themselves, and the customer's own routine answers in
 * the following frames. BringToBed and StartTreatment wrap that sequence and are called in this
 * order after StartVisit. A manager set by hand supplies the pay multiplier.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/config/MeshProbability.h"
#include "core/currency/CurrencyManager.h"
#include "customer_world.h"
#include "gameplay/flow/GameManager.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/hud/CharacterChatBubbleUIElement.h"
#include "ui/hud/WorldToScreenUIPosition.h"

using pellmora::test::VisitWorld;

namespace {

class CustomerVisitTest : public VisitWorld {
protected:
    void SetUp() override {
        VisitWorld::SetUp();
        // A manager that never enters the world: only its multiplier is read.
        managerObject = platform::Node::Create("GameManager");
        manager = managerObject->Add<GameManager>();
        GameManager::instance = manager;
        manager->masterMultiplier = 1.0f;
    }
    void TearDown() override {
        // Cleared before the fixture and its manager go, or the static pointer would outlive the
        // object it names.
        GameManager::instance = nullptr;
        VisitWorld::TearDown();
    }

    // A boxed assistant is never free, so its own loop leaves it alone: the test moves it.
    Assistant* Escort() { return SpawnAssistant(false, {12, 0, 12}); }

    // Plays the assistants' and the dispatcher's side of one visit, up to the customer's arrival
    // at the bed.
    void BringToBed(Customer* customer, Assistant* escort) {
        // Fatal gtest assertions need a void function and return from this helper only, which is
        // why it hands back no result.
        ASSERT_TRUE(RunUntil([&] { return customer->state == CustomerState::WaitingForAssistant; }, 10.0));
        customer->state = CustomerState::CommunicatingWithAssistant;
        Frames(1);
        customer->state = CustomerState::WaitingForAvailableBed;
        ASSERT_TRUE(RunUntil([&] { return customer->Step() == VisitStep::WaitingForBed; }, 10.0));
        ASSERT_TRUE(room->BookBed(customer));
        ASSERT_TRUE(RunUntil([&] { return customer->state == CustomerState::WaitingForAssistantToRoom; }, 10.0));
        // The state and both bed links are written without a frame in between, so the customer
        // finds its escort and bed already set when it next runs.
        customer->state = CustomerState::ArrivingAtTreatmentRoom;
        bed->assistant = escort;
        bed->customer = customer;
        ASSERT_TRUE(RunUntil([&] { return customer->Step() == VisitStep::AtBed; }, 10.0));
    }

    // The escort's last steps: both stand at the bed, the state turns 7 and the treatment runs.
    float StartTreatment(Customer* customer) {
        customer->state = CustomerState::ReceivingTreatment;
        // The bedId comes from the booking, so the customer must have been given a bed first. The
        // result is the treatment's length in seconds.
        return room->StartTreatment(customer->bedId);
    }

    // The earned-amount label over the customer's head: its text, or "" when there is none.
    std::string EarnedLabel(const Customer* customer) {
        const std::vector<platform::Node*> labels = Elements("Earned");
        // Several labels also give an empty text, so a duplicate fails the comparison just as a
        // missing label does.
        if (labels.size() != 1) return "";
        EXPECT_EQ(labels[0]->Get<WorldToScreenUIPosition>()->target.Get(), customer->characterSkin->headUIAnchor.Get());
        return labels[0]->Find("Amount")->Get<platform::Label>()->Text();
    }

    std::unique_ptr<platform::Node> managerObject;
    GameManager* manager = nullptr;
};

TEST_F(CustomerVisitTest, FollowsTheJointTimelineFromTheDeskToTheExit) {
    levelConfig.assistantSpeedMultiple = 1.5f;
    platform::Sprite icon;
    icon.name = "room icon";
    model.generatorIcon = &icon;
    InstallWorldUI();
    Customer* customer = SpawnCustomer();
    Assistant* escort = Escort();
    // Takes no part in the escort. It is later given a link to the customer by hand, to see that
    // the departure clears links on assistants the bed knows nothing of.
    Assistant* holder = SpawnAssistant(false, {-12, 0, 12});
    Frames(1);
    // The customer is destroyed at the end of the visit. This reference turns null then, while the
    // raw pointer may no longer be used.
    const platform::Ref<Customer> alive = customer;

    StartVisit(customer);
    EXPECT_EQ(customer->state, CustomerState::Arriving);
    EXPECT_EQ(customer->deskSlot, -1) << "the desk is first asked in the next frame";

    Frames(1);
    EXPECT_EQ(customer->debugState, "Got Slot");
    ASSERT_GE(customer->deskSlot, 0);
    const int place = customer->deskSlot;
    EXPECT_EQ(CustomerPlace(place).OccupyingObject(), customer);
    EXPECT_TRUE(customer->IsMoving());
    EXPECT_EQ(customer->speedMultiple, 1.5f) << "customers walk at the ordinary assistants' pace";

    ASSERT_TRUE(RunUntil([&] { return customer->Step() == VisitStep::AtDesk; }, 10.0));
    EXPECT_EQ(customer->state, CustomerState::WaitingForAssistant);
    EXPECT_LT(FlatDistance(customer->transform().Position(), CustomerPlace(place).position->Position()), 1e-3f);
    // Eight frames of waiting must add up to eight frame lengths, give or take one and a half for
    // where the count starts.
    Frames(8);
    EXPECT_NEAR(customer->waitingTime, 8 * kFrame, 1.5 * kFrame);
    EXPECT_EQ(customer->state, CustomerState::WaitingForAssistant);

    customer->state = CustomerState::CommunicatingWithAssistant;
    Frames(1);
    EXPECT_EQ(customer->debugState, "Communicating with assistant");

    customer->state = CustomerState::WaitingForAvailableBed;
    Frames(1);
    EXPECT_EQ(customer->debugState, "Communicating with assistant done");
    ASSERT_EQ(Elements("Bubble").size(), 1u);
    platform::Node* bubble = Elements("Bubble")[0];
    EXPECT_EQ(customer->_chatBubbleUIElement.Get(), bubble->Get<CharacterChatBubbleUIElement>());
    EXPECT_EQ(bubble->Get<platform::Image>()->sprite, &icon) << "the icon of the room it chose";
    EXPECT_EQ(bubble->Get<WorldToScreenUIPosition>()->target.Get(), customer->characterSkin->headUIAnchor.Get());
    Frames(40);
    EXPECT_EQ(customer->state, CustomerState::WaitingForAvailableBed) << "no bed was booked";
    EXPECT_EQ(CustomerPlace(place).OccupyingObject(), customer) << "it keeps its place while it waits";

    ASSERT_TRUE(room->BookBed(customer));
    Frames(1);
    EXPECT_EQ(customer->debugState, "Got Bed");
    EXPECT_EQ(customer->state, CustomerState::WaitingForAssistantToRoom);
    // Ten idle frames show that a booked bed alone does not set the customer walking; it waits for
    // the state that the escort's side writes.
    Frames(10);
    EXPECT_EQ(customer->state, CustomerState::WaitingForAssistantToRoom);
    EXPECT_FALSE(customer->IsMoving());

    customer->state = CustomerState::ArrivingAtTreatmentRoom;
    bed->assistant = escort;
    bed->customer = customer;
    Frames(1);
    EXPECT_EQ(customer->debugState, "Moving to room");
    EXPECT_FALSE(CustomerPlace(place).IsOccupied()) << "the place frees when it starts for its bed";
    EXPECT_TRUE(customer->IsMoving());

    ASSERT_TRUE(RunUntil([&] { return customer->Step() == VisitStep::AtBed; }, 10.0));
    EXPECT_EQ(customer->state, CustomerState::ArrivingAtTreatmentRoom);
    EXPECT_LT(FlatDistance(customer->transform().Position(), bed->customerPosition->Position()), 1e-3f);
    EXPECT_TRUE(Elements("Bubble").empty()) << "the bubble goes on arrival at the room";
    EXPECT_FALSE(customer->_chatBubbleUIElement);
    Frames(5);
    EXPECT_EQ(customer->debugState, "Arrived at room") << "waits for the escort's signal";

    const float duration = StartTreatment(customer);
    // The boxed escort brings no time bonus, so the returned length is the room's own time
    // unchanged.
    ASSERT_EQ(duration, model.currentTime);
    holder->_currentCustomer = customer;
    const std::int64_t from = engine->Time().frameCount;
    ASSERT_TRUE(RunUntil([&] { return customer->Step() == VisitStep::Paid; }, 10.0));
    EXPECT_NEAR(FramesSince(from), duration, 3 * kFrame);
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), 100.0);
    EXPECT_EQ(EarnedLabel(customer), "<sprite=0> 100");
    EXPECT_EQ(customer->state, CustomerState::ReceivingTreatment);
    EXPECT_TRUE(customer->IsMoving()) << "on its way out";

    // The payment is seen in one frame, and the clearing of room, bed and desk slot is checked one
    // frame later; -1 stands for none in both indices.
    Frames(1);
    EXPECT_FALSE(customer->treatmentRoom);
    EXPECT_EQ(customer->bedId, -1);
    EXPECT_EQ(customer->deskSlot, -1);
    EXPECT_FALSE(holder->_currentCustomer) << "every assistant forgets the leaving customer";

    EXPECT_EQ(level->customers.size(), 1u);
    EXPECT_EQ(customer->state, CustomerState::ReceivingTreatment) << "no step enters Leaving";
    // At the exit it leaves the level's list and the world in the same frame.
    glm::vec3 last{0.0f};
    ASSERT_TRUE(RunUntil(
        [&] {
            // The position is stored on each poll while the customer still exists, so after its
            // removal last holds the final place it was seen at.
            if (alive) last = alive->transform().Position();
            return !alive;
        },
        10.0));
    EXPECT_TRUE(level->customers.empty());
    EXPECT_LT(FlatDistance(last, level->customerExitPoints[0]->WorldBounds().center), 1.5f)
        << "it left from the exit area";
}

// The expected balance is production × rewardMultiple × max(1, masterMultiplier), cut to whole
// units for diamonds. The label is kept separately because it shows the amount before that cut.
struct PaymentCase {
    const char* name;
    CurrencyType currency;
    double production;
    float rewardMultiple;
    float masterMultiplier;
    double paid;
    const char* label;
};

class CustomerPaymentTest : public CustomerVisitTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(CustomerPaymentTest, PaysProductionTimesTheEscortsMultipleAndTheBoost) {
    const PaymentCase& c = GetParam();
    InstallWorldUI();
    model.productionCurrency = c.currency;
    model.currentProduction = c.production;
    model.currentTime = 0.5f;
    manager->masterMultiplier = c.masterMultiplier;
    Customer* customer = SpawnCustomer();
    Assistant* escort = Escort();
    Frames(1);
    StartVisit(customer);
    BringToBed(customer, escort);
    StartTreatment(customer);
    // The multiple counts as it stands when the customer pays, not when it was escorted.
    escort->rewardMultiple = c.rewardMultiple;

    ASSERT_TRUE(RunUntil([&] { return customer->Step() == VisitStep::Paid; }, 10.0));
    // The currency that was not earned must stay at zero, so a payment made to the wrong balance,
    // or to both, is caught.
    const CurrencyType other = c.currency == CurrencyType::Money ? CurrencyType::Diamond : CurrencyType::Money;
    EXPECT_EQ(CurrencyManager::GetBalance(c.currency), c.paid);
    EXPECT_EQ(CurrencyManager::GetBalance(other), 0.0);
    EXPECT_EQ(EarnedLabel(customer), c.label) << "the amount paid, its currency's icon first";
}

// Worked through: 80 × 1.5 × 2 = 240, and with a boost of 0.5 counted as one, 100 × 2 × 1 = 200.
// The diamond room earns 10 × 1.25 = 12.5, of which the balance gets 12 while the label keeps
// 12.5.
INSTANTIATE_TEST_SUITE_P(
    Customer, CustomerPaymentTest,
    ::testing::Values(
        PaymentCase{"EscortMultiple", CurrencyType::Money, 100, 1.5f, 1.0f, 150, "<sprite=0> 150"},
        PaymentCase{"Boost", CurrencyType::Money, 100, 1.0f, 5.0f, 500, "<sprite=0> 500"},
        PaymentCase{"BoostAndMultiple", CurrencyType::Money, 80, 1.5f, 2.0f, 240, "<sprite=0> 240"},
        PaymentCase{"NoBoostSetCountsAsOne", CurrencyType::Money, 100, 1.0f, 0.0f, 100, "<sprite=0> 100"},
        PaymentCase{"BoostBelowOneCountsAsOne", CurrencyType::Money, 100, 2.0f, 0.5f, 200, "<sprite=0> 200"},
        PaymentCase{"DiamondRoomPaysWholeDiamonds", CurrencyType::Diamond, 10, 1.25f, 1.0f, 12, "<sprite=1> 12.5"}),
    [](const auto& p) { return std::string(p.param.name); });

// The probabilities used are 0 and 1, so the wheelchair outcome is fixed and the test needs no
// control over random numbers.
struct DepartureCase {
    const char* name;
    float wheelchairProbability;
    bool goingOutProp;
};

class CustomerDepartureTest : public CustomerVisitTest, public ::testing::WithParamInterface<DepartureCase> {};

TEST_P(CustomerDepartureTest, LeavesWithTheRoomsGoingOutLook) {
    const DepartureCase& c = GetParam();
    platform::Mesh crutch{"crutch"};
    model.wheelchairProbability = c.wheelchairProbability;
    // An only entry with probability 1 is certain to be picked; in the other case the slot is
    // expected to end up empty.
    if (c.goingOutProp) model.miscOutConfig = {MeshProbability{&crutch, 1.0f}};
    model.currentTime = 0.5f;
    Customer* customer = SpawnCustomer();
    Assistant* escort = Escort();
    Frames(1);
    platform::Mesh flowers{"flowers"};
    // Something is put in the slot beforehand, so the final check proves that it is replaced by
    // the crutch or, with no prop configured, taken away.
    customer->characterSkin->SetMiscMesh(&flowers);
    StartVisit(customer);
    BringToBed(customer, escort);
    StartTreatment(customer);

    ASSERT_TRUE(RunUntil([&] { return customer->Step() == VisitStep::Paid; }, 10.0));
    EXPECT_EQ(customer->characterSkin->wheelchair->IsShown(), c.wheelchairProbability >= 1.0f);
    EXPECT_EQ(customer->characterSkin->misc->mesh, c.goingOutProp ? &crutch : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Customer, CustomerDepartureTest,
                         ::testing::Values(DepartureCase{"NeverInAWheelchair", 0.0f, true},
                                           DepartureCase{"AlwaysInAWheelchair", 1.0f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The desk has two places for three customers. The third is started last, so it stays without a
// slot and in Arriving until a place is freed.
TEST_F(CustomerVisitTest, TwoCustomersNeverShareADeskPlace) {
    Customer* first = SpawnCustomer({-1, 0, -12});
    Customer* second = SpawnCustomer({1, 0, -12});
    Customer* third = SpawnCustomer({0, 0, -10});
    Assistant* escort = Escort();
    Frames(1);
    for (Customer* c : {first, second, third}) StartVisit(c);
    Frames(30);
    ASSERT_GE(first->deskSlot, 0);
    ASSERT_GE(second->deskSlot, 0);
    EXPECT_NE(first->deskSlot, second->deskSlot);
    EXPECT_EQ(third->deskSlot, -1);
    EXPECT_EQ(third->state, CustomerState::Arriving);

    BringToBed(first, escort);
    // Its place was freed on the way to the bed and the waiting customer took it.
    EXPECT_TRUE(third->debugState == "Got Slot" || third->debugState == "Arrived at Counter") << third->debugState;
    ASSERT_GE(third->deskSlot, 0);
    // The second customer has not been moved on from the desk, so the place that is reused must
    // not be its own.
    EXPECT_NE(third->deskSlot, second->deskSlot);
    EXPECT_EQ(CustomerPlace(third->deskSlot).OccupyingObject(), third);
}

// A refused release has to leave no trace: no room chosen, no routine started, the state still
// None and the node still hidden.
TEST_F(CustomerVisitTest, ReleaseWithoutAnUnlockedRoomFailsAndChangesNothing) {
    Customer* customer = SpawnCustomer();
    customer->node().SetShown(false);
    Frames(2);

    customer->Init();
    EXPECT_EQ(customer->debugState, "Init Failed");
    EXPECT_FALSE(customer->treatmentRoom);
    EXPECT_FALSE(customer->_routineHandle);
    EXPECT_EQ(customer->state, CustomerState::None);
    EXPECT_FALSE(customer->node().IsShown()) << "stays hidden at the entrance";
    // These frames give a pop-in started by mistake the time to grow the customer; the scale must
    // still be zero afterwards.
    Frames(40);
    EXPECT_EQ(customer->transform().LocalScale(), glm::vec3(0.0f));
}

}  // namespace
