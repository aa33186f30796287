#pragma once
#include <string>
#include <vector>

#include "gameplay/characters/Skin.h"
#include "gameplay/input/ColliderButton.h"
#include "platform/content/FieldsFwd.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/events/Event.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"

class Assistant;
class Customer;

// One bed of a treatment room. As a place it is hidden, waiting for its unlock box to be
// tapped, or unlocked (model, doctor and walkable floor shown); as a resource it is free or
// booked for one customer, whose look a patient figure wears during the treatment.
class BaseBed final : public platform::Component {
public:
    std::string characterPool = "Doctor";
    platform::Ref<platform::Animator> animator;
    platform::Ref<Skin> dummyCharacter;
    platform::Ref<Skin> doctorCharacter;
    platform::TemplateRef boxClickVfx;
    platform::Ref<platform::Node> groundArea;
    std::vector<platform::Ref<platform::Collider>> areaCollider;
    platform::Ref<platform::Node> rootMesh;
    platform::Ref<platform::Node> unlockBoxRoot;
    platform::Ref<ColliderButton> unlockedBoxButton;
    platform::Ref<platform::Transform> customerPosition;
    platform::Ref<platform::Transform> assistantPosition;
    bool isAvailable = true;
    platform::Event<> onTreatmentStart;
    platform::Event<> onTreatmentEnd;
    platform::Ref<Assistant> assistant;
    platform::Ref<Customer> customer;

    bool IsLocked() const { return _isLocked; }
    // Unlocking rebuilds the walkable floor one frame later, once the floor area is active.
    void SetIsLocked(bool value);

    void OnFirstFrame() override;

    void InitBed();
    void SetAsUnlocked();
    void OnClickUnlockBox();
    void ResetBed();
    void UpdateGraph();
    void OnBedUpdate(float timeLeft);
    void OnTreatmentStart();
    void OnTreatmentEnd();
    void SetRefs();

    static void Describe(platform::Fields<BaseBed>& f);

private:
    bool _isLocked = true;
};
