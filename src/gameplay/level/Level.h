#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "core/config/LevelConfig.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/routine/Routine.h"

class Customer;
class Assistant;
class FrontDesk;
class ColliderButton;
class TreatmentRoom;
class Janitor;

// The root of one location: owns its live customers and assistants, sets up its rooms and the
// path-finding graph, keeps the staff and the queue filled, and hands waiting customers to free
// assistants. Created by the location load, destroyed by the next one.
class Level : public platform::Component {
public:
    LevelConfig* levelConfig = nullptr;
    std::vector<platform::Ref<Customer>> customers;
    std::vector<platform::Ref<Assistant>> assistants;
    platform::Ref<FrontDesk> frontDesk;
    platform::Ref<platform::Node> normalGate;
    platform::Ref<platform::Node> goldenGate;
    platform::Ref<ColliderButton> investorButton;
    platform::Ref<platform::Transform> customerRoot;
    platform::Ref<platform::Transform> assistantRoot;
    platform::Ref<platform::Transform> treatmentRoomRoot;
    platform::Ref<platform::Transform> exitPoint;
    std::vector<platform::Ref<TreatmentRoom>> treatmentRooms;
    std::vector<platform::Ref<platform::Collider>> customerEntryPoints;
    std::vector<platform::Ref<platform::Collider>> customerExitPoints;
    std::vector<platform::Ref<platform::Collider>> assistantExitPoints;
    platform::Ref<Janitor> janitor;

    // What the whole location earns per second, locked rooms included; the base of most rewards.
    double EarningsPerSeconds() const;
    // A room drawn in proportion to its beds; none while no room is unlocked.
    platform::Ref<TreatmentRoom> GetAvailableTreatmentRoom() const;
    glm::vec3 GetExitPoint() const;
    glm::vec3 GetAssistantDefaultPoint() const;

    void HideInvestor();
    void SetJanitorState();
    void UpdateGoldenEntrance(bool state);
    bool AreUpgradesAvailable() const;

    // Authoring-time fill of the fields from the template's children.
    void SetRefs();

    void OnFirstFrame() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    static void Describe(platform::Fields<Level>& f);

private:
    std::vector<platform::Ref<TreatmentRoom>> _selectionPool;

    glm::vec3 GetEntryPoint() const;
    void SpawnCustomer();
    Assistant* SpawnAssistant();
    static platform::Routine ScanGraphAsync();
    platform::Routine SpawnLoop();

    void DispatchAssistants();
    void ShowInvestor();
    static void OnInvestorClick();
    void OnReset();
    void SpawnTrash();
    void ArmTrashTimer();

    int _investorListenerId = 0;
    // Scratch lists of the dispatcher, reused every frame.
    std::vector<platform::Ref<Assistant>> _freeAssistants;
    std::vector<platform::Ref<Customer>> _unservedCustomers;
};
