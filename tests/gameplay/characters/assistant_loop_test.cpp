/*
 * Exercises an assistant's service loop on a small running world: the interview at the desk, the
 * escort to a bed and the return to being free, plus the boxed, idle and dressed-up situations.
 * The fixture plays the dispatcher, so an assistant gets its customer either from a direct
 * SetCustomer call or from Dispatch, which Serve and ServeFor run again and again. Customer state
 * and bed links then show how far the shared visit has come. Durations are measured by counting
 * engine frames, with a small tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/config/PlayerShopModel.h"
#include "core/config/ShopData.h"
#include "core/currency/CurrencyManager.h"
#include "customer_world.h"
#include "platform/render/Mesh.h"
#include "ui/hud/WorldToScreenUIPosition.h"

using pellmora::test::VisitWorld;

namespace {

class AssistantTest : public VisitWorld {
protected:
    void SetUp() override {
        VisitWorld::SetUp();
        config.communicationTime = 1.5f;
    }

    // The dispatcher's rule, played by the test once per frame: the first free assistant takes
    // the first customer at the desk or waiting for an escort, or a waiting customer gets a bed.
    void Dispatch() {
        // One call makes at most one assignment, so two customers ready together are served in two
        // calls, in list order.
        Assistant* free = nullptr;
        for (auto& a : level->assistants)
            if (a && a->IsAvailable()) {
                free = a;
                break;
            }
        // Without a free assistant no bed is booked either, although the booking itself does not
        // use the assistant.
        if (!free) return;
        for (auto& c : level->customers) {
            // A linked customer is passed over, or a second free assistant could be sent to the
            // same one while its state still reads waiting.
            if (!c || c->assignedAssistant) continue;
            if (c->state == CustomerState::WaitingForAssistant ||
                c->state == CustomerState::WaitingForAssistantToRoom) {
                free->SetCustomer(c);
                return;
            }
            // A negative bedId means no bed yet. After the booking the customer keeps this state
            // until its own routine runs, and the check stops a second booking in between.
            if (c->state == CustomerState::WaitingForAvailableBed && c->bedId < 0) {
                room->BookBed(c);
                return;
            }
        }
    }

    // Frames with the dispatcher at work until the condition holds; false when `seconds` ran out.
    bool Serve(const std::function<bool()>& condition, double seconds) {
        // Dispatch sits inside the polled condition, so assignments are made before the condition
        // is looked at in the same poll.
        return RunUntil(
            [&] {
                Dispatch();
                return condition();
            },
            seconds);
    }

    // Frames with the dispatcher at work, whatever happens.
    void ServeFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Dispatch();
            Frames(1);
        }
    }

    // The box's opening effect.
    platform::TemplateRef Sparkle() { return Template("sparkle", R"({"name": "Sparkle"})"); }

    // A wardrobe item the player owns and may wear.
    PlayerShopModel* Item(ItemType type, platform::Mesh* mesh, bool worn, float taskTime = 0.0f,
                          float taskReward = 0.0f, float speed = 0.0f) {
        // The vector may move its unique_ptrs as it grows, but the models stay where they are, so
        // the plain pointers given to the shop and to the test remain valid.
        auto& item = items.emplace_back(std::make_unique<PlayerShopModel>());
        // Taken after the insertion, so ids run from 1: the first item gets 1, the second 2.
        item->id = static_cast<int>(items.size());
        item->itemType = type;
        item->itemMesh = mesh;
        item->taskTimeMultiple = taskTime;
        item->taskRewardMultiple = taskReward;
        item->speedMultiple = speed;
        item->SetIsUnlocked(true);
        item->SetIsEquipped(worn);
        shop.playerShopItems.push_back(item.get());
        return item.get();
    }

    ShopData shop;
    std::vector<std::unique_ptr<PlayerShopModel>> items;
};

// Links by hand rather than through Dispatch, so availability can be checked right before and
// right after the link.
TEST_F(AssistantTest, InterviewsAtTheFacingPlaceForTheCommunicationTime) {
    InstallWorldUI();
    Customer* customer = SpawnCustomer();
    Assistant* assistant = SpawnAssistant(true);
    StartVisit(customer);
    ASSERT_TRUE(RunUntil([&] { return customer->state == CustomerState::WaitingForAssistant; }, 10.0));
    Frames(2);
    ASSERT_TRUE(assistant->IsAvailable());

    assistant->SetCustomer(customer);
    EXPECT_EQ(customer->assignedAssistant.Get(), assistant);
    EXPECT_FALSE(assistant->IsAvailable());
    Frames(2);
    const int place = customer->deskSlot;
    EXPECT_EQ(assistant->debugStatus, "Found customer");
    EXPECT_EQ(AssistantPlace(place).OccupyingObject(), assistant) << "the place facing the customer's";

    ASSERT_TRUE(RunUntil([&] { return customer->state == CustomerState::CommunicatingWithAssistant; }, 10.0));
    EXPECT_EQ(assistant->debugStatus, "Communicating With Customer");
    EXPECT_LT(FlatDistance(assistant->transform().Position(), AssistantPlace(place).position->Position()), 1e-3f);
    ASSERT_EQ(Elements("Timer").size(), 1u);
    EXPECT_EQ(Elements("Timer")[0]->Get<WorldToScreenUIPosition>()->target.Get(),
              assistant->characterSkin->headUIAnchor.Get())
        << "over the assistant's own head";

    // Elapsed time comes from the frame counter. The talk is set to 1.5 s in SetUp and may differ
    // from that by one and a half frames at most.
    const std::int64_t from = engine->Time().frameCount;
    ASSERT_TRUE(RunUntil([&] { return customer->state == CustomerState::WaitingForAvailableBed; }, 10.0));
    EXPECT_NEAR(FramesSince(from), config.communicationTime, 1.5 * kFrame);
    EXPECT_TRUE(assistant->IsAvailable()) << "free for the dispatcher at once";
    EXPECT_FALSE(customer->assignedAssistant);
    EXPECT_FALSE(AssistantPlace(place).IsOccupied());
    Frames(2);
    EXPECT_TRUE(Elements("Timer").empty()) << "the timer runs for the talk";
}

// The same assistant is linked twice here: for the interview, which ends with it free again, and
// then, after Dispatch has booked a bed, for the escort.
TEST_F(AssistantTest, EscortsTheCustomerToItsBedAndGoesBackWhenTheTreatmentEnds) {
    Customer* customer = SpawnCustomer();
    Assistant* assistant = SpawnAssistant(true);
    StartVisit(customer);
    ASSERT_TRUE(Serve([&] { return customer->state == CustomerState::WaitingForAssistantToRoom; }, 10.0));
    EXPECT_EQ(customer->bedId, 0);
    const int place = customer->deskSlot;

    ASSERT_TRUE(Serve([&] { return customer->state == CustomerState::ArrivingAtTreatmentRoom; }, 10.0));
    EXPECT_EQ(assistant->debugStatus, "Waiting for assistant to room");
    EXPECT_FALSE(AssistantPlace(place).IsOccupied());
    EXPECT_EQ(bed->assistant.Get(), assistant);
    EXPECT_EQ(bed->customer.Get(), customer);

    ASSERT_TRUE(Serve([&] { return customer->state == CustomerState::ReceivingTreatment; }, 10.0));
    EXPECT_EQ(assistant->debugStatus, "Arrived at bed");
    EXPECT_FALSE(customer->IsMoving());
    EXPECT_LT(FlatDistance(assistant->transform().Position(), bed->assistantPosition->Position()), 1e-3f);
    EXPECT_LT(FlatDistance(customer->transform().Position(), bed->customerPosition->Position()), 1e-3f);
    EXPECT_FALSE(assistant->IsAvailable());

    const std::int64_t from = engine->Time().frameCount;
    ASSERT_TRUE(Serve([&] { return !bed->assistant; }, 10.0));
    EXPECT_NEAR(FramesSince(from), model.currentTime, 1.5 * kFrame);
    // One more frame lets the assistant's loop act on the end of the treatment. It is free for a
    // new customer while still walking away.
    Frames(1);
    EXPECT_EQ(assistant->debugStatus, "Leaving");
    EXPECT_TRUE(assistant->IsMoving());
    EXPECT_TRUE(assistant->IsAvailable());
    EXPECT_FALSE(customer->assignedAssistant);

    ASSERT_TRUE(Serve([&] { return customer->Step() == VisitStep::Paid; }, 1.0));
    EXPECT_EQ(CurrencyManager::GetBalance(CurrencyType::Money), model.currentProduction);
}

// The bonuses belong to the worn item; the last three fields are the expected outcome. For the
// player's assistant the time share is 1 - 0.2 = 0.8, the pay 100 × (1 + 0.5) = 150 and the speed
// 1 + 0.25 = 1.25.
struct PlayerCase {
    const char* name;
    bool player;
    float taskTimeBonus;
    float rewardBonus;
    float speedBonus;
    float treatmentShare;  // of the room's treatment time
    double paid;
    float speedMultiple;
};

class AssistantMultipleTest : public AssistantTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(AssistantMultipleTest, ThePlayersAssistantCarriesTheWardrobesMultiples) {
    const PlayerCase& c = GetParam();
    // The ordinary assistant takes this level multiple. The player's takes 1.25 from the wardrobe
    // in its place; the two are not multiplied, which would give 1.875.
    levelConfig.assistantSpeedMultiple = 1.5f;
    model.currentTime = 2.0f;
    Item(ItemType::Body, nullptr, true, c.taskTimeBonus, c.rewardBonus, c.speedBonus);
    shop.CalculatePlayerStats();
    Customer* customer = SpawnCustomer();
    Assistant* assistant = SpawnAssistant(true);
    // The same item is worn in both cases and only this call makes its bonuses count, so the
    // ordinary case proves that they do not reach other staff.
    if (c.player) assistant->SetPlayerData(&shop);
    StartVisit(customer);

    ASSERT_TRUE(Serve([&] { return customer->state == CustomerState::ReceivingTreatment; }, 10.0));
    EXPECT_FLOAT_EQ(assistant->speedMultiple, c.speedMultiple);
    const std::int64_t from = engine->Time().frameCount;
    ASSERT_TRUE(Serve([&] { return !bed->customer; }, 10.0));
    // The countdown steps by whole frames in single precision: a few frames of slack.
    EXPECT_NEAR(FramesSince(from), c.treatmentShare * model.currentTime, 3.5 * kFrame);
    ASSERT_TRUE(Serve([&] { return customer->Step() == VisitStep::Paid; }, 1.0));
    EXPECT_DOUBLE_EQ(CurrencyManager::GetBalance(CurrencyType::Money), c.paid);
}

INSTANTIATE_TEST_SUITE_P(Assistant, AssistantMultipleTest,
                         ::testing::Values(PlayerCase{"Ordinary", false, 0.2f, 0.5f, 0.25f, 1.0f, 100, 1.5f},
                                           PlayerCase{"Player", true, 0.2f, 0.5f, 0.25f, 0.8f, 150, 1.25f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AssistantTest, StaysBoxedAndUnavailableUntilItsBoxIsTapped) {
    Customer* customer = SpawnCustomer();
    Assistant* assistant = SpawnAssistant(false, {3, 0, -6});
    assistant->onBoxOpenEffect = Sparkle();
    StartVisit(customer);
    Frames(1);
    EXPECT_TRUE(assistant->boxButton->node().IsShown());
    EXPECT_FALSE(assistant->characterSkin->node().IsShown());

    // Three seconds of dispatching give a wrongly available assistant its chance to be linked; the
    // customer reaching the desk meanwhile shows that there was someone to serve.
    ServeFor(3.0);
    EXPECT_FALSE(assistant->IsAvailable());
    EXPECT_EQ(customer->state, CustomerState::WaitingForAssistant);
    EXPECT_FALSE(customer->assignedAssistant) << "a boxed assistant is never picked";

    // Stands for the tap. No frame runs before the next checks, so the button, the look and the
    // effect must all change inside the click itself.
    assistant->boxButton->onClick.Invoke();
    EXPECT_FALSE(assistant->boxButton->node().IsShown());
    EXPECT_TRUE(assistant->characterSkin->node().IsShown());
    platform::Node* sparkle = engine->FindRoot("Sparkle");
    ASSERT_NE(sparkle, nullptr) << "tapping opens the box with its effect";
    EXPECT_EQ(sparkle->transform().Position(), assistant->transform().Position());

    platform::Transform& look = assistant->characterSkin->transform();
    EXPECT_EQ(look.LocalScale(), glm::vec3(0.0f));
    float largest = 0.0f;
    // The final scale is 1, so the overshoot shows only on the way; the loop keeps the largest
    // value seen over 24 frames.
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        largest = std::max(largest, look.LocalScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "the look overshoots as it pops out";
    EXPECT_FLOAT_EQ(look.LocalScale().x, 1.0f);

    ASSERT_TRUE(Serve([&] { return customer->state == CustomerState::CommunicatingWithAssistant; }, 10.0));
    EXPECT_EQ(customer->assignedAssistant.Get(), assistant);
}

// The effect is set, so its absence after the call comes from the false argument and not from a
// missing template. The box still opens.
TEST_F(AssistantTest, TheLevelsOwnOpeningMakesNoEffect) {
    Assistant* assistant = SpawnAssistant(false);
    assistant->onBoxOpenEffect = Sparkle();
    Frames(1);
    assistant->OnBoxButtonClicked(false);
    EXPECT_EQ(engine->FindRoot("Sparkle"), nullptr);
    EXPECT_FALSE(assistant->boxButton->node().IsShown());
}

struct IdleCase {
    const char* name;
    bool linkedWithinTheSecond;
};

class AssistantIdleTest : public AssistantTest, public ::testing::WithParamInterface<IdleCase> {};

// Timeline in real seconds after the loop head: a possible link at 0.5, a check at 0.9 that no
// walk has begun, the outcome at 1.1. At quarter speed 1.1 real seconds are only 0.275 game
// seconds, so a wait on game time would not be over.
TEST_P(AssistantIdleTest, AFreeAssistantWandersOneUnscaledSecondAfterTheLoopHead) {
    Customer* customer = SpawnCustomer();
    StartVisit(customer);
    ASSERT_TRUE(RunUntil([&] { return customer->state == CustomerState::WaitingForAssistant; }, 10.0));
    // Slow game time: the idle walk counts real seconds.
    engine->SetTimeScale(0.25f);
    Assistant* assistant = SpawnAssistant(true);
    Frames(2);  // the loop reaches its head

    Frames(static_cast<int>(0.5f / kFrame));
    if (GetParam().linkedWithinTheSecond) assistant->SetCustomer(customer);
    Frames(static_cast<int>(0.4f / kFrame));
    EXPECT_NE(assistant->debugStatus, "Random Start Position");
    Frames(static_cast<int>(0.2f / kFrame));
    if (GetParam().linkedWithinTheSecond) {
        EXPECT_EQ(assistant->debugStatus, "Found customer");
        EXPECT_EQ(assistant->target.Get(), AssistantPlace(customer->deskSlot).position.Get());
    } else {
        EXPECT_EQ(assistant->debugStatus, "Random Start Position");
        EXPECT_TRUE(assistant->IsMoving());
        EXPECT_FALSE(assistant->target) << "a walk to a point of the assistant area";
    }
}

INSTANTIATE_TEST_SUITE_P(Assistant, AssistantIdleTest,
                         ::testing::Values(IdleCase{"StillFree", false}, IdleCase{"LinkedMeanwhile", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AssistantTest, ThePlayersAssistantWearsTheWardrobeAndFollowsItsChanges) {
    platform::Mesh coat{"coat"}, apron{"apron"}, gown{"gown"}, cap{"cap"};
    Item(ItemType::Head, &cap, true);
    PlayerShopModel* first = Item(ItemType::Body, &coat, true);
    PlayerShopModel* second = Item(ItemType::Body, &apron, false);
    PlayerShopModel* third = Item(ItemType::Body, &gown, false);
    Assistant* assistant = SpawnAssistant(true);
    assistant->SetPlayerData(&shop);
    const Skin& look = *assistant->characterSkin;
    EXPECT_EQ(look.body->mesh, &coat);
    EXPECT_EQ(look.head->mesh, &cap);
    EXPECT_EQ(look.misc->mesh, nullptr) << "nothing worn in the slot leaves it empty";
    EXPECT_FALSE(look.wheelchair->IsShown());

    shop.WearItem(*second);
    EXPECT_EQ(look.body->mesh, &apron) << "at once, without a walk";

    shop.isPlayer = false;
    // The call is the same as before, yet the apron stays: the player flag counts when a change
    // arrives, not just when SetPlayerData is called.
    shop.WearItem(*third);
    EXPECT_EQ(look.body->mesh, &apron) << "data no longer the player's is not followed";
    shop.isPlayer = true;
    shop.WearItem(*first);
    EXPECT_EQ(look.body->mesh, &coat);

    // Its own routines are not the loop's: the loop runs on the routine service.
    assistant->StopAllRoutines();
    EXPECT_TRUE(assistant->IsTicking());
    // Hiding ends the loop and also drops the shop link. The change event is static and outlives
    // the assistant, so a listener left behind would still be registered in later tests.
    assistant->node().SetShown(false);
    EXPECT_FALSE(assistant->IsTicking());
    EXPECT_EQ(assistant->_playerData, nullptr);
    EXPECT_EQ(ShopData::OnPlayerClothsChanged.ListenerCount(), 0);
}

}  // namespace
