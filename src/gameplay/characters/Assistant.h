#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "gameplay/characters/BaseCharacter.h"
#include "platform/content/FieldsFwd.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

class Level;
class Customer;
class ColliderButton;
class ShopData;
class PlayerShopModel;

// A member of the location's staff. Its one endless loop waits to be free, idles about, and
// interviews or escorts whichever customer the dispatcher links to it. It arrives in a gift
// box and is of no use until the box is opened.
class Assistant : public BaseCharacter {
public:
    ShopData* _playerData = nullptr;
    float timeMultiple = 1.0f;
    float rewardMultiple = 1.0f;
    std::string debugStatus;
    platform::Ref<Level> level;
    platform::Ref<Customer> _currentCustomer;
    platform::Ref<ColliderButton> boxButton;
    platform::TemplateRef onBoxOpenEffect;
    platform::RoutineHandle _routineHandle;

    // Free for the dispatcher: unboxed and serving nobody.
    bool IsAvailable() const;
    // The game does not call it yet.
    bool IsTicking() const;

    void InitMovement() override;
    void MoveTo(platform::Transform* destination) override;
    void MoveTo(glm::vec3 point) override;

    void SetCustomer(Customer* customer);
    void OnBoxButtonClicked(bool effect);
    void SetPlayerData(ShopData* data);
    void UpdateCloths();
    void OnPlayerClothsChanged(PlayerShopModel& changed);
    void MoveToRandomPosition();
    void OnCustomerExit(Customer* customer);
    platform::Routine AssistantLoop();
    void ReleaseLoop();

    void OnDisable() override;

    static void Describe(platform::Fields<Assistant>& f);

private:
    // Sets the walking, treatment and payment factors before every walk.
    void ApplyMultiples();

    int _clothsListenerId = 0;
    int _boxListenerId = 0;
};
