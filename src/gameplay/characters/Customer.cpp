/*
 * Runs a customer's visit as one routine, from release to removal. Init picks a treatment room and
 * starts CustomerCycle, which orders walks and waits for what others write: `state`, `bedId` and
 * the bed's `customer` link. The customer sets the waiting states itself, and the staff answers by
 * moving `state` on. Once the bed no longer links to this customer, it pays, walks to the exit and
 * leaves the level's list.
 */
#include "gameplay/characters/Customer.h"

#include <algorithm>
#include <iterator>

#include "core/config/CharacterSkinConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/currency/CurrencyFormat.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/level/FrontDesk.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/PoolManager.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"
#include "ui/hud/CharacterChatBubbleUIElement.h"
#include "ui/hud/CharacterUI.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<Customer>("Customer");
static const bool kStatics = platform::Statics::Register(&Customer::ResetStatics);

std::int64_t Customer::customersServed = 0;

void Customer::ResetStatics() { customersServed = 0; }

using platform::Wait;

void Customer::MoveTo(platform::Transform* destination) {
    if (level && level->levelConfig) speedMultiple = level->levelConfig->assistantSpeedMultiple;
    BaseCharacter::MoveTo(destination);
}

void Customer::MoveTo(glm::vec3 point) {
    if (level && level->levelConfig) speedMultiple = level->levelConfig->assistantSpeedMultiple;
    BaseCharacter::MoveTo(point);
}

void Customer::Init() {
    Enter(VisitStep::Releasing);
    // A null level yields no room, and no room refuses the release, so the cycle can use `level`
    // and `treatmentRoom` unchecked.
    treatmentRoom = level ? level->GetAvailableTreatmentRoom() : platform::Ref<TreatmentRoom>();
    if (_routineHandle || !treatmentRoom) {
        Enter(VisitStep::ReleaseRefused);
        return;
    }
    // Index 0 is a real bed and a real desk place, so -1 stands for none. A bedId left over from
    // earlier would let the cycle's wait for a bed pass at once.
    bedId = -1;
    deskSlot = -1;
    state = CustomerState::None;

    if (characterSkin)
        characterSkin->SetMiscMesh(
            CharacterSkinConfig::SelectMeshByProbability(treatmentRoom->generatorModel->miscInConfig));
    node().SetShown(true);
    _routineHandle = StartRoutine(CustomerCycle());

    // Pop into view with a short overshoot; the level spawned it at scale zero.
    const platform::Ref<platform::Transform> body = &transform();
    body->SetLocalScale(glm::vec3(0.0f));
    // Getter and setter hold a Ref and test it on each call, so a body that goes away during the
    // animation is not touched.
    platform::Tweens::To<glm::vec3>([body] { return body ? body->LocalScale() : glm::vec3(1.0f); },
                                    [body](glm::vec3 s) {
                                        if (body) body->SetLocalScale(s);
                                    },
                                    glm::vec3(1.0f), 0.5f)
        .Easing(platform::Ease::OutBack)
        .BelongTo(body.Get());
    Enter(VisitStep::Released);
}

platform::Routine Customer::CustomerCycle() {
    state = CustomerState::Arriving;
    assignedAssistant.Reset();
    // Each test that finds a free place also takes it and sets deskSlot.
    co_await Wait::Until([this] { return level->frontDesk->GetAvailableCustomerSlotIndex(this); });

    Enter(VisitStep::GoingToDesk);
    MoveTo(level->frontDesk->customerSlots[static_cast<std::size_t>(deskSlot)].position.Get());
    co_await Wait::NextFrame();
    co_await Wait::Until([this] { return !IsMoving(); });

    Enter(VisitStep::AtDesk);
    // OnUpdate counts during the walk too; from here the value is the time since the customer
    // reached the desk.
    waitingTime = 0.0f;
    state = CustomerState::WaitingForAssistant;
    // The wait tests for one exact state, which must stay put until this routine has looked at it.
    // If it went from WaitingForAssistant to WaitingForAvailableBed between two checks, the
    // customer would keep standing here.
    co_await Wait::Until([this] { return state == CustomerState::CommunicatingWithAssistant; });

    Enter(VisitStep::InInterview);
    co_await Wait::Until([this] { return state == CustomerState::WaitingForAvailableBed; });

    Enter(VisitStep::WaitingForBed);
    GeneratorModel* model = treatmentRoom->generatorModel;
    if (CharacterUI::instance)
        _chatBubbleUIElement = CharacterUI::instance->ShowCharacterChatBubble(this, model->generatorIcon);
    co_await Wait::Until([this] { return bedId != -1; });

    Enter(VisitStep::WaitingForEscort);
    state = CustomerState::WaitingForAssistantToRoom;
    co_await Wait::Until([this] { return state == CustomerState::ArrivingAtTreatmentRoom; });

    Enter(VisitStep::GoingToBed);
    // The desk place is given back before the walk, so the next customer need not wait for the
    // treatment to end. deskSlot keeps its number until the exit, though the place may be someone
    // else's by then.
    level->frontDesk->customerSlots[static_cast<std::size_t>(deskSlot)].Vacate();
    const platform::Ref<BaseBed> bed = treatmentRoom->beds[static_cast<std::size_t>(bedId)];
    MoveTo(bed->customerPosition.Get());
    co_await Wait::NextFrame();
    co_await Wait::Until([this] { return !IsMoving(); });

    Enter(VisitStep::AtBed);
    if (_chatBubbleUIElement && CharacterUI::instance) CharacterUI::instance->RemoveItem(&_chatBubbleUIElement->node());
    _chatBubbleUIElement.Reset();
    co_await Wait::Until([this] { return state == CustomerState::ReceivingTreatment; });

    // The escort is read now: the room's countdown clears the bed's links when it ends. The
    // condition takes `bed` by reference, never by copy (see Assistant::AssistantLoop).
    const platform::Ref<Assistant> escort = bed->assistant;
    co_await Wait::Until([this, &bed] { return bed->customer.Get() != this; });

    if (characterSkin) characterSkin->SetMiscMesh(CharacterSkinConfig::SelectMeshByProbability(model->miscOutConfig));
    // A treatment over before the escort could be read pays as an ordinary assistant would.
    const float rewardMultiple = escort ? escort->rewardMultiple : 1.0f;
    const float master = GameManager::instance ? GameManager::instance->masterMultiplier : 1.0f;
    // A production of 10, an escort's multiple of 1.5 and a master of 0.5 pay 10 * 1.5 * 1 = 15: a
    // master below 1 counts as 1.
    const double amount =
        model->currentProduction * static_cast<double>(rewardMultiple) * static_cast<double>(std::max(master, 1.0f));
    CurrencyManager::AddToBalance(model->productionCurrency, amount);
    ++customersServed;
    if (CharacterUI::instance && characterSkin)
        CharacterUI::instance->ShowCoinEarnUIElement(
            characterSkin->headUIAnchor.Get(),
            CurrencyFormat::GetShortNotationWithEmoji(model->productionCurrency, amount, false, true));
    Enter(VisitStep::Paid);
    MoveTo(level->GetExitPoint());
    // The number is drawn even without a skin, so the random sequence advances the same either
    // way. With a probability of 0.3, a draw of 0.25 shows the wheelchair and 0.4 does not.
    const float r = platform::Random::Current().Range(0.0f, 1.0f);
    if (characterSkin) characterSkin->SetWheelChair(r < model->wheelchairProbability);
    co_await Wait::NextFrame();

    // Cleared only now, after the last use of the bed and of `model`, which was taken from the
    // room.
    treatmentRoom.Reset();
    bedId = -1;
    deskSlot = -1;
    for (const platform::Ref<Assistant>& assistant : level->assistants)
        if (assistant) assistant->OnCustomerExit(this);
    co_await Wait::Until([this] { return !IsMoving(); });

    Enter(VisitStep::AtExit);
    auto& customers = level->customers;
    // The level's list lets go first and the node goes last: nothing here may touch the customer
    // once it is back in the pool or destroyed.
    auto self = std::find_if(customers.begin(), customers.end(),
                             [this](const platform::Ref<Customer>& c) { return c.Get() == this; });
    if (self != customers.end()) customers.erase(self);
    if (PoolManager::instance) {
        PoolManager::instance->RemoveCharacter(&node());
    } else {
        engine().Destroy(&node());
    }
}

void Customer::Enter(VisitStep step) {
    static constexpr const char* kTexts[] = {"",
                                             "Init",
                                             "Init Failed",
                                             "Init Done",
                                             "Got Slot",
                                             "Arrived at Counter",
                                             "Communicating with assistant",
                                             "Communicating with assistant done",
                                             "Got Bed",
                                             "Moving to room",
                                             "Arrived at room",
                                             "Treatment done",
                                             "Arrived at exit"};
    // Only the number of texts is checked, 13 for the steps 0 to 12, not their order. A new step
    // in the middle needs its text at the same position, or the later ones shift by one.
    static_assert(std::size(kTexts) == static_cast<std::size_t>(VisitStep::AtExit) + 1);
    _step = step;
    debugState = kTexts[static_cast<std::size_t>(step)];
}

void Customer::OnUpdate() { waitingTime += engine().Time().deltaTime; }

void Customer::Describe(platform::Fields<Customer>& f) { DescribeMovement(f); }
