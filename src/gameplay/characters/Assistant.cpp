/*
 * Runs a character that stays hidden behind a box button until the box is opened and then serves
 * customers in an endless coroutine. Assigning a customer makes the assistant unavailable, which
 * wakes the loop; it walks to the customer's desk place and acts on the customer's state, either
 * talking and leaving the customer to wait for a bed, or following to the treatment room until the
 * bed drops its link to the assistant. Clearing the current customer makes the assistant available
 * again, so that one reference carries the handover between outside callers and the loop.
 */
#include "gameplay/characters/Assistant.h"

#include <glm/gtc/quaternion.hpp>

#include "core/config/GameConfig.h"
#include "core/config/LevelConfig.h"
#include "core/config/PlayerShopModel.h"
#include "core/config/ShopData.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/level/FrontDesk.h"
#include "gameplay/level/Level.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/Tweens.h"
#include "ui/hud/CharacterUI.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<Assistant>("Assistant");

using platform::Wait;

namespace {

// The first equipped item in list order wins; a type with nothing equipped gives null.
platform::Mesh* FirstEquipped(const ShopData& data, ItemType type) {
    for (const PlayerShopModel* item : data.playerShopItems)
        if (item && item->itemType == type && item->IsEquipped()) return item->itemMesh;
    return nullptr;
}

// Without a loaded config, the value comes from a default-constructed GameConfig.
float CommunicationTime() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->communicationTime : GameConfig().communicationTime;
}

}  // namespace

// A hidden box button is the sign that the box has been opened. With no button assigned this stays
// false, and the loop never gets past its start-up waits.
bool Assistant::IsAvailable() const { return !_currentCustomer && boxButton && !boxButton->node().IsShown(); }

bool Assistant::IsTicking() const { return _routineHandle.InProgress(); }

void Assistant::InitMovement() {
    BaseCharacter::InitMovement();
    // On the routine service, so that stopping the assistant's own routines leaves the loop be.
    _routineHandle = platform::RoutineService::Start(AssistantLoop());
    if (characterSkin) characterSkin->node().SetShown(false);
    if (boxButton) {
        boxButton->node().SetShown(true);
        // Dropping the earlier listener keeps a repeated call from making one click run the
        // handler twice.
        if (_boxListenerId != 0) boxButton->onClick.Remove(_boxListenerId);
        _boxListenerId = boxButton->onClick.Add([this] { OnBoxButtonClicked(true); }, this);
    }
}

// Player data takes precedence and sets all three multiples; the level config sets only the speed
// and leaves the other two as they were. Both MoveTo overloads call this first, so a changed
// multiple counts from the next move on.
void Assistant::ApplyMultiples() {
    if (_playerData) {
        speedMultiple = _playerData->GetSpeedMultiple();
        timeMultiple = _playerData->GetTaskTimeMultiple();
        rewardMultiple = _playerData->GetTaskRewardMultiple();
    } else if (level && level->levelConfig) {
        speedMultiple = level->levelConfig->assistantSpeedMultiple;
    }
}

void Assistant::MoveTo(platform::Transform* destination) {
    ApplyMultiples();
    BaseCharacter::MoveTo(destination);
}

void Assistant::MoveTo(glm::vec3 point) {
    ApplyMultiples();
    BaseCharacter::MoveTo(point);
}

// Links both sides, and the loop later clears both. The customer must not be null.
void Assistant::SetCustomer(Customer* customer) {
    _currentCustomer = customer;
    customer->assignedAssistant = this;
}

// Hiding the button is what lets IsAvailable become true; passing false for the effect opens the
// box without the burst.
void Assistant::OnBoxButtonClicked(bool effect) {
    if (boxButton) boxButton->node().SetShown(false);
    if (characterSkin) {
        characterSkin->node().SetShown(true);
        const platform::Ref<platform::Transform> look = &characterSkin->transform();
        // A tween still running on this transform would fight the new one over the scale, so it is
        // stopped before the scale drops to zero.
        platform::Tweens::Stop(look.Get());
        look->SetLocalScale(glm::vec3(0.0f));
        platform::Tweens::To<glm::vec3>([look] { return look ? look->LocalScale() : glm::vec3(1.0f); },
                                        [look](glm::vec3 s) {
                                            if (look) look->SetLocalScale(s);
                                        },
                                        glm::vec3(1.0f), 0.5f)
            .Easing(platform::Ease::OutBack)
            .BelongTo(look.Get());
    }
    if (effect && onBoxOpenEffect.Valid()) {
        if (auto burst = onBoxOpenEffect.Clone()) {
            burst->transform().SetPosition(transform().Position());
            burst->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            engine().Adopt(std::move(burst));
        }
    }
}

void Assistant::SetPlayerData(ShopData* data) {
    _playerData = data;
    if (_clothsListenerId != 0) ShopData::OnPlayerClothsChanged.Remove(_clothsListenerId);
    _clothsListenerId =
        ShopData::OnPlayerClothsChanged.Add([this](PlayerShopModel& item) { OnPlayerClothsChanged(item); }, this);
    UpdateCloths();
}

void Assistant::UpdateCloths() {
    if (!_playerData || !characterSkin) return;
    characterSkin->SetSkin({FirstEquipped(*_playerData, ItemType::Body), FirstEquipped(*_playerData, ItemType::Head),
                            FirstEquipped(*_playerData, ItemType::Misc)},
                           false);
}

// The event is static and so shared by every ShopData; only an assistant holding the player's data
// reacts. The whole outfit is rebuilt, which is why the changed item is not needed.
void Assistant::OnPlayerClothsChanged(PlayerShopModel& /*changed*/) {
    if (_playerData && _playerData->isPlayer) UpdateCloths();
}

// Availability is tested here because the loop calls this a second late, when a customer may
// already have been assigned.
void Assistant::MoveToRandomPosition() {
    if (!IsAvailable()) return;
    StopMoving();
    debugStatus = "Random Start Position";
    MoveTo(level->GetAssistantDefaultPoint());
}

// Another customer leaving must not release the one being served.
void Assistant::OnCustomerExit(Customer* customer) {
    if (_currentCustomer.Get() == customer) _currentCustomer.Reset();
}

platform::Routine Assistant::AssistantLoop() {
    co_await Wait::Until([this] { return static_cast<bool>(level); });
    co_await Wait::Until([this] { return !level->customers.empty(); });
    co_await Wait::Until([this] { return IsAvailable(); });

    const platform::Ref<Assistant> self = this;
    while (true) {
        // Never cancelled: by the time it fires the assistant may be busy, and then it does nothing.
        platform::Tweens::CallAfter(1.0f, [self] {
            if (self) self->MoveToRandomPosition();
        });
        co_await Wait::Until([this] { return !IsAvailable(); });

        // The loop keeps its own reference because OnCustomerExit may reset the member while the
        // routine is suspended.
        const platform::Ref<Customer> customer = _currentCustomer;
        auto& places = level->frontDesk->assistantSlots;
        // With no customer the place is -1, which fails the range test below and leads to another
        // try next frame.
        const int place = customer ? customer->deskSlot : -1;
        // Another assistant still at that place: keep the customer and try again.
        if (place < 0 || place >= static_cast<int>(places.size()) ||
            !places[static_cast<std::size_t>(place)].Occupy(this)) {
            co_await Wait::NextFrame();
            continue;
        }
        StopMoving();
        debugStatus = "Found customer";
        MoveTo(places[static_cast<std::size_t>(place)].position.Get());
        // A frame passes between MoveTo and the first look at IsMoving, so the walk is not judged
        // in the same frame it was ordered.
        co_await Wait::NextFrame();
        co_await Wait::Until([this] { return !IsMoving(); });

        debugStatus = "Arrived at Counter";
        // The customer can disappear during the walk; the place is given back so that it does not
        // stay taken.
        if (!customer) {
            places[static_cast<std::size_t>(place)].Vacate();
            continue;
        }
        // In any state other than the two handled here, the customer is kept and the loop starts
        // over, so the state is looked at again until it matches.
        if (customer->state == CustomerState::WaitingForAssistant) {
            debugStatus = "Communicating With Customer";
            customer->state = CustomerState::CommunicatingWithAssistant;
            // Read once, so the circle timer and the wait last equally long.
            const float talk = CommunicationTime();
            if (CharacterUI::instance && characterSkin)
                CharacterUI::instance->ShowCircleTimer(characterSkin->headUIAnchor.Get(), talk);
            co_await Wait::Seconds(talk);

            customer->state = CustomerState::WaitingForAvailableBed;
            places[static_cast<std::size_t>(place)].Vacate();
            customer->assignedAssistant.Reset();
            _currentCustomer.Reset();
            co_await Wait::NextFrame();
        } else if (customer->state == CustomerState::WaitingForAssistantToRoom) {
            debugStatus = "Waiting for assistant to room";
            // Given up before walking off, so the desk place is free during the treatment.
            places[static_cast<std::size_t>(place)].Vacate();

            customer->state = CustomerState::ArrivingAtTreatmentRoom;
            const platform::Ref<TreatmentRoom> room = customer->treatmentRoom;
            const int bedIndex = customer->bedId;
            const platform::Ref<BaseBed> bed = room->beds[static_cast<std::size_t>(bedIndex)];
            // Must be set before the final wait of this branch, which ends as soon as the bed's
            // assistant is not this one.
            bed->assistant = this;
            bed->customer = customer;

            // Let the customer get ahead before following it to the bed. Wait conditions take the
            // routine's locals by reference: a copy captured by value would be destroyed twice
            // when the location load stops the loop in mid-wait (a GCC 12 coroutine fault).
            co_await Wait::Until(
                [this, &customer] { return transform().Position().z > customer->transform().Position().z; });
            // Reached once the customer's z is below the assistant's: with the assistant at 4.0, a
            // customer at 5.0 holds it back and one at 3.9 lets it go.
            MoveTo(bed->assistantPosition.Get());
            co_await Wait::NextFrame();
            // Whichever of the two arrives last starts the treatment.
            co_await Wait::Until([this, &customer] { return !customer->IsMoving() && !IsMoving(); });

            debugStatus = "Arrived at bed";
            customer->state = CustomerState::ReceivingTreatment;
            // The duration only feeds the circle timer; the end of the treatment is taken from the
            // bed's link.
            const float duration = room->StartTreatment(bedIndex);
            if (CharacterUI::instance && characterSkin)
                CharacterUI::instance->ShowCircleTimer(characterSkin->headUIAnchor.Get(), duration);
            // The room's countdown clears the link when the treatment is over.
            co_await Wait::Until([this, &bed] { return bed->assistant.Get() != this; });

            debugStatus = "Leaving";
            MoveTo(level->GetAssistantDefaultPoint());
            customer->assignedAssistant.Reset();
            // Released while still walking back, so a new customer can be assigned on the way; the
            // loop then stops this walk.
            _currentCustomer.Reset();
            co_await Wait::NextFrame();
        }
    }
}

// The loop runs on the routine service and its wait conditions use this object, so it has to be
// stopped explicitly. The listener is removed while its id is still known, before the id is
// zeroed. Serving and outfit updates resume only after InitMovement and SetPlayerData run again.
void Assistant::ReleaseLoop() {
    if (_playerData) ShopData::OnPlayerClothsChanged.Remove(_clothsListenerId);
    _clothsListenerId = 0;
    _playerData = nullptr;
    if (_routineHandle && _routineHandle.Started() && !_routineHandle.Stopped()) _routineHandle.Stop();
}

void Assistant::OnDisable() { ReleaseLoop(); }

void Assistant::Describe(platform::Fields<Assistant>& f) {
    DescribeMovement(f);
    f.Field("boxButton", &Assistant::boxButton);
    f.Field("onBoxOpenEffect", &Assistant::onBoxOpenEffect);
}
