#pragma once
#include "gameplay/characters/BaseCharacter.h"

// A figure that keeps walking toward a target object until it is within a stop distance.
// Nothing creates it in code, and no scene or template places it yet.
class ObjectAutoMove : public BaseCharacter {
public:
    platform::Ref<platform::Transform> targetPosition;
    float stopDistance = 0.25f;

    void MoveToTarget();
    // The game does not call it yet.
    void CalculatePath();

    void OnUpdate() override;
    void UpdateFacing() override;

    static void Describe(platform::Fields<ObjectAutoMove>& f);

private:
    bool TargetActive() const;

    float _distanceFromTarget = 1.0f;
};
