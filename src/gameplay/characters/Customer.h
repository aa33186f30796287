#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "gameplay/characters/BaseCharacter.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

class Level;
class TreatmentRoom;
class Assistant;
class CharacterChatBubbleUIElement;

// Where a customer is in its visit. Assistants and the dispatcher read and write it; nothing
// stores it. No step enters Leaving yet: a treated customer keeps ReceivingTreatment until it goes.
enum class CustomerState {
    None = 0,
    Arriving = 1,
    WaitingForAssistant = 2,
    CommunicatingWithAssistant = 3,
    WaitingForAvailableBed = 4,
    WaitingForAssistantToRoom = 5,
    ArrivingAtTreatmentRoom = 6,
    ReceivingTreatment = 7,
    Leaving = 8,
};

// The steps of a visit, in the order a customer passes them. `Customer::debugState` holds the
// text of the current one for inspection; whoever waits for a step reads `Customer::Step()`.
enum class VisitStep {
    NotReleased,
    Releasing,
    ReleaseRefused,
    Released,
    GoingToDesk,
    AtDesk,
    InInterview,
    WaitingForBed,
    WaitingForEscort,
    GoingToBed,
    AtBed,
    Paid,
    AtExit,
};

// One patient of a location. From its release to its removal it runs a single routine through
// the whole visit; it never calls an assistant's routine, it only waits for the state and links
// the assistants and the dispatcher write.
class Customer : public BaseCharacter {
public:
    std::string debugState;
    platform::Ref<Level> level;
    int bedId = -1;
    int deskSlot = -1;
    platform::Ref<TreatmentRoom> treatmentRoom;
    platform::Ref<CharacterChatBubbleUIElement> _chatBubbleUIElement;
    CustomerState state = CustomerState::None;
    platform::RoutineHandle _routineHandle;
    platform::Ref<Assistant> assignedAssistant;
    float waitingTime = 0.0f;

    // Customers walk at the pace of the location's ordinary assistants.
    void MoveTo(platform::Transform* destination) override;
    void MoveTo(glm::vec3 point) override;

    // Release: picks the room and starts the visit, or leaves the customer waiting invisibly.
    void Init();
    platform::Routine CustomerCycle();

    void OnUpdate() override;

    VisitStep Step() const { return _step; }

    static void Describe(platform::Fields<Customer>& f);

    // Customers who have paid since the start, for the headless run's status line.
    static std::int64_t customersServed;
    static void ResetStatics();

private:
    // Moves the visit on to `step`, with its text in `debugState`.
    void Enter(VisitStep step);

    VisitStep _step = VisitStep::NotReleased;
};
